#pragma once
// Looking at what windows drew: the screen's pixels, pictures of a text or
// an image drawn the way a window draws them, and where such a picture
// stands whole on the screen. With them a test checks that a menu entry
// shows its image and its whole caption side by side, and marks a check.
// Also: a test run again at 120 dpi (large fonts) in a child process.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// The screen's pixels of `area` (screen coordinates) as they stand.
class ScreenPixels {
 public:
  explicit ScreenPixels(const RECT& area);
  const RECT& Area() const { return area_; }
  bool Contains(int x, int y) const {
    return x >= area_.left && x < area_.right && y >= area_.top && y < area_.bottom;
  }
  // The colour at a screen point inside the area (CLR_INVALID outside).
  COLORREF At(int x, int y) const;

 private:
  RECT area_;
  std::vector<COLORREF> pixels_;
};

// A small picture, one COLORREF a pixel, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// `text` drawn by DrawText in `font` (one line, "&" underlining the access
// key, or hidden with `hidePrefix`), `ink` on `paper`; cut to the rows and
// columns that hold ink. Empty when nothing is inked.
Picture RenderText(const std::string& text, HFONT font, COLORREF ink, COLORREF paper,
                   bool hidePrefix = false);
// Image `index` of an image list drawn transparent on `paper`, whole.
Picture RenderImage(HIMAGELIST list, int index, COLORREF paper);
// Where `picture` stands on the screen with every pixel equal, inside
// `within` (screen coordinates), the leftmost place first; false if nowhere.
bool FindPicture(const ScreenPixels& screen, const Picture& picture, const RECT& within, RECT* found);
// Pixels of `area` whose colour is not `paper`.
int PixelsOtherThan(const ScreenPixels& screen, const RECT& area, COLORREF paper);

// The system's menu font (bold for a default entry); the caller deletes it.
HFONT MenuFont(bool bold);

// How one entry of an open menu looks.
struct MenuEntryLook {
  RECT entry{};          // the entry (screen)
  COLORREF paper = 0;    // its background: the menu's, or the highlight's
  bool captionWhole = false;
  RECT caption{};        // where the caption stands whole
  bool imageShown = false;
  RECT image{};          // where the image stands whole
  int markPixels = 0;    // inked pixels left of the image (or caption): a mark
};
// Looks at entry `pos` of `menu`, which is open: its caption (the text
// before a tab; bold for a default entry) drawn whole in the menu font, its
// image `index` of `images` (none when `images` is null or `index` < 0)
// drawn whole, and what is drawn in front of them.
MenuEntryLook LookAtMenuEntry(const ScreenPixels& screen, HMENU menu, int pos, const std::string& caption,
                              bool bold, HIMAGELIST images, int index);

// The open menu window (class #32768) that shows `menu`, or null.
HWND OpenMenuWindow(HMENU menu);
// Runs `open`, which opens menus as the user does (keys through SendInput:
// Alt with a menu's access key, the context-menu key), and once `menu`
// shows, painted, runs `look` with its window; then closes the menus.
// False when `menu` did not show within 10 seconds.
bool WhileMenuOpen(const std::function<void()>& open, HMENU menu, const std::function<void(HWND)>& look);
// Runs `open` likewise, and once `menu` shows, types `key` in it (an access
// key); true when the menu showed and then closed.
bool TypeInMenu(const std::function<void()>& open, HMENU menu, WORD key);

// Large fonts need a process started on a 120-dpi screen: the running test
// runs `check(false)` here, then its executable again with the prefix at
// 120 logical pixels per inch for this test alone, where `check(true)` runs
// (DPI-aware, so that it sees real pixels). The child's failures fail the
// test here.
bool IsLargeFontsChild();
void AtBothResolutions(const std::function<void(bool large)>& check);

}  // namespace wintest
