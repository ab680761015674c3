// The main window's Rozu-Da commands: Rozu-Da > Settings, Rozu-Da > Apply
// Now and the scheduled clean-up check of a start without arguments. Each
// runs as a modal command (the main window's RunModal); a clean-up runs to
// its end without letting messages run. Errors of the rule file go to
// ReportLoadError, which offers to delete the file only when it is damaged.
#include <new>

#include "platform/vcl/Dialogs.h"
#include "space-analyser/engine/JunkFileSystem.h"
#include "space-analyser/ui/DisplayFill.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/RozuDaDlg.h"

namespace {

bool FileExists(const std::string& name) {
  DWORD a = GetFileAttributesA(name.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The message, then (only for a damaged file) the offer to delete it.
void ReportLoadError(const std::string& fileName, const std::string& message) {
  vcl::MessageDlg(message, vcl::TMsgDlgType::Error, vcl::mbOK);
  if (!IsJunkFormatError(message)) return;
  std::string question =
      "Due to the previous error, it is possible that your Rozu-Da settings file, " + fileName +
      ", may be corrupt. If the problem persists you should delete that file. Would you like" +
      " to delete " + fileName + " now (all previous Rozu-Da settings will be lost)?";
  if (vcl::MessageDlg(question, vcl::TMsgDlgType::Confirmation, vcl::mbYesNo) == vcl::mrYes)
    DeleteFileA(fileName.c_str());
}

// Says which rules were not applied, which files stayed where they were or
// were gone before their turn, and which Recycle Bin folders were left out.
void ReportCleanUp(const TJunkReport& report) {
  const struct {
    const std::vector<std::string>& lines;
    const char* heading;
  } parts[] = {
      {report.SkippedRules, "Rozu-Da did not apply these rules:"},
      {report.StayedFiles,
       "These files could not be sent to the Recycle Bin and were left where they are:"},
      {report.GoneFiles, "These files were gone (removed by another program) before Rozu-Da "
                         "could send them to the Recycle Bin:"},
      {report.RecycleBinFolders,
       "These Recycle Bin folders were left as they are, with every file in them:"},
  };
  std::string text;
  for (const auto& part : parts) {
    if (part.lines.empty()) continue;
    if (!text.empty()) text += "\r\n\r\n";
    text += part.heading + display::SomeLines(part.lines);
  }
  if (!text.empty()) vcl::MessageDlg(text, vcl::TMsgDlgType::Warning, vcl::mbOK);
}

}  // namespace

std::string TMainForm::JunkFileName() {
  std::vector<char> exe(MAX_PATH);
  DWORD n;
  while ((n = GetModuleFileNameA(nullptr, exe.data(), static_cast<DWORD>(exe.size()))) >=
             exe.size() &&
         exe.size() < 32768)
    exe.resize(exe.size() * 2);
  std::string path(exe.data(), n);
  std::size_t slash = path.find_last_of('\\');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "tolm.jnk";
}

namespace {
// Loads the rule file, asks, and on Yes cleans up and saves the file.
void CleanUpAfterAsking(TJunkList& list, HWND owner, const std::string& question, bool help) {
  const std::string file = TMainForm::JunkFileName();
  if (!FileExists(file)) return;
  bool cleaned = false;
  TJunkReport report;
  try {
    list.LoadFromFile(file);
    if (help) {
      std::string due;
      if (!list.GetNextDue(due)) return;
    }
    unsigned buttons = help ? vcl::mbYesNo | vcl::mbHelp : unsigned{vcl::mbYesNo};
    if (vcl::MessageDlg(question, vcl::TMsgDlgType::Confirmation, buttons, 801) != vcl::mrYes)
      return;
    TWin32JunkFileSystem fs(owner);
    report = list.RunAll(fs);
    cleaned = true;
    list.SaveToFile(file);
  } catch (const EEngineError& e) {
    ReportLoadError(file, e.what());
  } catch (const std::bad_alloc&) {
    ReportLoadError(file, "Out of memory");
  }
  if (cleaned) ReportCleanUp(report);
}
}  // namespace

void TMainForm::RozuDaApplyNowMenuItemClick() {
  if (!FJunkList) return;
  CleanUpAfterAsking(*FJunkList, Handle(),
                     "Are you sure you want to delete all the files in your Rozu-Da list?", false);
}

void TMainForm::RozuDaScheduledCheck() {
  if (!FJunkList) return;
  CleanUpAfterAsking(
      *FJunkList, Handle(),
      "It is time for Rozu-Da to perform a scheduled purge of your unwanted files. Do you wish to "
      "do this now?",
      true);
}

void TMainForm::RozuDaSettingsMenuItemClick() {
  if (!FJunkList || !RozuDaDlg) return;
  const std::string file = JunkFileName();
  try {
    if (FileExists(file)) FJunkList->LoadFromFile(file);
    RozuDaDlg->FJunkList = FJunkList;
    RozuDaDlg->Schedule->SetItemIndex(FJunkList->Schedule);
    RozuDaDlg->FillListView();
    // Done and the close box alike: the schedule is taken and the file written.
    RozuDaDlg->ShowModal();
    FJunkList->Schedule = RozuDaDlg->ChosenSchedule();
    FJunkList->SaveToFile(file);
  } catch (const EEngineError& e) {
    ReportLoadError(file, e.what());
  } catch (const std::bad_alloc&) {
    ReportLoadError(file, "Out of memory");
  }
}
