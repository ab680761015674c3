#pragma once
// TForm1: the panel. A borderless form, on top unless switched off, whose
// Panel1 paints the drive line, the memory text, their white shadows, the
// two colour bars, the bars-only percentages and the red alarm overlay. The
// display options live in the check marks of PopupMenu1's items. Owns every
// component it creates (through the component tree) and the alarm sound.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicControls.h"
#include "platform/vcl/Menus.h"
#include "tray-panel/ui/AlarmSound.h"
#include "tray-panel/ui/PanelSystem.h"
#include "tray-panel/ui/TaskIcon.h"
#include "tray-panel/engine/PanelFigures.h"

namespace lumibar {

// Registry key (below HKEY_CURRENT_USER) and subkey of the settings.
constexpr const char* kSettingsKey = "Software\\Talvex";
constexpr const char* kSettingsSection = "LumibarFree";

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* owner);
  ~TForm1() override;

  // Components (owned by the form).
  vcl::TGraphicPanel* Panel1;
  vcl::TGraphicLabel *Label2, *Label1, *Label4, *Label3;
  vcl::TGraphicLabel *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
  vcl::TGraphicPaintBox* PaintBox1;
  TTaskIcon* TaskIcon1;
  vcl::TTimer *Timer1, *Timer2;
  vcl::TPopupMenu* PopupMenu1;
  vcl::TMenuItem *Showfree1, *ShowUsed1, *Disks1, *ShowColorBars1, *ShowNumbers1;
  vcl::TMenuItem *Shownumbersin1, *Mb1, *Kb1, *bytes1, *Decadedigits1, *N01, *N12, *N22;
  vcl::TMenuItem *SeparationCharacter1, *StayOnTop1, *AutoPosition1, *N11, *N21, *NoThanks1;
  vcl::TMenuItem *StartMinimized1, *RefreshEvery1, *N5sec1, *N1min1, *othersec1;
  vcl::TMenuItem *ThresholdLevel, *Level, *alarmwithcolor1, *alarmwithsound1, *SoundFile1;
  vcl::TMenuItem *effect3D1, *Help1, *About1, *Minimize1, *Exit1;

  // Panel state (one panel per process).
  std::string DriveLetters;
  int DriveCount = 0;
  std::int64_t TotalDiskMb = 0;  // sum of whole megabytes, each drive truncated
  std::int64_t FreeDiskMb = 0;   // sum of megabytes, each drive rounded
  std::string DiskSizesText;
  int RefreshSecs = 5;
  int ThresholdMb = 10;
  std::string SeparatorText = " +";
  std::string UnitsText = "Mb";
  std::string SoundFileName = "diskalarm.wav";
  std::vector<AlarmMark> Alarms;  // every alarmed drive of the last refresh
  bool AlarmRaised = false;
  bool StartupPending = false;
  MemoryFigures Memory;
  std::string MemoryText;  // the memory text of the last refresh
  bool Dragging = false;
  POINT DragOrigin{};
  NumberSeparators Separators;
  AlarmSound Sound;
  DriveSpaceReader SpaceReader;

  // Start-up and refresh.
  void FormCreate();
  void Timer1Timer();
  void Disks1Click();
  void ComputeDiskTotals();
  void RefreshPanel();
  void GetDriveSpace(const std::string& root, std::int64_t& total, std::int64_t& free);
  std::int64_t DriveTotalMb(char letter);
  std::int64_t DriveFreeBytes(char letter);
  void PaintAlarmedDrives();
  void PaintBox1Paint();
  void LoadAlarmSound();

  // Layout, bars, dragging, auto-position.
  void ArrangeLayout();
  void UpdateDiskBar();
  void UpdateMemoryBar();
  void Label1MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void Label1MouseMove(vcl::TShiftState shift, int x, int y);
  void Label1MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void Timer2Timer();

  // Notification-area icon.
  void TaskIcon1Click();
  void TaskIcon1RightClick(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  // Shows the icon for a panel that hides; when the shell refuses the icon
  // the panel stays visible, so it can always be reached.
  void HideToIcon();

  // Settings and commands.
  void LoadSettings();
  void SaveSettings();
  void FormCloseQuery(bool& canClose);
  void Showfree1Click();
  void ShowUsed1Click();
  void ShowColorBars1Click();
  void ShowNumbers1Click();
  void UnitsClick(vcl::TMenuItem* item);
  void DecimalsClick(vcl::TMenuItem* item);
  void SeparationCharacter1Click();
  void StayOnTop1Click();
  void AutoLevelClick(vcl::TMenuItem* item);
  void StartMinimized1Click();
  void N5sec1Click();
  void N1min1Click();
  void othersec1Click();
  void LevelClick();
  void alarmwithcolor1Click();
  void alarmwithsound1Click();
  void SoundFile1Click();
  void effect3D1Click();
  void Help1Click();
  void About1Click();
  void Minimize1Click();
  void Exit1Click();

  // The application's taskbar window stays hidden (the panel has no button).
  void HideTaskbarWindow();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void CreateComponents();
  void CreateMenu();
  void SetRefreshSecs(int secs);
  void SetThresholdCaption();
  // Moves the window only when the width changes (the refresh runs often).
  void SetPanelWidth(int width);
  bool MemoryShown() const { return Showfree1->Checked() || ShowUsed1->Checked(); }
};

extern TForm1* Form1;

}  // namespace lumibar
