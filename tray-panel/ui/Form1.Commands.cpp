// TForm1: the popup menu, its commands and prompts, and the stored settings.
#include "tray-panel/ui/Form1.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/InputBox.h"
#include "platform/vcl/Registry.h"
#include "tray-panel/ui/AboutBox.h"
#include "tray-panel/engine/PanelGeometry.h"
#include "tray-panel/engine/PanelSettings.h"

namespace lumibar {

namespace {
// A value no stored text can hold: tells a missing value from a stored one.
const char* const kMissing = "\x01missing\x01";
}  // namespace

// Builds the whole menu and keeps the items in members, because their check marks double as the
// panel's settings: LoadSettings sets them, SaveSettings and RefreshPanel read them. The marks
// given here hold only until LoadSettings runs. Code that touches an item must run after this
// method.
void TForm1::CreateMenu() {
  PopupMenu1 = new vcl::TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  auto add = [this](vcl::TMenuItem* parent, const char* name, const char* caption,
                    std::function<void()> onClick, bool checked = false, int radioGroup = 0) {
    auto* item = new vcl::TMenuItem(this);
    item->SetName(name);
    item->SetCaption(caption);
    // Group 0 means a plain item. Units use group 1, decimals 2, auto-position 3 and the refresh
    // period 4, so that a choice in one submenu leaves the others alone.
    if (radioGroup) {
      item->SetRadioItem(true);
      item->SetGroupIndex(radioGroup);
    }
    parent->Add(item);
    item->SetChecked(checked);
    // Separators and submenu headings pass nullptr, which becomes an empty function, so they get
    // no click handler.
    if (onClick) item->OnClick = std::move(onClick);
    return item;
  };
  auto line = [&](vcl::TMenuItem* parent) { add(parent, "", "-", nullptr); };
  vcl::TMenuItem* root = PopupMenu1->Items();

  Showfree1 = add(root, "Showfree1", "Show &Free Memory", [this] { Showfree1Click(); });
  ShowUsed1 = add(
      root, "ShowUsed1", "Show &Used Memory", [this] { ShowUsed1Click(); }, true);
  line(root);
  Disks1 = add(root, "Disks1", "Set &Disks...", [this] { Disks1Click(); });
  line(root);
  ShowColorBars1 = add(
      root, "ShowColorBars1", "Show &Color Bars", [this] { ShowColorBars1Click(); }, true);
  ShowNumbers1 = add(
      root, "ShowNumbers1", "Show &Numbers", [this] { ShowNumbers1Click(); }, true);
  line(root);
  Shownumbersin1 = add(root, "Shownumbersin1", "Disk Size Units", nullptr);
  // The lambda captures this rather than the item, so Mb1 is read at the click. While add runs,
  // the member has not been assigned yet.
  Mb1 = add(
      Shownumbersin1, "Mb1", "&Mb", [this] { UnitsClick(Mb1); }, true, 1);
  Kb1 = add(
      Shownumbersin1, "Kb1", "&Kb", [this] { UnitsClick(Kb1); }, false, 1);
  bytes1 = add(
      Shownumbersin1, "bytes1", "&bytes", [this] { UnitsClick(bytes1); }, false, 1);
  Decadedigits1 = add(root, "Decadedigits1", "Deci&mals after point", nullptr);
  N01 = add(
      Decadedigits1, "N01", "&none", [this] { DecimalsClick(N01); }, true, 2);
  N12 = add(
      Decadedigits1, "N12", "&1", [this] { DecimalsClick(N12); }, false, 2);
  N22 = add(
      Decadedigits1, "N22", "&2", [this] { DecimalsClick(N22); }, false, 2);
  line(root);
  SeparationCharacter1 = add(root, "SeparationCharacter1", "Separation Charact&er..",
                             [this] { SeparationCharacter1Click(); });
  line(root);
  StayOnTop1 = add(
      root, "StayOnTop1", "Stay always on &top", [this] { StayOnTop1Click(); }, true);
  AutoPosition1 = add(root, "AutoPosition1", "Auto &Position! Clever=", nullptr);
  N11 = add(
      AutoPosition1, "N11", "level &1", [this] { AutoLevelClick(N11); }, false, 3);
  N21 = add(
      AutoPosition1, "N21", "level &2", [this] { AutoLevelClick(N21); }, false, 3);
  NoThanks1 = add(
      AutoPosition1, "NoThanks1", "&No Thanks", [this] { AutoLevelClick(NoThanks1); }, false, 3);
  StartMinimized1 =
      add(root, "StartMinimized1", "Start Minimi&zed", [this] { StartMinimized1Click(); });
  line(root);
  RefreshEvery1 = add(root, "RefreshEvery1", "&Refresh Every", nullptr);
  N5sec1 = add(
      RefreshEvery1, "N5sec1", "&5 sec", [this] { N5sec1Click(); }, true, 4);
  N1min1 = add(
      RefreshEvery1, "N1min1", "&1 min", [this] { N1min1Click(); }, false, 4);
  othersec1 = add(
      RefreshEvery1, "othersec1", "&other...", [this] { othersec1Click(); }, false, 4);
  ThresholdLevel = add(root, "ThresholdLevel", "Alarm Thresh&old Level", nullptr);
  Level = add(ThresholdLevel, "Level", "&Level...", [this] { LevelClick(); });
  line(root);
  alarmwithcolor1 =
      add(root, "alarmwithcolor1", "alarm with &color", [this] { alarmwithcolor1Click(); });
  alarmwithsound1 =
      add(root, "alarmwithsound1", "alarm with &sound", [this] { alarmwithsound1Click(); });
  line(root);
  SoundFile1 = add(root, "SoundFile1", "Sound &File...", [this] { SoundFile1Click(); });
  line(root);
  effect3D1 = add(root, "effect3D1", "3D effect", [this] { effect3D1Click(); });
  line(root);
  Help1 = add(root, "Help1", "&Help", [this] { Help1Click(); });
  About1 = add(root, "About1", "&About", [this] { About1Click(); });
  line(root);
  Minimize1 = add(root, "Minimize1", "Mi&nimize", [this] { Minimize1Click(); });
  Exit1 = add(root, "Exit1", "&Close", [this] { Exit1Click(); });
}

// ---- settings ----------------------------------------------------------------------

void TForm1::LoadSettings() {
  PanelSettings s;
  {
    vcl::TRegIniFile SettingsIni(kSettingsKey);
    // The lookup passes kMissing as the default text and turns it into nullopt, so an empty stored
    // text stays distinct from an absent one.
    s = LoadPanelSettings([&](const std::string& name) -> std::optional<std::string> {
      std::string v = SettingsIni.ReadString(kSettingsSection, name, kMissing);
      if (v == kMissing) return std::nullopt;
      return v;
    });
  }
  ShowColorBars1->SetChecked(s.showColorBars);
  ShowNumbers1->SetChecked(s.showNumbers);
  Showfree1->SetChecked(s.showFree);
  ShowUsed1->SetChecked(s.showUsed);

  // The virtual screen spans the whole desktop and its origin can be negative. With a 1920-pixel
  // monitor on the left of an equal primary one, left is -1920, the width 3840 and right 1920.
  RECT vs{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  vs.right = vs.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  vs.bottom = vs.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // An empty rectangle falls back to the primary screen, whose origin is 0,0.
  if (vs.right <= vs.left || vs.bottom <= vs.top)
    vs = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Width and Height are still those from before ArrangeLayout, which FormCreate calls after this
  // method.
  PanelPoint p =
      CorrectStoredPosition(s.left, s.top, Width(), Height(), GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), {vs.left, vs.top, vs.right, vs.bottom});
  SetTop(p.top);
  SetLeft(p.left);

  DriveLetters = s.drives;
  StartMinimized1->SetChecked(s.startMinimized);
  StayOnTop1->SetChecked(s.stayOnTop);
  // The constructor has already put the panel on top, so only the opposite setting needs a call.
  if (!s.stayOnTop) SetStayOnTop(false);
  AutoPosition1->SetEnabled(s.stayOnTop);
  if (s.clever == 0) NoThanks1->SetChecked(true);
  if (s.clever == 1) N11->SetChecked(true);
  if (s.clever == 2) N21->SetChecked(true);
  // Reads the enabled state and the marks set just above, so it has to follow them. A panel that
  // starts minimized leaves the timer off, and TaskIcon1Click starts it when the panel is opened
  // again.
  Timer2->SetEnabled(AutoPosition1->Enabled() && !NoThanks1->Checked() &&
                     !StartMinimized1->Checked());

  // CreateMenu marked the 5-second item, so all three are cleared before SetRefreshSecs marks one.
  // The timer's interval is left alone here; Timer1Timer derives it from RefreshSecs during
  // start-up.
  for (vcl::TMenuItem* i : {N5sec1, N1min1, othersec1}) i->SetChecked(false);
  SetRefreshSecs(s.secs);
  ThresholdMb = s.thresh;
  SetThresholdCaption();
  SoundFileName = s.soundFile;
  alarmwithcolor1->SetChecked(s.colorAlarm);
  alarmwithsound1->SetChecked(s.soundAlarm);
  // Must come after the file name and the mark are set: LoadAlarmSound reads the name and takes
  // the mark away when the file is missing.
  if (s.soundAlarm) LoadAlarmSound();

  UnitsText = s.units;
  for (vcl::TMenuItem* i : {Mb1, Kb1, bytes1}) i->SetChecked(false);
  // Any text other than "Kb" or "bytes" selects Mb, so one unit is marked whatever was stored.
  if (s.units == "Kb")
    Kb1->SetChecked(true);
  else if (s.units == "bytes")
    bytes1->SetChecked(true);
  else
    Mb1->SetChecked(true);
  Decadedigits1->SetEnabled(Mb1->Checked());
  // 1 marks N12, 2 marks N22 and any other number falls back to N01.
  for (vcl::TMenuItem* i : {N01, N12, N22}) i->SetChecked(false);
  (s.decade == 1 ? N12 : s.decade == 2 ? N22 : N01)->SetChecked(true);
  SeparatorText = s.separator;
  effect3D1->SetChecked(s.effect3D);
}

// Collects the settings from the check marks and members, the reverse of LoadSettings. Radio
// groups are turned back into numbers: N11 gives clever 1, N21 gives 2 and neither gives 0.
void TForm1::SaveSettings() {
  UnitsText = Mb1->Checked() ? "Mb" : Kb1->Checked() ? "Kb" : "bytes";
  PanelSettings s;
  s.showColorBars = ShowColorBars1->Checked();
  s.showNumbers = ShowNumbers1->Checked();
  s.showFree = Showfree1->Checked();
  s.showUsed = ShowUsed1->Checked();
  s.left = Left();
  s.top = Top();
  s.drives = DriveLetters;
  s.startMinimized = StartMinimized1->Checked();
  s.stayOnTop = StayOnTop1->Checked();
  s.clever = N11->Checked() ? 1 : N21->Checked() ? 2 : 0;
  s.secs = RefreshSecs;
  s.thresh = ThresholdMb;
  s.soundFile = SoundFileName;
  s.colorAlarm = alarmwithcolor1->Checked();
  s.soundAlarm = alarmwithsound1->Checked();
  s.units = UnitsText;
  s.decade = N12->Checked() ? 1 : N22->Checked() ? 2 : 0;
  s.separator = SeparatorText;
  s.effect3D = effect3D1->Checked();
  vcl::TRegIniFile SettingsIni(kSettingsKey);
  // A vcl::Exception from a write ends the loop, so the values after it keep whatever was stored
  // before.
  try {
    for (const auto& [name, text] : PanelSettingsValues(s))
      SettingsIni.WriteString(kSettingsSection, name, text);
  } catch (const vcl::Exception&) {
    // Registry errors are not reported.
  }
}

// Closing is always allowed; this is just the moment to store the settings, including the panel's
// last position.
void TForm1::FormCloseQuery(bool& canClose) {
  SaveSettings();
  canClose = true;
}

// ---- display commands --------------------------------------------------------------

void TForm1::Showfree1Click() {
  Showfree1->SetChecked(!Showfree1->Checked());
  ShowUsed1->SetChecked(false);
  ArrangeLayout();
  RefreshPanel();
}

void TForm1::ShowUsed1Click() {
  ShowUsed1->SetChecked(!ShowUsed1->Checked());
  Showfree1->SetChecked(false);
  ArrangeLayout();
  RefreshPanel();
}

// Bars and numbers may not both be off, or the panel would have nothing to show. Switching the
// bars off while the numbers are off turns the numbers on; ShowNumbers1Click does the same the
// other way round.
void TForm1::ShowColorBars1Click() {
  ShowColorBars1->SetChecked(!ShowColorBars1->Checked());
  if (!ShowColorBars1->Checked() && !ShowNumbers1->Checked()) ShowNumbers1->SetChecked(true);
  ArrangeLayout();
  RefreshPanel();
}

void TForm1::ShowNumbers1Click() {
  ShowNumbers1->SetChecked(!ShowNumbers1->Checked());
  if (!ShowColorBars1->Checked() && !ShowNumbers1->Checked()) ShowColorBars1->SetChecked(true);
  ArrangeLayout();
  RefreshPanel();
}

// Shared by the three unit items. Decimals apply to Mb only, so their submenu is disabled for the
// other units. The total in the hint stays in Mb whichever unit is chosen, because DiskSizesText
// is built once by ComputeDiskTotals.
void TForm1::UnitsClick(vcl::TMenuItem* item) {
  item->SetChecked(true);
  Decadedigits1->SetEnabled(item == Mb1);
  UnitsText = item == Mb1 ? "Mb" : item == Kb1 ? "Kb" : "bytes";
  std::string hint = "Free " + UnitsText + " on Disks (Total =" + DiskSizesText + " Mb)";
  Label1->SetHint(hint);
  PaintBox1->SetHint(hint);
  RefreshPanel();
}

void TForm1::DecimalsClick(vcl::TMenuItem* item) {
  item->SetChecked(true);
  RefreshPanel();
}

// ArrangeLayout shows the shadow labels together with the numbers and hides them again when this
// mark is off, so the mark has to change first.
void TForm1::effect3D1Click() {
  effect3D1->SetChecked(!effect3D1->Checked());
  ArrangeLayout();
  RefreshPanel();
}

void TForm1::alarmwithcolor1Click() {
  alarmwithcolor1->SetChecked(!alarmwithcolor1->Checked());
  // The overlay box is hidden in bars-only mode and shown again only by a
  // layout with the colour alarm on: switching the alarm on must show it.
  if (alarmwithcolor1->Checked() && ShowNumbers1->Checked()) PaintBox1->Show();
  RefreshPanel();
}

// The file is read when the alarm is switched on, not at each alarm. If it is missing,
// LoadAlarmSound clears the mark again, and the item looks as if the click had no effect.
void TForm1::alarmwithsound1Click() {
  alarmwithsound1->SetChecked(!alarmwithsound1->Checked());
  if (alarmwithsound1->Checked()) LoadAlarmSound();
}

// ---- prompts -----------------------------------------------------------------------

void TForm1::SeparationCharacter1Click() {
  Timer1->SetEnabled(false);
  SeparatorText = vcl::InputBox("Separation String between numbers", "String:", SeparatorText);
  HideTaskbarWindow();
  RefreshPanel();
  Timer1->SetEnabled(true);
}

// Stores the period and moves the mark, but leaves Timer1's interval to the caller. The caption is
// reset first so that an old figure does not linger: 90 gives "&other...(=90s)", and a later 60
// marks N1min1 and restores the plain caption.
void TForm1::SetRefreshSecs(int secs) {
  RefreshSecs = secs;
  othersec1->SetCaption("&other...");
  if (secs == 5) {
    N5sec1->SetChecked(true);
  } else if (secs == 60) {
    N1min1->SetChecked(true);
  } else {
    othersec1->SetChecked(true);
    othersec1->SetCaption("&other...(=" + std::to_string(secs) + "s)");
  }
}

void TForm1::N5sec1Click() {
  SetRefreshSecs(5);
  Timer1->SetInterval(5000);
}

void TForm1::N1min1Click() {
  SetRefreshSecs(60);
  Timer1->SetInterval(60000);
}

void TForm1::othersec1Click() {
  Timer1->SetEnabled(false);
  for (vcl::TMenuItem* i : {N5sec1, N1min1, othersec1}) i->SetChecked(false);
  auto v = ParseStoredInteger(
      vcl::InputBox("Enter the seconds for refresh", "Seconds:", std::to_string(RefreshSecs)));
  // Text that is not a number counts as 5, and numbers are held between 5 and 2000: 3 becomes 5
  // and 9000 becomes 2000. The upper limit gives an interval of 2000000 ms.
  int secs = std::clamp(v ? *v : 5, 5, 2000);
  SetRefreshSecs(secs);
  Timer1->SetInterval(static_cast<unsigned>(secs) * 1000);
  HideTaskbarWindow();
  Timer1->SetEnabled(true);
}

void TForm1::SetThresholdCaption() {
  Level->SetCaption("&Level...(=" + std::to_string(ThresholdMb) + "Mb)");
}

void TForm1::LevelClick() {
  Timer1->SetEnabled(false);
  auto v = ParseStoredInteger(
      vcl::InputBox("Enter the Threshold Level in Mb", "Mb:", std::to_string(ThresholdMb)));
  // Text that is not a number gives 5 Mb, while 0 is a valid entry. The value must be stored
  // before RefreshPanel, which hands it to BuildDriveLine to work out the alarms again.
  ThresholdMb = std::clamp(v ? *v : 5, 0, 20000);
  SetThresholdCaption();
  HideTaskbarWindow();
  RefreshPanel();
  Panel1->Update();
  Timer1->SetEnabled(true);
}

// Checks the named file first and changes SoundFileName only when it is playable, so a refused
// name never reaches the settings.
void TForm1::SoundFile1Click() {
  Timer1->SetEnabled(false);
  std::string name =
      vcl::InputBox("Enter the name of the sound file", "sound file (size< 10Kb):", SoundFileName);
  // A file the player cannot play is refused; the previous sound stays.
  const char* refusal = nullptr;
  switch (AlarmSound::Check(name)) {
    case AlarmSound::FileCheck::Missing: refusal = "No such file"; break;
    case AlarmSound::FileCheck::CannotOpen: refusal = "The sound file cannot be opened"; break;
    case AlarmSound::FileCheck::TooLarge: refusal = "The sound file is too large (more than 1 MB)"; break;
    case AlarmSound::FileCheck::NotWave: refusal = "This is not a WAV sound file"; break;
    case AlarmSound::FileCheck::Playable: break;
  }
  if (refusal) {
    vcl::MessageDlg(refusal, vcl::TMsgDlgType::Error, vcl::mbOK);
  } else {
    SoundFileName = name;
    // With the sound alarm off only the name is kept; alarmwithsound1Click loads the file when the
    // alarm is switched on.
    if (alarmwithsound1->Checked()) LoadAlarmSound();
  }
  HideTaskbarWindow();
  RefreshPanel();
  Timer1->SetEnabled(true);
}

// ---- window commands ---------------------------------------------------------------

void TForm1::StayOnTop1Click() {
  StayOnTop1->SetChecked(!StayOnTop1->Checked());
  AutoPosition1->SetEnabled(StayOnTop1->Checked());
  Timer2->SetEnabled(AutoPosition1->Enabled() && !NoThanks1->Checked());
  if (StayOnTop1->Checked()) {
    SetStayOnTop(true);
    if (TaskIcon1->Active()) TaskIcon1->SetActive(false);
  } else {
    SetStayOnTop(false);
    TaskIcon1->SetActive(true);
  }
  HideTaskbarWindow();
}

// Levels 1 and 2 both run Timer2; which of them applies is read from N21 at each tick.
void TForm1::AutoLevelClick(vcl::TMenuItem* item) {
  item->SetChecked(true);
  Timer2->SetEnabled(item != NoThanks1);
}

// Changes nothing now: the mark is read during start-up, so it counts from the next start.
void TForm1::StartMinimized1Click() { StartMinimized1->SetChecked(!StartMinimized1->Checked()); }

void TForm1::Help1Click() {
  if (vcl::Application) vcl::Application->HelpContext(1);
}

void TForm1::About1Click() {
  if (AboutBox) AboutBox->Show();
}

// Timer2 stops first so that a hidden panel is not moved about; TaskIcon1Click starts it again.
// The refresh comes after HideToIcon because the tooltip is written only while the icon is active.
void TForm1::Minimize1Click() {
  Timer2->SetEnabled(false);
  HideToIcon();
  RefreshPanel();
}

// Saves before asking the application to end, as FormCloseQuery does when the window is closed.
void TForm1::Exit1Click() {
  SaveSettings();
  if (vcl::Application) vcl::Application->Terminate();
}

}  // namespace lumibar
