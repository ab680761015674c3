#pragma once
// RAII owners for GDI objects and device contexts.
// An owning object deletes its handle; a SelectGuard puts back what it replaced.
#include <windows.h>

#include <utility>

namespace win32 {

template <typename H>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(H h) : h_(h) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  GdiObject& operator=(GdiObject&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  ~GdiObject() { reset(); }

  void reset(H h = nullptr) {
    if (h_) DeleteObject(h_);
    h_ = h;
  }
  H release() { return std::exchange(h_, nullptr); }
  H get() const { return h_; }
  operator H() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  H h_ = nullptr;
};

using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;

// Selects an object into a DC for the guard's lifetime.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory DC compatible with another DC; deleted on destruction.
class MemoryDC {
 public:
  explicit MemoryDC(HDC ref) : dc_(CreateCompatibleDC(ref)) {}
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  HDC get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};

// A window's DC, released on destruction: of the client area (GetDC), or
// of the whole window with its frame and caption, origin at the window's
// top-left corner (GetWindowDC).
template <bool kWholeWindow>
class WindowDCOf {
 public:
  explicit WindowDCOf(HWND wnd) : wnd_(wnd), dc_(kWholeWindow ? GetWindowDC(wnd) : GetDC(wnd)) {}
  WindowDCOf(const WindowDCOf&) = delete;
  WindowDCOf& operator=(const WindowDCOf&) = delete;
  ~WindowDCOf() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  HDC get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};
using ClientDC = WindowDCOf<false>;
using WholeWindowDC = WindowDCOf<true>;

}  // namespace win32
