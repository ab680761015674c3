#pragma once
// The credits window's text and how it scrolls, free of the platform.
//
// Each line ends in its style code: LF a title, TAB a heading, CR a second
// kind of heading, BS a picture (the rest of the line names its bitmap),
// anything else body text. An empty line is a gap as high as the last
// styled line. The text scrolls in one pixel row per tick and starts again
// after its last line.
#include <cstdint>
#include <string>
#include <vector>

// The 155 lines of the built-in text.
const std::vector<std::string>& BuiltInCredits();

enum class LineKind { kEmpty, kTitle, kHeading, kSecondHeading, kBody, kPicture };

struct LineStyle {
  LineKind kind = LineKind::kEmpty;
  int height = 0;  // font cell height in pixels = ticks per line (text styles)
  int weight = 0;
  bool underline = false;
  std::uint32_t colour = 0;  // 0x00BBGGRR
};

LineStyle StyleOf(const std::string& line);
// The line without its style code.
std::string LineText(const std::string& line);

// The tick-by-tick state of the scrolling text.
class CreditsScroll {
 public:
  static constexpr int kFirstLineHeight = 15;

  explicit CreditsScroll(const std::vector<std::string>& lines) : lines_(&lines) {}

  // A timer tick, before the window scrolls by one pixel: with no picture
  // showing, every line-height ticks the next line starts (after the last
  // line the first); then one more pixel row is shown.
  void Tick();
  // At paint: a text style sets the line height.
  void UseStyle(const LineStyle& style) { lineHeight_ = style.height; }
  // At paint: a picture starts showing, or (once its rows are all in, the
  // height plus one) ends; then the text goes on one line height later.
  void StartPicture() { picture_ = true; }
  bool FinishPictureIfShown(int pictureHeight);

  const std::string& Current() const { return current_; }
  int LineIndex() const { return lineIndex_; }
  int TickCounter() const { return tickCounter_; }
  int PixelsShown() const { return pixelsShown_; }
  int LineHeight() const { return lineHeight_; }
  bool PictureActive() const { return picture_; }

 private:
  const std::vector<std::string>* lines_;
  int lineIndex_ = 0;  // the line shown last, 1-based; 0 before the first
  int tickCounter_ = 1;
  int pixelsShown_ = 0;
  int lineHeight_ = kFirstLineHeight;
  bool picture_ = false;
  std::string current_;
};
