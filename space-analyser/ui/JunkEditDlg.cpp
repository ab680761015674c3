/*
 * Builds the rule editor's controls in code and moves values between them and a TRozuDaem.
 * FillFrom loads a rule and sets whether the two number edits are enabled; CopyTo reads the
 * controls back. OK goes through OKBtnClick, which copies the controls into a scratch rule and has
 * TJunkList::RuleProblem judge it before setting the modal result, so a refused rule keeps the
 * dialog open. The combo box indexes double as TSizeMode and TAgeMode values, so the order of
 * their texts must stay in step with those enums.
 */
#include "space-analyser/ui/JunkEditDlg.h"

#include "platform/vcl/Dialogs.h"
#include "space-analyser/engine/JunkFileSystem.h"

TJunkEditDlg* JunkEditDlg = nullptr;

namespace {
vcl::TGroupBox* Group(vcl::TForm* form, const char* caption, int top, int height) {
  auto* g = new vcl::TGroupBox(form, form, caption);
  g->SetBounds(8, top, 280, height);
  return g;
}

vcl::TComboBox* Choice(vcl::TForm* form, vcl::TWinControl* parent, const char* name,
                       std::initializer_list<const char*> items) {
  // A drop-down list takes no typed text, so its index is an entry or -1 for none.
  auto* c = new vcl::TComboBox(form, parent, vcl::TComboStyle::DropDownList);
  c->SetName(name);
  for (const char* s : items) c->AddItem(s);
  c->SetBounds(12, 20, 160, 200);
  return c;
}

vcl::TSpinEdit* Spin(vcl::TForm* form, vcl::TWinControl* parent, const char* name, int value,
                     const char* unit) {
  auto* e = new vcl::TSpinEdit(form, parent);
  e->SetName(name);
  e->SetBounds(180, 20, 64, 21);
  e->SetRange(1, 100000);
  e->SetIncrement(1);
  e->SetIntValue(value);
  // Starts disabled because the first entry of the combo box beside it, "All files", needs no
  // number.
  e->SetEnabled(false);
  auto* l = new vcl::TLabel(form, parent, unit);
  l->SetBounds(180, 44, 90, 13);
  return e;
}
}  // namespace

TJunkEditDlg::TJunkEditDlg(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("JunkEditDlg");
  SetCaption("Rozu-Da Selection");
  SetBorderStyle(vcl::TBorderStyle::Dialog);
  SetPosition(vcl::TPosition::ScreenCenter);
  SetClientSize(296, 412);

  FolderGroup = Group(this, "Fo&lder", 8, 52);
  DirectoryEdit = new vcl::TDirectoryEdit(this, FolderGroup);
  DirectoryEdit->SetName("DirectoryEdit");
  DirectoryEdit->SetBounds(12, 20, 256, 21);
  DirectoryEdit->DialogText = "Choose the folder whose files the rule sends to the Recycle Bin";
  FileTypeGroup = Group(this, "File &Type", 68, 52);
  FileTypeEdit = new vcl::TEdit(this, FileTypeGroup);
  FileTypeEdit->SetName("FileTypeEdit");
  FileTypeEdit->SetBounds(12, 20, 256, 21);
  FileTypeEdit->SetText("*.*");

  SizeGroup = Group(this, "Si&ze", 128, 68);
  // The position of a text is the mode a rule keeps: 0 for all files, 1 for smaller, 2 for larger
  // or equal. Reordering the texts would change what the rules mean.
  SizeType = Choice(this, SizeGroup, "SizeType",
                    {"All files", "Files smaller than", "Files larger than or equal to"});
  SizeEdit = Spin(this, SizeGroup, "SizeEdit", 10, "(KBytes)");
  AgeGroup = Group(this, "&Age", 204, 68);
  AgeType =
      Choice(this, AgeGroup, "AgeType", {"All files", "Files not older than", "Files older than"});
  AgeEdit = Spin(this, AgeGroup, "AgeEdit", 7, "(Days)");

  AttributesGroup = Group(this, "Attributes", 280, 88);
  auto check = [this](const char* name, const char* caption, int top) {
    auto* c = new vcl::TCheckBox(this, AttributesGroup, caption);
    c->SetName(name);
    c->SetBounds(12, top, 250, 17);
    c->SetChecked(true);
    return c;
  };
  SystemCB = check("SystemCB", "Exclude &System Files", 20);
  HiddenCB = check("HiddenCB", "Exclude &Hidden Files", 42);
  ReadonlyCB = check("ReadonlyCB", "Exclude &Read Only Files", 64);

  OKBtn = new vcl::TButton(this, this, "OK");
  OKBtn->SetName("OKBtn");
  OKBtn->SetBounds(132, 378, 75, 25);
  OKBtn->SetDefault(true);
  // OK closes only a rule the clean-up can apply (OKBtnClick).
  OKBtn->OnClick = [this] { OKBtnClick(); };
  CancelBtn = new vcl::TButton(this, this, "Cancel");
  CancelBtn->SetName("CancelBtn");
  CancelBtn->SetBounds(213, 378, 75, 25);
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(vcl::mrCancel);

  SizeType->OnChange = [this] { SizeTypeChange(); };
  AgeType->OnChange = [this] { AgeTypeChange(); };
  OnCreate = [this] { FormCreate(); };
}

// Both number edits were created disabled, which already matches index 0, so nothing has to be
// enabled or disabled here.
void TJunkEditDlg::FormCreate() {
  SizeType->SetItemIndex(0);
  AgeType->SetItemIndex(0);
  char dir[MAX_PATH * 3] = {};
  DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
  // The call returns 0 on failure and the needed size when the buffer is too small; both leave the
  // edit empty instead of showing an unusable path.
  DirectoryEdit->SetText(n > 0 && n < sizeof dir ? dir : "");
}

void TJunkEditDlg::SizeTypeChange() { SizeEdit->SetEnabled(SizeType->ItemIndex() > 0); }

void TJunkEditDlg::AgeTypeChange() { AgeEdit->SetEnabled(AgeType->ItemIndex() > 0); }

void TJunkEditDlg::FillFrom(const TRozuDaem& rule) {
  DirectoryEdit->SetText(rule.Folder);
  FileTypeEdit->SetText(rule.Mask);
  // A mode beyond the last known one is shown as entry 0, "All files", since the combo box has no
  // entry for it.
  SizeType->SetItemIndex(rule.SizeMode <= smLargerOrEqual ? rule.SizeMode : 0);
  AgeType->SetItemIndex(rule.AgeMode <= amOlder ? rule.AgeMode : 0);
  SizeEdit->SetIntValue(rule.SizeKB);
  AgeEdit->SetIntValue(rule.Days);
  SystemCB->SetChecked(rule.ExclSystem);
  HiddenCB->SetChecked(rule.ExclHidden);
  ReadonlyCB->SetChecked(rule.ExclReadOnly);
  // Called directly, so the edits follow the new indexes without relying on SetItemIndex to raise
  // a change event.
  SizeTypeChange();
  AgeTypeChange();
}

void TJunkEditDlg::CopyTo(TRozuDaem& rule) const {
  rule.Folder = DirectoryEdit->Text();
  rule.Mask = FileTypeEdit->Text();
  int size = SizeType->ItemIndex(), age = AgeType->ItemIndex();
  // With nothing chosen the index is -1, which becomes 0, so the cast cannot yield a mode outside
  // the three entries.
  rule.SizeMode = static_cast<TSizeMode>(size >= 0 && size <= 2 ? size : 0);
  rule.AgeMode = static_cast<TAgeMode>(age >= 0 && age <= 2 ? age : 0);
  rule.SizeKB = SizeEdit->IntValue();
  rule.Days = AgeEdit->IntValue();
  rule.ExclSystem = SystemCB->Checked();
  rule.ExclHidden = HiddenCB->Checked();
  rule.ExclReadOnly = ReadonlyCB->Checked();
}

void TJunkEditDlg::OKBtnClick() {
  // The default is written into the edit and not just into the scratch rule, so the CopyTo made
  // after OK reads it too.
  if (FileTypeEdit->Text().empty()) FileTypeEdit->SetText("*.*");
  std::string dir = DirectoryEdit->Text();
  // A bare drive root loses its backslash: "C:\" becomes "C:". Longer paths stay as typed.
  if (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\') DirectoryEdit->SetText(dir.substr(0, 2));
  // A rule the clean-up would skip is not taken: it would delete nothing, or
  // (a relative folder) files of whatever folder is current.
  TRozuDaem rule;
  // The caller's own rule is untouched here; it changes only when the caller runs CopyTo itself.
  CopyTo(rule);
  TWin32JunkFileSystem fs;
  std::string problem = TJunkList::RuleProblem(rule, &fs);
  if (!problem.empty()) {
    // The words "file type" in RuleProblem's text decide which advice is shown and which edit gets
    // the focus. Rewording that text means changing this test as well.
    bool maskProblem = problem.find("file type") != std::string::npos;
    vcl::MessageDlg(
        "This rule cannot be used: " + problem + ".\r\n\r\n" +
            (maskProblem ? "Give a file name pattern such as *.tmp."
                         : "Choose an existing folder with its full path, such as C:\\Temp."),
        vcl::TMsgDlgType::Error, vcl::mbOK);
    if (maskProblem)
      FileTypeEdit->SetFocus();
    else
      ::SetFocus(DirectoryEdit->EditHandle());
    return;
  }
  SetModalResult(vcl::mrOk);
}
