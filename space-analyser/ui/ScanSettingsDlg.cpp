/*
 * Collects the choices for a scan and turns them into plain fields the caller reads after OK.
 * FormCreate sets the starting selections and the drive list once; ShowPageFor then decides for
 * each showing which settings page counts, and OKBtnClick follows that choice. OK checks the input
 * before storing anything, so a refused entry leaves the confirmed fields alone. Several combo
 * boxes are read by index, which ties the order of their entries to the enums they are cast to.
 */
#include "space-analyser/ui/ScanSettingsDlg.h"

#include <cmath>

#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/shell/SettingsStore.h"
#include "platform/vcl/Dialogs.h"

TScanSettingsDlg* ScanSettingsDlg = nullptr;

namespace {
const char* const kChooseView = "Choose the method used to analyse and list the contents";

vcl::TComboBox* ViewCombo(vcl::TForm* form, vcl::TWinControl* parent) {
  auto* c = new vcl::TComboBox(form, parent, vcl::TComboStyle::DropDownList);
  // Entries are added in view-number order, so an item index can be cast straight to TViewKind.
  for (int i = 0; i < ViewKindCount; ++i) c->AddItem(ViewKindText(i));
  c->SetBounds(12, 20, 289, 200);
  return c;
}

vcl::TLabel* Note(vcl::TForm* form, vcl::TWinControl* parent, const char* text, int top) {
  auto* l = new vcl::TLabel(form, parent, text);
  l->SetBounds(12, top, 289, 28);
  return l;
}
}  // namespace

TScanSettingsDlg::TScanSettingsDlg(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("ScanSettingsDlg");
  SetCaption("Scan Settings");
  SetBorderStyle(vcl::TBorderStyle::Dialog);
  SetPosition(vcl::TPosition::ScreenCenter);
  SetClientSize(353, 276);

  PageControl = new vcl::TPageControl(this, this);
  PageControl->SetBounds(8, 8, 337, 226);
  Settings = new vcl::TTabSheet(PageControl, "&Settings");
  // Both settings tabs carry the same caption because ShowPageFor leaves just one of them visible.
  VSettings = new vcl::TTabSheet(PageControl, "&Settings");
  Filter = new vcl::TTabSheet(PageControl, "&Filter");

  Folder = new vcl::TGroupBox(this, Settings, "Fo&lder");
  Folder->SetBounds(8, 8, 313, 84);
  DirectoryEdit = new vcl::TDirectoryEdit(this, Folder);
  DirectoryEdit->SetName("DirectoryEdit");
  DirectoryEdit->SetBounds(12, 20, 289, 21);
  DirectoryEdit->DialogText = "Choose the disk volume or folder you want to analyse";
  Note(this, Folder, "Choose the disk volume or folder you want to analyse", 50);
  View = new vcl::TGroupBox(this, Settings, "&View");
  View->SetBounds(8, 100, 313, 84);
  ViewList = ViewCombo(this, View);
  ViewList->SetName("ViewList");
  Note(this, View, kChooseView, 50);

  DriveView = new vcl::TListView(this, VSettings);
  DriveView->SetName("DriveView");
  DriveView->SetBounds(8, 8, 313, 92);
  DriveView->AddColumn("Drives", 80);
  DriveView->SetViewStyle(vcl::TViewStyle::List);
  DriveView->SetCheckboxes(true);
  GroupBox1 = new vcl::TGroupBox(this, VSettings, "&View");
  GroupBox1->SetBounds(8, 104, 313, 84);
  VViewList = ViewCombo(this, GroupBox1);
  VViewList->SetName("VViewList");
  Note(this, GroupBox1, kChooseView, 50);

  FileType = new vcl::TGroupBox(this, Filter, "File &Type");
  FileType->SetBounds(8, 8, 313, 84);
  FileTypeEdit = new vcl::TEdit(this, FileType);
  FileTypeEdit->SetName("FileTypeEdit");
  FileTypeEdit->SetBounds(12, 20, 289, 21);
  FileTypeEdit->SetText("*.*");
  Note(this, FileType, "Limit the scan to files which match this specification, eg *.txt", 50);
  Size = new vcl::TGroupBox(this, Filter, "Si&ze");
  Size->SetBounds(8, 100, 313, 84);
  SizeType = new vcl::TComboBox(this, Size, vcl::TComboStyle::DropDownList);
  SizeType->SetName("SizeType");
  for (const char* s : {"All files", "Files smaller than", "Files larger than or equal to"})
    SizeType->AddItem(s);
  SizeType->SetBounds(12, 20, 170, 200);
  SizeType->OnChange = [this] { SizeTypeChange(); };
  SizeEdit = new vcl::TFloatSpinEdit(this, Size);
  SizeEdit->SetName("SizeEdit");
  SizeEdit->SetBounds(190, 20, 70, 21);
  SizeEdit->SetRange(1.0, 100000.0);
  SizeEdit->SetIncrement(1.0);
  SizeEdit->SetValue(10.0);
  SizeEdit->SetEnabled(false);
  auto* kb = new vcl::TLabel(this, Size, "(KBytes)");
  kb->SetBounds(266, 24, 44, 13);
  Note(this, Size, "Limit the scan to files which match this size criteria", 50);

  OKBtn = new vcl::TButton(this, this, "OK");
  OKBtn->SetBounds(190, 243, 75, 25);
  OKBtn->SetDefault(true);
  // OKBtnClick closes the dialog itself, once the boxes hold a scan it can start.
  OKBtn->OnClick = [this] { OKBtnClick(); };
  CancelBtn = new vcl::TButton(this, this, "Cancel");
  CancelBtn->SetBounds(270, 243, 75, 25);
  CancelBtn->SetCancel(true);
  // Cancel closes through its modal result alone and never reaches OKBtnClick, so the confirmed
  // fields keep their values.
  CancelBtn->SetModalResult(vcl::mrCancel);

  FormStorage = new vcl::TFormStorage(this, vcl::TFormStorage::DefaultIniFileName(), "ScanWindow");
  FormStorage->SetStoreSize(false);
  FormStorage->AddProperty("DirectoryEdit.Text", [this] { return DirectoryEdit->Text(); },
                           [this](const std::string& v) { DirectoryEdit->SetText(v); });
  FormStorage->AddProperty("FileTypeEdit.Text", [this] { return FileTypeEdit->Text(); },
                           [this](const std::string& v) { FileTypeEdit->SetText(v); });
  FormStorage->AddProperty("SizeEdit.Value", [this] { return vcl::TFloatSpinEdit::Format(SizeEdit->Value()); },
                           [this](const std::string& v) {
                             double d;
                             // Stored text that does not parse is dropped, and the box keeps the
                             // value it had.
                             if (vcl::TFloatSpinEdit::Parse(v, d)) SizeEdit->SetValue(d);
                           });
  OnCreate = [this] { FormCreate(); };
}

void TScanSettingsDlg::FormCreate() {
  // The lists get a valid selection first; the stored size rule replaces it only if it is in
  // range.
  ViewList->SetItemIndex(0);
  VViewList->SetItemIndex(0);
  SizeType->SetItemIndex(0);
  // A stored rule outside the list's range is not used.
  int stored = ReadStoreInteger("ScanWindow", "SizeType", 0);
  if (stored >= 0 && stored <= 2) SizeType->SetItemIndex(stored);
  // Brings the enabled state of the size box in line with the rule just restored.
  SizeTypeChange();
  FillDriveView(GetLogicalDrives());
}

void TScanSettingsDlg::FillDriveView(std::uint32_t mask) {
  DriveView->Clear();
  for (int bit = 0; bit < 26; ++bit) {
    if (!(mask & (1u << bit))) continue;
    std::string name = {static_cast<char>('a' + bit), ':', '\\'};
    // The bit number travels as the row's data, so OKBtnClick can rebuild the mask without reading
    // the drive name.
    int row = DriveView->AddItem(name, -1, reinterpret_cast<void*>(static_cast<intptr_t>(bit)));
    DriveView->SetChecked(row, false);
  }
}

void TScanSettingsDlg::SizeTypeChange() { SizeEdit->SetEnabled(SizeType->ItemIndex() > 0); }

// Call this before showing the dialog: OKBtnClick uses MultiDrive to decide which page to read.
// The wanted tab is shown before the other is hidden, so one settings tab is visible throughout.
void TScanSettingsDlg::ShowPageFor(bool multiDrive) {
  MultiDrive = multiDrive;
  (multiDrive ? VSettings : Settings)->SetTabVisible(true);
  (multiDrive ? Settings : VSettings)->SetTabVisible(false);
  PageControl->SetActivePage(multiDrive ? VSettings : Settings);
}

// Only the list's selection moves; ViewKind follows when OK is pressed.
void TScanSettingsDlg::SetViewIndex(bool multiDrive, int view) {
  if (view < 0 || view >= ViewKindCount) return;
  (multiDrive ? VViewList : ViewList)->SetItemIndex(view);
}

std::string ScanFolderRefusal(const std::string& folder) {
  if (TScanDisk::IsValidRootPath(folder)) return {};
  // An empty folder gets its own sentence, as the general text would quote nothing.
  if (folder.empty()) return "Choose the disk volume or folder you want to analyse.";
  return "\"" + folder + "\" is not a full folder path.\r\n"
         "Give the disk volume or folder with its drive, such as c:\\ or c:\\data.";
}

std::string FileMaskRefusal(const std::string& mask) {
  if (TScanDisk::IsValidFileMask(mask)) return {};
  return "\"" + mask + "\" is not a file type.\r\n"
         "Give a file-name pattern without \\, / or :, such as *.* or *.doc.";
}

// An empty text means the input was accepted. The focus moves after the message is dismissed, so
// the user lands in the box to correct.
bool TScanSettingsDlg::Refuse(const std::string& text, vcl::TWinControl* box) {
  if (text.empty()) return false;
  vcl::MessageDlg(text, vcl::TMsgDlgType::Error, vcl::mbOK);
  box->SetFocus();
  return true;
}

void TScanSettingsDlg::OKBtnClick() {
  // Input no scan can start from keeps the dialog open with the boxes as typed.
  std::string mask = FileTypeEdit->Text();
  // The folder is checked only when the folder page is in use; the drives page does not use it.
  if (!MultiDrive && Refuse(ScanFolderRefusal(DirectoryEdit->Text()), DirectoryEdit)) return;
  // An empty mask is let through here because it is replaced by "*.*" further down.
  if (!mask.empty() && Refuse(FileMaskRefusal(mask), FileTypeEdit)) return;
  int sizeIndex = SizeType->ItemIndex();
  // A combo box without a selection reports -1, which becomes 0, the "All files" entry.
  if (sizeIndex < 0 || sizeIndex > 2) sizeIndex = 0;
  WriteStoreInteger("ScanWindow", "SizeType", sizeIndex);
  if (FileTypeEdit->Text().empty()) FileTypeEdit->SetText("*.*");
  std::string dir = DirectoryEdit->Text();
  // A bare drive root loses its backslash: "c:\" becomes "c:", while "c:\data" is longer than
  // three characters and stays.
  if (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\') DirectoryEdit->SetText(dir.substr(0, 2));
  // Entries 0, 1 and 2 of the size list must keep the order of TSizeMode for this cast to hold.
  SizeMode = static_cast<TSizeMode>(sizeIndex);
  if (MultiDrive) {
    int v = VViewList->ItemIndex();
    if (v >= 0 && v < ViewKindCount) ViewKind = static_cast<TViewKind>(v);
    // Rebuilt from zero so drives ticked at an earlier showing do not linger. With c: and d:
    // ticked the result is 4 | 8 = 12.
    Drives = 0;
    for (int row = 0; row < DriveView->Count(); ++row)
      if (DriveView->Checked(row))
        Drives |= 1u << static_cast<unsigned>(reinterpret_cast<intptr_t>(DriveView->Data(row)));
  } else {
    int v = ViewList->ItemIndex();
    // An index outside the list keeps the view confirmed last time. Drives is left unchanged on
    // this branch.
    if (v >= 0 && v < ViewKindCount) ViewKind = static_cast<TViewKind>(v);
  }
  // Set last, when all the fields the caller will read are in place.
  SetModalResult(vcl::mrOk);
}
