// TForm1: components, start-up, the refresh timer and the refresh.
#include "tray-panel/ui/Form1.h"

#include <algorithm>

#include "platform/vcl/InputBox.h"
#include "tray-panel/resources/PanelResources.h"

namespace lumibar {

TForm1* Form1 = nullptr;

namespace {
constexpr vcl::TColor clInactiveCaption = vcl::clSystemFlag | COLOR_INACTIVECAPTION;
constexpr size_t kTipSourceLength = 255;
}  // namespace

// Builds the components and their handlers only. Settings, layout and the first measurement wait
// for FormCreate, which runs through OnCreate and needs the labels, menu and timers to exist.
TForm1::TForm1(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form1");
  SetBorderStyle(vcl::TBorderStyle::None);
  SetTaskbarButton(false);
  SetText("Lumibar");
  Font() = vcl::TFont("MS Sans Serif", 11);
  SetBounds(380, 0, 120, 23);
  SetStayOnTop(true);
  CreateComponents();
  OnCreate = [this] { FormCreate(); };
  OnCloseQuery = [this](bool& can) { FormCloseQuery(can); };
}

// Timers and sound stop first, so that no tick or playback outlives the members they use. The
// global pointer is cleared only if it still points to this panel.
TForm1::~TForm1() {
  Timer1->SetEnabled(false);
  Timer2->SetEnabled(false);
  Sound.Stop();
  if (Form1 == this) Form1 = nullptr;
}

// The order matters: the labels copy Panel1's font, the menu must exist before it is attached, and
// the mouse handlers go on last, when the controls they cover have been created.
void TForm1::CreateComponents() {
  Panel1 = new vcl::TGraphicPanel(this, this);
  Panel1->SetName("Panel1");
  vcl::TFont panelFont("MS Sans Serif", 11);
  panelFont.SetColor(vcl::clNavy);
  Panel1->SetFont(panelFont);
  Panel1->SetBevelInner(vcl::TBevelCut::Raised);
  Panel1->SetBevelOuter(vcl::TBevelCut::Raised);
  Panel1->SetShowHint(true);
  Panel1->SetHint("Right CLick for Commands");
  Panel1->SetAlign(vcl::TAlign::Client);

  // Number labels: self-sizing; the shadows lie one pixel right and down.
  auto numberLabel = [&](const char* name, int left, int top, vcl::TColor color, bool bold,
                         bool transparent) {
    auto* l = new vcl::TGraphicLabel(this, Panel1);
    l->SetName(name);
    vcl::TFont f = Panel1->Font();
    f.SetColor(color);
    f.SetStyle(bold ? unsigned(vcl::fsBold) : 0u);
    l->SetFont(f);
    l->SetTransparent(transparent);
    l->SetColor(vcl::clBtnFace);
    l->SetCaption("");
    l->SetLeft(left);
    l->SetTop(top);
    return l;
  };
  Label2 = numberLabel("Label2", 3, 3, vcl::clWhite, true, true);
  Label1 = numberLabel("Label1", 2, 2, vcl::clNavy, true, true);
  Label4 = numberLabel("Label4", 91, 3, vcl::clWhite, false, false);
  Label3 = numberLabel("Label3", 90, 2, vcl::clNavy, false, true);

  // Bar strips: fixed size, filled with their colour.
  auto strip = [&](const char* name, int left, int top, vcl::TColor color) {
    auto* l = new vcl::TGraphicLabel(this, Panel1);
    l->SetName(name);
    l->SetAutoSize(false);
    l->SetColor(color);
    l->SetBounds(left, top, 3, 3);
    return l;
  };
  Label5 = strip("Label5", 48, 32, vcl::clNavy);
  Label6 = strip("Label6", 56, 40, clInactiveCaption);
  Label7 = strip("Label7", 64, 48, vcl::clNavy);
  Label8 = strip("Label8", 72, 56, clInactiveCaption);

  Label9 = numberLabel("Label9", 200, 32, vcl::clWhite, false, true);
  Label9->SetHint("% used disk (total)");
  Label10 = numberLabel("Label10", 152, 48, vcl::clWhite, false, true);
  Label10->SetHint("% Swap+Memory");

  PaintBox1 = new vcl::TGraphicPaintBox(this, Panel1);
  PaintBox1->SetName("PaintBox1");
  PaintBox1->SetTransparent(true);
  PaintBox1->SetBounds(8, 32, 97, 25);
  PaintBox1->OnPaint = [this] { PaintBox1Paint(); };

  TaskIcon1 = new TTaskIcon(this, Panel1);
  TaskIcon1->SetName("TaskIcon1");
  TaskIcon1->Hide();
  vcl::TIcon icon;
  icon.LoadFromResource(IDI_PANEL, 16);
  TaskIcon1->SetIcon(icon);
  TaskIcon1->OnClick = [this] { TaskIcon1Click(); };
  TaskIcon1->OnRightClick = [this](vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
    TaskIcon1RightClick(b, s, x, y);
  };

  Timer1 = new vcl::TTimer(this);
  Timer1->SetEnabled(false);
  // The short first interval brings the start-up tick soon after creation; Timer1Timer then
  // changes to the user's period.
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Timer2 = new vcl::TTimer(this);
  Timer2->SetEnabled(false);
  Timer2->SetInterval(500);
  Timer2->OnTimer = [this] { Timer2Timer(); };

  CreateMenu();
  Panel1->SetPopupMenu(PopupMenu1);
  for (vcl::TGraphicLabel* l : {Label1, Label2, Label3, Label4}) l->SetPopupMenu(PopupMenu1);

  // One set of mouse handlers drags the panel from any of its parts.
  auto down = [this](vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
    Label1MouseDown(b, s, x, y);
  };
  auto move = [this](vcl::TShiftState s, int x, int y) { Label1MouseMove(s, x, y); };
  auto up = [this](vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
    Label1MouseUp(b, s, x, y);
  };
  Panel1->OnMouseDown = down;
  Panel1->OnMouseMove = move;
  Panel1->OnMouseUp = up;
  // Covers only the graphic controls that Panel1 holds at this moment. One created later would not
  // drag the panel.
  for (vcl::TGraphicControl* c : Panel1->GraphicControls()) {
    c->OnMouseDown = down;
    c->OnMouseMove = move;
    c->OnMouseUp = up;
  }
}

// Hides the application's own window, not the panel.
void TForm1::HideTaskbarWindow() {
  if (vcl::Application) ShowWindow(vcl::Application->Handle(), SW_HIDE);
}

// ---- start-up ------------------------------------------------------------------

void TForm1::FormCreate() {
  Form1 = this;
  UserNumberSeparators(Separators.thousands, Separators.decimal);
  PaintBox1->SetBounds(Label1->Left(), Label1->Top(), PaintBox1->Width(), Label1->Height());
  LoadSettings();
  Label7->SetLeft(Label1->Left());
  ArrangeLayout();
  if (DriveLetters.empty()) {
    DriveLetters = "CDE";
    Disks1Click();
  } else {
    ComputeDiskTotals();
    if (TotalDiskMb == 0)
      Disks1Click();
    else
      RefreshPanel();
  }
  StartupPending = true;
  Timer1->SetEnabled(true);
}

// The timer is off during the work, so the next period starts only when the refresh has finished.
void TForm1::Timer1Timer() {
  Timer1->SetEnabled(false);
  unsigned period = static_cast<unsigned>(RefreshSecs) * 1000;
  // Start-up takes two ticks. With RefreshSecs at 5 the period is 5000: the first tick finds the
  // interval still at 100, applies the minimized and icon settings and sets 5000. The second finds
  // them equal, clears StartupPending and hides the application window once more.
  if (StartupPending && Timer1->Interval() != period) {
    if (StartMinimized1->Checked()) HideToIcon();
    if (!StayOnTop1->Checked()) TaskIcon1->SetActive(true);
    HideTaskbarWindow();
    Timer1->SetInterval(period);
  } else if (StartupPending) {
    StartupPending = false;
    HideTaskbarWindow();
  }
  RefreshPanel();
  Timer1->SetEnabled(true);
}

void TForm1::Disks1Click() {
  Timer1->SetEnabled(false);
  // Asks again, offering the last entry, until the drives add up to at least 1 Mb. RefreshPanel
  // then has a usable total for the bars.
  do {
    DriveLetters = vcl::InputBox("Give the disks that you wish info for", "Disks:", DriveLetters);
    ComputeDiskTotals();
  } while (TotalDiskMb == 0);
  RefreshPanel();
  HideTaskbarWindow();
  Timer1->SetEnabled(true);
}

// ---- measuring -------------------------------------------------------------------

void TForm1::GetDriveSpace(const std::string& root, std::int64_t& total, std::int64_t& free) {
  SpaceReader.GetDriveSpace(root, total, free);
}

std::int64_t TForm1::DriveTotalMb(char letter) {
  std::int64_t total, free;
  GetDriveSpace(std::string(1, letter) + ":\\", total, free);
  return TruncatedMb(total);
}

// Stays in bytes, unlike the total, because the line may be shown in Kb or bytes as well as Mb.
std::int64_t TForm1::DriveFreeBytes(char letter) {
  std::int64_t total, free;
  GetDriveSpace(std::string(1, letter) + ":\\", total, free);
  return free;
}

// Must run after each change of DriveLetters: it sets the drive count, the total that the bars are
// scaled by, and the size text in the hints. RefreshPanel measures free space only and relies on
// these values.
void TForm1::ComputeDiskTotals() {
  DriveCount = static_cast<int>(DriveLetters.size());
  std::vector<std::int64_t> totals;
  // DriveTotalMb cuts each size to whole Mb, and the factor turns it back into bytes for
  // SumDiskTotals. A drive of 100.7 Mb therefore counts as 100.
  for (char letter : DriveLetters) totals.push_back(DriveTotalMb(letter) * kMegabyte);
  DiskTotals t = SumDiskTotals(totals);
  TotalDiskMb = t.totalMb;
  DiskSizesText = t.sizesText;
  Panel1->SetHint("Right CLick for Commands");
  std::string used = "Used Space on Disks (Total =" + DiskSizesText + " Mb)";
  Label7->SetHint(used);
  Label8->SetHint(used);
  std::string free = "Free " + UnitsText + " on Disks (Total =" + DiskSizesText + " Mb)";
  Label1->SetHint(free);
  PaintBox1->SetHint(free);
}

// ---- the refresh -----------------------------------------------------------------

void TForm1::RefreshPanel() {
  std::vector<std::int64_t> freeBytes;
  // The smaller of the two counts keeps the index inside DriveLetters if the letters have changed
  // since the last ComputeDiskTotals.
  size_t count = std::min<size_t>(static_cast<size_t>(DriveCount), DriveLetters.size());
  for (size_t k = 0; k < count; ++k) freeBytes.push_back(DriveFreeBytes(DriveLetters[k]));

  DriveLineOptions opt;
  opt.unit = Mb1->Checked() ? DiskUnit::Mb : Kb1->Checked() ? DiskUnit::Kb : DiskUnit::Bytes;
  opt.decimals = N22->Checked() ? 2 : N12->Checked() ? 1 : 0;
  opt.separators = Separators;
  opt.separatorText = SeparatorText;
  opt.thresholdMb = ThresholdMb;
  opt.colourAlarm = alarmwithcolor1->Checked();
  // Text is measured with Label1's bold font, so the mark offsets fit the caption that the red
  // overlay is drawn on.
  DriveLine line =
      BuildDriveLine(freeBytes, opt, [this](const std::string& s) { return Label1->TextWidth(s); });
  FreeDiskMb = line.freeDiskMb;
  AlarmRaised = line.alarmRaised;
  Alarms = line.marks;

  // Played again at each refresh for as long as the alarm lasts, not only when it begins.
  if (AlarmRaised && alarmwithsound1->Checked()) Sound.Play();
  // In bars-only mode Label1 keeps the blanks from ArrangeLayout, whose width fixes the length of
  // the bar.
  if (ShowNumbers1->Checked()) {
    Label1->SetCaption(line.text);
    Label2->SetCaption(line.text);
  }
  // The overlay is drawn by the paint box's paint, so a cleared alarm leaves no red.
  PaintBox1->SetWidth(Label1->Width());
  PaintBox1->Invalidate();
  if (ShowColorBars1->Checked()) UpdateDiskBar();

  MemoryText.clear();
  if (MemoryShown()) {
    MemoryBytes m = ReadMemoryStatus();
    Memory = MemoryFiguresFromBytes(m.totalPhys, m.availPhys, m.totalPage, m.availPage);
    MemoryTexts texts = BuildMemoryTexts(Memory, Showfree1->Checked());
    MemoryText = texts.text;
    // With Label1 100 wide and Label3 80 wide, Label3 starts at 106 and ends at 186, and the panel
    // becomes 190 wide.
    Label3->SetLeft(Label1->Width() + 6);
    Label4->SetLeft(Label3->Left() + 1);
    if (ShowNumbers1->Checked()) {
      Label3->SetCaption(texts.text);
      Label4->SetCaption(texts.text);
    }
    std::string hint = texts.kind + " Memory+Swap   (Total=" + texts.totals + " Mb)";
    Label3->SetHint(hint);
    Label5->SetHint(hint);
    Label6->SetHint(hint);
    if (ShowColorBars1->Checked()) UpdateMemoryBar();
    SetPanelWidth(Label1->Width() + Label3->Width() + 10);
  } else {
    SetPanelWidth(Label1->Width() + 6);
  }

  // The tooltip carries the figures even in bars-only mode, because it uses the built texts rather
  // than the captions.
  if (TaskIcon1->Active()) {
    std::string tip = MemoryShown() ? line.text + " " + MemoryText : line.text;
    TaskIcon1->SetToolTip(tip.substr(0, kTipSourceLength));
  }
}

void TForm1::SetPanelWidth(int width) {
  if (width != Width()) SetWidth(width);
}

// Draws the alarmed drives in red over the same characters of Label1. The font is Panel1's in
// bold, as for Label1, so the letters coincide.
void TForm1::PaintAlarmedDrives() {
  vcl::TCanvas& c = PaintBox1->Canvas();
  vcl::TFont f = Panel1->Font();
  f.SetColor(vcl::clRed);
  f.SetStyle(vcl::fsBold);
  HDC dc = c.Handle();
  SetBkMode(dc, TRANSPARENT);
  // Drawing goes straight to the device context, where the font's own colour has no effect.
  SetTextColor(dc, vcl::ColorToRGB(vcl::clRed));
  HGDIOBJ old = SelectObject(dc, f.Handle());
  for (const AlarmMark& m : Alarms)
    ::TextOutA(dc, m.offset, 0, m.text.c_str(), static_cast<int>(m.text.size()));
  // The old font goes back before f is destroyed, because GDI must not delete a font that is still
  // selected.
  SelectObject(dc, old);
}

void TForm1::PaintBox1Paint() {
  if (ShowNumbers1->Checked() && AlarmRaised && alarmwithcolor1->Checked()) PaintAlarmedDrives();
}

void TForm1::LoadAlarmSound() {
  switch (Sound.Load(SoundFileName)) {
    case AlarmSound::LoadResult::Missing:
      // SaveSettings reads this mark, so the alarm is also stored as off. When the file exists but
      // cannot be opened, the mark stays.
      alarmwithsound1->SetChecked(false);
      break;
    case AlarmSound::LoadResult::CannotOpen:
    case AlarmSound::LoadResult::Loaded:
      break;  // a sound that cannot be played is simply not played
  }
}

}  // namespace lumibar
