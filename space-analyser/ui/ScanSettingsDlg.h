#pragma once
// The scan settings dialog: what to scan (a folder, or a set of drives on
// the second settings page), the view to build, the file-name pattern and
// the size rule. The main window picks the settings page before showing it
// and reads the confirmed fields afterwards. One instance lives for the
// whole run; folder, file type and size are kept in the ini file, the size
// rule in the registry store.
#include <cstdint>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RxCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "space-analyser/engine/EngineTypes.h"

class TScanSettingsDlg : public vcl::TForm {
 public:
  explicit TScanSettingsDlg(vcl::TComponent* owner);

  vcl::TButton* OKBtn;
  vcl::TButton* CancelBtn;
  vcl::TPageControl* PageControl;
  vcl::TTabSheet* Settings;
  vcl::TTabSheet* VSettings;
  vcl::TTabSheet* Filter;
  vcl::TGroupBox* Folder;
  vcl::TDirectoryEdit* DirectoryEdit;
  vcl::TGroupBox* View;
  vcl::TComboBox* ViewList;
  vcl::TListView* DriveView;
  vcl::TGroupBox* GroupBox1;
  vcl::TComboBox* VViewList;
  vcl::TGroupBox* FileType;
  vcl::TEdit* FileTypeEdit;
  vcl::TGroupBox* Size;
  vcl::TComboBox* SizeType;
  vcl::TFloatSpinEdit* SizeEdit;
  vcl::TFormStorage* FormStorage;

  // Confirmed values (changed on OK only).
  TSizeMode SizeMode = smAll;
  TViewKind ViewKind = vkFoldersByTotal;
  std::uint32_t Drives = 0;  // bit 0 = a:
  bool MultiDrive = false;   // set by the main window before each showing

  void FormCreate();
  void SizeTypeChange();
  // Confirms the boxes and closes with the OK result; a folder (folder
  // page) or file type no scan can start from is refused in a message box.
  void OKBtnClick();
  // Lists the drives of a logical-drive mask (bit 0 = a:), unchecked.
  void FillDriveView(std::uint32_t mask);
  // Makes the folder page (false) or the drives page (true) the one in use.
  void ShowPageFor(bool multiDrive);
  // Sets the view list of the page in use; a value outside 0..4 is ignored.
  void SetViewIndex(bool multiDrive, int view);

 private:
  // Shows `text` (when not empty) and puts the focus on `box`; true when shown.
  bool Refuse(const std::string& text, vcl::TWinControl* box);
};

// Why a scan cannot start from `folder` (not a full path: empty, relative
// or drive-relative), or "" when it can.
std::string ScanFolderRefusal(const std::string& folder);
// Why `mask` is no file-name pattern (empty, or holding \, / or :), or "".
std::string FileMaskRefusal(const std::string& mask);

extern TScanSettingsDlg* ScanSettingsDlg;
