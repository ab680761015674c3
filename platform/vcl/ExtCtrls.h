#pragma once
// TTimer (a thread timer with Interval and Enabled), TPanel (a plain
// container), TPaintBox (a window painted by OnPaint on its Canvas) and
// TSplitter (drags the edge of the control aligned before it).
#include <windows.h>

#include "platform/vcl/Controls.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);  // milliseconds; 0 stops the timer
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  TNotifyEvent OnTimer;

 private:
  void Restart();
  static VOID CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD);
  unsigned interval_ = 1000;
  bool enabled_ = true;
  UINT_PTR id_ = 0;
};

enum class TBevelCut { None, Lowered, Raised };

class TPanel : public TWinControl {
 public:
  TPanel(TComponent* owner, TWinControl* parent);
  void SetBevelOuter(TBevelCut b);
  // Where the caption (the window text) is drawn: DT_LEFT, DT_CENTER or
  // DT_RIGHT, on one line, vertically centred.
  void SetAlignment(UINT dtAlign);

 protected:
  void Paint(TCanvas& canvas) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TBevelCut bevel_ = TBevelCut::None;
  UINT align_ = DT_CENTER;
};

class TPaintBox : public TWinControl {
 public:
  TPaintBox(TComponent* owner, TWinControl* parent);
  // The canvas of the current paint (valid inside OnPaint only).
  TCanvas& Canvas() { return *canvas_; }
  void Repaint() { Invalidate(); Update(); }
  TNotifyEvent OnPaint;

 protected:
  void Paint(TCanvas& canvas) override;

 private:
  TCanvas* canvas_ = nullptr;
};

// Dragging moves the splitter and resizes the control it sits against (the
// visible control with the same alignment that comes before it).
class TSplitter : public TWinControl {
 public:
  TSplitter(TComponent* owner, TWinControl* parent);
  int MinSize() const { return minSize_; }
  void SetMinSize(int m) { minSize_ = m; }
  // Moves the edge by `delta` pixels (as a drag would).
  void MoveBy(int delta);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TControl* Target() const;
  int minSize_ = 30;
  bool dragging_ = false;
  int dragStart_ = 0;
};

}  // namespace vcl
