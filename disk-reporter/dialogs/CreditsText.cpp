#include "disk-reporter/dialogs/CreditsText.h"

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16);
}

}  // namespace

LineStyle StyleOf(const std::string& line) {
  if (line.empty()) return {};
  switch (line.back()) {
    case '\n':
      return {LineKind::kTitle, 21, 700, true, Rgb(255, 255, 255)};
    case '\t':
      return {LineKind::kHeading, 17, 700, false, Rgb(0, 255, 255)};
    case '\r':
      return {LineKind::kSecondHeading, 19, 700, false, Rgb(255, 220, 255)};
    case '\b':
      return {LineKind::kPicture, 0, 0, false, 0};
    default:
      return {LineKind::kBody, 15, 100, false, Rgb(255, 255, 0)};
  }
}

std::string LineText(const std::string& line) {
  return line.empty() ? line : line.substr(0, line.size() - 1);
}

void CreditsScroll::Tick() {
  if (!picture_) {
    if (lineHeight_ > 0 && tickCounter_ % lineHeight_ == 0) {
      tickCounter_ = 1;
      ++lineIndex_;
      const int count = static_cast<int>(lines_->size());
      current_ = lineIndex_ >= 1 && lineIndex_ <= count
                     ? (*lines_)[static_cast<std::size_t>(lineIndex_ - 1)]
                     : std::string();
      if (lineIndex_ > count - 1) lineIndex_ = 0;
      pixelsShown_ = 0;
    } else {
      ++tickCounter_;
    }
  }
  ++pixelsShown_;
}

bool CreditsScroll::FinishPictureIfShown(int pictureHeight) {
  if (!picture_ || pixelsShown_ <= pictureHeight) return false;
  picture_ = false;
  pixelsShown_ = 0;
  current_.clear();
  tickCounter_ = 1;
  return true;
}
