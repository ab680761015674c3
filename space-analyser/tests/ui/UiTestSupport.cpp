#include "space-analyser/tests/ui/UiTestSupport.h"

#include "platform/vcl/Registry.h"
#include "platform/win32/ExactPath.h"
#include "platform/win32/testing/WineTest.h"

namespace uitest {

vcl::TApplication& App() {
  static vcl::TApplication* app = [] {
    auto* a = new vcl::TApplication;
    a->SetTitle("Cindertallow");
    return a;
  }();
  return *app;
}

void ForgetState() {
  vcl::TRegistry reg;
  reg.DeleteKey("tolm.ini");
  char windir[MAX_PATH];
  GetWindowsDirectoryA(windir, MAX_PATH);
  for (const std::string& ini : {vcl::TFormStorage::DefaultIniFileName(), std::string("RozudaPosition")})
    DeleteFileA((std::string(windir) + "\\" + ini).c_str());
  DeleteFileA(TMainForm::JunkFileName().c_str());
}

void StartProgram(const std::vector<std::string>& params) {
  App();
  MainForm = new TMainForm(nullptr);
  MainForm->DoCreate();
  MainForm->Params = params;
  AboutDlg = new TAboutDlg(nullptr);
  ScanSettingsDlg = new TScanSettingsDlg(nullptr);
  ScanSettingsDlg->DoCreate();
  PropertiesFrm = new TPropertiesFrm(nullptr);
  ScanPropsDlg = new TScanPropsDlg(nullptr);
  RozuDaDlg = new TRozuDaDlg(nullptr);
  RozuDaDlg->DoCreate();
  JunkEditDlg = new TJunkEditDlg(nullptr);
  JunkEditDlg->DoCreate();
  MainForm->Show();
  wintest::PumpFor(50);
}

void EndProgram() {
  if (MainForm) {
    MainForm->Close();
    wintest::PumpFor(20);
    delete MainForm;
  }
  delete JunkEditDlg;
  delete RozuDaDlg;
  delete ScanSettingsDlg;
  delete AboutDlg;
  delete PropertiesFrm;
  delete ScanPropsDlg;
  MainForm = nullptr;
  ScanSettingsDlg = nullptr;
  AboutDlg = nullptr;
  PropertiesFrm = nullptr;
  ScanPropsDlg = nullptr;
  RozuDaDlg = nullptr;
  JunkEditDlg = nullptr;
  StopRequested = false;
}

bool WaitForStatus(const std::vector<std::string>& texts, DWORD ms) {
  return wintest::PumpUntil(
      [&] {
        std::string s = MainForm->Status();
        for (const auto& t : texts)
          if (s == t) return !MainForm->Busy();
        return false;
      },
      ms);
}

void ChooseMenu(vcl::TMenuItem* item) {
  SendMessageA(MainForm->Handle(), WM_COMMAND, item->Command(), 0);
}

void PressCtrlKey(HWND target, WORD key) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  PostMessageA(target, WM_KEYDOWN, key, 1);
  App().ProcessMessages();
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

void PickComboItem(vcl::TComboBox* combo, int index) {
  combo->SetItemIndex(index);
  HWND parent = GetParent(combo->Handle());
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(combo->ControlId(), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
}

std::vector<std::string> TreeChildTexts(vcl::TTreeView* tree, vcl::TTreeNode parent) {
  std::vector<std::string> v;
  for (vcl::TTreeNode n = tree->FirstChild(parent); n; n = tree->NextSibling(n))
    v.push_back(tree->NodeText(n));
  return v;
}

std::string HostFolder(const char* variable) { return wintest::HostFolder(variable); }

bool Exists(const std::string& p) { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ExistsExactly(const std::string& p) {
  WIN32_FIND_DATAA fd;
  return win32::FindExactEntry(p, &fd, win32::RootLength(p));
}

std::string TrashFolder() { return HostFolder("XDG_DATA_HOME") + "\\Trash\\files"; }

std::set<std::string> TrashFiles() {
  std::set<std::string> names;
  std::wstring pattern;
  std::string t = TrashFolder() + "\\*";
  int n = MultiByteToWideChar(CP_UTF8, 0, t.c_str(), -1, nullptr, 0);
  pattern.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, t.c_str(), -1, &pattern[0], n);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!wcscmp(fd.cFileName, L".") || !wcscmp(fd.cFileName, L"..")) continue;
    char buf[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, fd.cFileName, -1, buf, sizeof buf, nullptr, nullptr);
    names.insert(buf);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

// From the host side: names such as "a.txt." are removed themselves. The
// trash need not be there yet.
void ClearTrash() {
  wintest::UnixShell(HostFolder("XDG_DATA_HOME"), "rm -rf Trash/files/* Trash/info/*");
}

std::vector<std::string> ListColumn(vcl::TListView* list, int col) {
  std::vector<std::string> v;
  for (int i = 0; i < list->Count(); ++i) v.push_back(list->ItemText(i, col));
  return v;
}

}  // namespace uitest
