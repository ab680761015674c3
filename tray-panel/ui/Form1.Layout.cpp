// TForm1: the layout of the three display modes, the colour bars, dragging,
// auto-position and the notification-area icon.
#include "tray-panel/ui/Form1.h"

#include "tray-panel/engine/PanelGeometry.h"

namespace lumibar {

namespace {
constexpr vcl::TColor clInactiveCaption = vcl::clSystemFlag | COLOR_INACTIVECAPTION;
const char* const kThirteenBlanks = "             ";
}  // namespace

void TForm1::ArrangeLayout() {
  bool numbers = ShowNumbers1->Checked(), bars = ShowColorBars1->Checked();
  bool memory = MemoryShown();
  if (numbers) {
    Label9->Hide();
    Label10->Hide();
    Label8->SetColor(vcl::clWhite);
    Label6->SetColor(vcl::clWhite);
    if (alarmwithcolor1->Checked()) PaintBox1->Show();
  } else {
    // Bars only: the blank captions keep the bars under them at a fixed width.
    Label3->SetCaption(kThirteenBlanks);
    Label1->SetCaption(kThirteenBlanks);
    Label9->Show();
    Label10->Show();
    Label9->SetLeft(Label1->Width() / 2);
    Label10->SetLeft(Label1->Width() + Label3->Width() / 2);
    Label9->SetTop(Label1->Top());
    Label10->SetTop(Label3->Top());
    Label8->SetColor(clInactiveCaption);
    Label6->SetColor(clInactiveCaption);
    Label10->SetHint(Showfree1->Checked() ? "%Free Memory+Swap" : "%Used Memory+Swap");
    PaintBox1->Hide();
  }
  Label3->SetVisible(memory && numbers);
  Label4->SetVisible(memory && numbers);
  Label5->SetVisible(memory && bars);
  Label6->SetVisible(memory && bars);
  Label10->SetVisible(memory && !numbers);
  Label7->SetVisible(bars);
  Label8->SetVisible(bars);
  Label1->SetVisible(numbers);
  Label2->SetVisible(numbers);

  Label5->SetBounds(Label5->Left(), Label1->Height() + 2, Label5->Width(), 4);
  if (numbers && bars) {
    SetHeight(Label1->Height() + 10);
  } else if (numbers) {
    SetHeight(Label1->Height() + 6);
  } else {
    SetHeight(20);
    Label5->SetBounds(Label5->Left(), 3, Label5->Width(), 13);
  }
  for (vcl::TGraphicLabel* l : {Label6, Label7, Label8})
    l->SetBounds(l->Left(), Label5->Top(), l->Width(), Label5->Height());
  if (!effect3D1->Checked()) {
    Label2->Hide();
    Label4->Hide();
  }
}

void TForm1::UpdateDiskBar() {
  BarSplit b = DiskBar(Label1->Width(), TotalDiskMb, FreeDiskMb);
  Label7->SetWidth(b.first);
  Label8->SetBounds(Label7->Left() + Label7->Width(), Label8->Top(), b.rest, Label8->Height());
  if (!ShowNumbers1->Checked())
    Label9->SetCaption(std::to_string(DiskUsedPercent(TotalDiskMb, FreeDiskMb)) + "%");
}

void TForm1::UpdateMemoryBar() {
  Label5->SetLeft(Label3->Left());
  BarSplit b = MemoryBar(Label3->Width(), Memory, Showfree1->Checked());
  Label5->SetWidth(b.first);
  Label6->SetBounds(Label5->Left() + Label5->Width(), Label6->Top(), b.rest, Label6->Height());
  if (!ShowNumbers1->Checked())
    Label10->SetCaption(std::to_string(MemoryPercent(Memory, Showfree1->Checked())) + "%");
}

// ---- dragging --------------------------------------------------------------------

void TForm1::Label1MouseDown(vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
  if (button != vcl::TMouseButton::Left) return;
  DragOrigin = {x, y};
  Dragging = true;
}

void TForm1::Label1MouseMove(vcl::TShiftState shift, int x, int y) {
  if (!Dragging) return;
  // The button came up where the panel could not see it (the mouse was taken
  // away): the drag is over, the panel must not follow a free mouse.
  if (!(shift & vcl::ssLeft)) {
    Dragging = false;
    return;
  }
  // The pressed control moves with the panel, so the point under the mouse stays.
  SetTop(Top() + y - DragOrigin.y);
  SetLeft(Left() + x - DragOrigin.x);
}

void TForm1::Label1MouseUp(vcl::TMouseButton, vcl::TShiftState, int, int) { Dragging = false; }

// ---- auto-position ---------------------------------------------------------------

void TForm1::Timer2Timer() {
  HWND h = GetForegroundWindow();
  if (!h || h == Handle() || GetWindowTextLengthA(h) < 3 || IsIconic(h)) return;
  RECT r;
  if (!GetWindowRect(h, &r)) return;
  HDC screen = GetDC(nullptr);
  int ppi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  PanelRect panel{Left(), Top(), Left() + Width(), Top() + Height()};
  auto p = AutoPosition(panel, {r.left, r.top, r.right, r.bottom}, N21->Checked(),
                        GetSystemMetrics(SM_CXSCREEN), ppi);
  if (!p) return;
  SetTop(p->top);
  SetLeft(p->left);
}

// ---- notification-area icon ------------------------------------------------------

void TForm1::HideToIcon() {
  TaskIcon1->SetActive(true);
  if (TaskIcon1->Active()) Hide();
}

void TForm1::TaskIcon1Click() {
  Show();
  if (StayOnTop1->Checked()) {
    TaskIcon1->SetActive(false);
  } else {
    Show();
    SetForegroundWindow(Handle());
  }
  HideTaskbarWindow();
  if (AutoPosition1->Enabled() && !NoThanks1->Checked()) Timer2->SetEnabled(true);
}

LRESULT TForm1::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The shell tells every top-level window when it starts again: a panel that
  // lives in its icon must get the icon back to stay reachable.
  static const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  if (msg == taskbarCreated && taskbarCreated) {
    bool hadIcon = TaskIcon1->Active();
    TaskIcon1->ShellRestarted();
    // The icon could not come back: a hidden panel shows itself instead.
    if (hadIcon && !TaskIcon1->Active() && !IsWindowVisible(Handle())) Show();
  }
  return vcl::TForm::WndProc(msg, wp, lp);
}

void TForm1::TaskIcon1RightClick(vcl::TMouseButton, vcl::TShiftState, int, int) {
  TaskIcon1Click();
}

}  // namespace lumibar
