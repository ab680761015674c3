#pragma once
// Shared set-up of the window tests: the application object, fresh forms
// per test (a restart is closing and creating them again), key presses and
// menu commands sent the way the user's would arrive.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "space-analyser/ui/AboutDlg.h"
#include "space-analyser/ui/JunkEditDlg.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/PropertiesFrm.h"
#include "space-analyser/ui/RozuDaDlg.h"
#include "space-analyser/ui/ScanPropsDlg.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

namespace uitest {

vcl::TApplication& App();

// Stores wiped (registry store and ini file): the next start is a first start.
void ForgetState();

// Creates the main window and the dialogs (as the program block does),
// with `params` as the command line, and shows the window.
void StartProgram(const std::vector<std::string>& params = {});
// Stores wiped (registry store, ini files, rule file): a first start.
void ForgetState();
// Closes the main window (storing its state) and deletes both forms.
void EndProgram();
// Pumps until the status bar shows one of the final texts.
bool WaitForStatus(const std::vector<std::string>& texts, DWORD ms = 20000);
// A menu entry chosen with the mouse (through the window's WM_COMMAND).
void ChooseMenu(vcl::TMenuItem* item);
// A key pressed with Ctrl held, through the message loop.
void PressCtrlKey(HWND target, WORD key);
// The user picking entry `index` in a combo box.
void PickComboItem(vcl::TComboBox* combo, int index);

// The host folder named by an environment variable (XDG_DATA_HOME), as a
// "\\?\unix" path; empty when it is not set.
std::string HostFolder(const char* variable);
bool Exists(const std::string& path);
// Whether the entry `path` names is there spelt exactly so (every name below
// the drive): "S:\\d\\a." is not "a", nor "notes" "NOTES".
bool ExistsExactly(const std::string& path);

// The run's Recycle Bin (the host trash of the test HOME): the names in it
// (UTF-8), and emptying it (its folders stay: Wine keeps using those it found).
std::string TrashFolder();
std::set<std::string> TrashFiles();
void ClearTrash();

// Texts of the tree's top-level node's children and of the list's rows.
std::vector<std::string> TreeChildTexts(vcl::TTreeView* tree, vcl::TTreeNode parent);
std::vector<std::string> ListColumn(vcl::TListView* list, int col);

}  // namespace uitest
