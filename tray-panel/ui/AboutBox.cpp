/*
 * Builds a small borderless window with a title, a version, a notice and two link fields, and gets
 * it off the screen again. The constructor creates the controls and wires their mouse events to
 * the form's handlers. A press on a wired panel, label or image, or the loss of activation, ends
 * in HideBox, which hides the box without destroying it. A double click on a link field passes its
 * text to the function in ShellOpen. The global AboutBox points to the box constructed last, until
 * that one is destroyed.
 */
#include "tray-panel/ui/AboutBox.h"

#include <shellapi.h>

#include "tray-panel/resources/PanelResources.h"

namespace lumibar {

TAboutBox* AboutBox = nullptr;

namespace {
const char* const kEmail = "info@talvex.example";
const char* const kWeb = "http://www.talvex.example/lumibar/";
const char* const kNotice = "Free disk space and memory.";

void OpenWithShell(const std::string& target) {
  // Passed whole: no fixed buffer cuts or overruns a long address.
  ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

vcl::TFont LinkFont(vcl::TColor color) {
  vcl::TFont f("MS Sans Serif", 11);
  f.SetStyle(vcl::fsUnderline);
  f.SetColor(color);
  return f;
}
}  // namespace

// Both link handlers call through this pointer, so another function can take the place of the real
// shell launch.
TAboutBox::ShellOpenFn TAboutBox::ShellOpen = &OpenWithShell;

TLinkField::TLinkField(vcl::TComponent* owner, vcl::TWinControl* parent)
    : vcl::TEdit(owner, parent) {
  LONG style = GetWindowLongA(Handle(), GWL_STYLE);
  SetWindowLongA(Handle(), GWL_STYLE, (style & ~(WS_BORDER | WS_TABSTOP)) | ES_READONLY);
  LONG ex = GetWindowLongA(Handle(), GWL_EXSTYLE);
  SetWindowLongA(Handle(), GWL_EXSTYLE, ex & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  // Windows caches frame metrics, so the border styles removed above only take effect with
  // SWP_FRAMECHANGED. The other flags keep position, size, stacking order and activation as they
  // were.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetReadOnly(true);
  SetColor(vcl::clBtnFace);
  SetFont(LinkFont(vcl::clBlue));
}

// For WM_SETCURSOR, wp holds the window under the cursor. Returning TRUE ends the handling here;
// passing the message on would let the edit control set its own text cursor over the hand.
LRESULT TLinkField::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETCURSOR && reinterpret_cast<HWND>(wp) == Handle()) {
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  }
  return vcl::TEdit::WndProc(msg, wp, lp);
}

TAboutBox::TAboutBox(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("AboutBox");
  SetBorderStyle(vcl::TBorderStyle::None);
  SetTaskbarButton(false);
  SetText("About");
  SetPosition(vcl::TPosition::ScreenCenter);
  Font() = vcl::TFont("MS Sans Serif", 11);
  SetBounds(0, 0, 202, 129);

  Panel2 = new vcl::TGraphicPanel(this, this);
  Panel2->SetBevelOuter(vcl::TBevelCut::None);
  Panel2->SetBevelInner(vcl::TBevelCut::Lowered);
  Panel2->SetAlign(vcl::TAlign::Client);
  Panel1 = new vcl::TGraphicPanel(this, Panel2);
  Panel1->SetBevelInner(vcl::TBevelCut::Raised);
  Panel1->SetBevelOuter(vcl::TBevelCut::Lowered);
  Panel1->SetBounds(8, 8, 185, 113);

  Image1 = new vcl::TGraphicImage(this, Panel1);
  Image1->SetBounds(8, 8, 33, 33);
  Image1->Picture().LoadFromResource(IDI_PANEL, 32);

  auto title = [&](int left, int top, const char* text, vcl::TColor color) {
    auto* l = new vcl::TGraphicLabel(this, Panel1);
    vcl::TFont f("Arial", 15);
    f.SetStyle(vcl::fsBold);
    f.SetColor(color);
    l->SetFont(f);
    l->SetTransparent(true);
    l->SetCaption(text);
    l->SetLeft(left);
    l->SetTop(top);
    return l;
  };
  // Each text is drawn twice, one pixel apart: white at (44, 7) and black at (45, 6). The white
  // copy shows as an edge at the lower left, so move both together.
  Label6 = title(44, 7, "Lumibar Panel", vcl::clWhite);
  Label5 = title(45, 6, "Lumibar Panel", vcl::clBlack);
  Label7 = title(72, 27, "Version 2.43", vcl::clWhite);
  Label8 = title(73, 26, "Version 2.43", vcl::clBlack);
  Notice = new vcl::TGraphicLabel(this, Panel1, kNotice);
  Notice->SetTransparent(true);
  Notice->SetLeft(16);
  Notice->SetTop(48);
  Comments = new vcl::TGraphicLabel(this, Panel1);
  Comments->SetTransparent(true);
  Comments->SetLeft(24);
  Comments->SetTop(64);

  EmailQV = new TLinkField(this, Panel1);
  EmailQV->SetBounds(26, 62, 121, 19);
  EmailQV->SetText(kEmail);
  Edit1 = new TLinkField(this, Panel1);
  Edit1->SetBounds(4, 86, 177, 19);
  Edit1->SetText(kWeb);

  // The link fields don't get this handler, because a first press that hid the box would make
  // their double click impossible.
  auto hide = [this](vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
    Panel2MouseDown(b, s, x, y);
  };
  Panel2->OnMouseDown = hide;
  Panel1->OnMouseDown = hide;
  for (vcl::TGraphicControl* c :
       {static_cast<vcl::TGraphicControl*>(Notice), static_cast<vcl::TGraphicControl*>(Comments),
        static_cast<vcl::TGraphicControl*>(Label5), static_cast<vcl::TGraphicControl*>(Label8),
        static_cast<vcl::TGraphicControl*>(Image1)})
    c->OnMouseDown = hide;
  EmailQV->OnDblClick = [this] { EmailQVDblClick(); };
  Edit1->OnDblClick = [this] { Edit1DblClick(); };
  EmailQV->OnMouseDown = [this](vcl::TMouseButton, vcl::TShiftState, int, int) {
    LinkMouseDown(EmailQV);
  };
  EmailQV->OnMouseUp = [this](vcl::TMouseButton, vcl::TShiftState, int, int) {
    LinkMouseUp(EmailQV);
  };
  Edit1->OnMouseDown = [this](vcl::TMouseButton, vcl::TShiftState, int, int) {
    LinkMouseDown(Edit1);
  };
  Edit1->OnMouseUp = [this](vcl::TMouseButton, vcl::TShiftState, int, int) { LinkMouseUp(Edit1); };
  AboutBox = this;
}

TAboutBox::~TAboutBox() {
  // A second box overwrites the pointer in its constructor. Destroying the first one then must not
  // clear it.
  if (AboutBox == this) AboutBox = nullptr;
}

void TAboutBox::HideBox() {
  Hide();
  if (vcl::Application) ShowWindow(vcl::Application->Handle(), SW_HIDE);
}

void TAboutBox::Panel2MouseDown(vcl::TMouseButton, vcl::TShiftState, int, int) { HideBox(); }

void TAboutBox::FormDeactivate() { HideBox(); }

void TAboutBox::EmailQVDblClick() { ShellOpen("mailto:" + EmailQV->Text()); }

void TAboutBox::Edit1DblClick() { ShellOpen(Edit1->Text()); }

void TAboutBox::LinkMouseDown(TLinkField* field) {
  field->SetFont(LinkFont(vcl::clRed));
  field->Invalidate();
}

void TAboutBox::LinkMouseUp(TLinkField* field) {
  field->SetFont(LinkFont(vcl::clBlue));
  field->Invalidate();
}

LRESULT TAboutBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = vcl::TForm::WndProc(msg, wp, lp);
  // The low word of wp is the activation state and the high word a minimised flag, so comparing
  // all of wp could miss a deactivation. The visibility test keeps a box that is already hidden
  // from running HideBox again.
  if (msg == WM_ACTIVATE && LOWORD(wp) == WA_INACTIVE && IsWindowVisible(Handle()))
    FormDeactivate();
  return r;
}

}  // namespace lumibar
