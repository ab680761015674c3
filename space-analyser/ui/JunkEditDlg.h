#pragma once
// "Rozu-Da Selection": edits one clean-up rule (folder, file type, size,
// age and attribute conditions). The rule list dialog fills it from a rule
// before each showing and copies it back on OK. OK refuses a rule the
// clean-up could not apply (an empty, relative or missing folder, a file
// type holding \ / or :), saying why. One instance lives for the whole run.
#include "platform/vcl/Forms.h"
#include "platform/vcl/RxCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "space-analyser/engine/JunkList.h"

class TJunkEditDlg : public vcl::TForm {
 public:
  explicit TJunkEditDlg(vcl::TComponent* owner);

  vcl::TGroupBox *FolderGroup, *FileTypeGroup, *SizeGroup, *AgeGroup, *AttributesGroup;
  vcl::TDirectoryEdit* DirectoryEdit;
  vcl::TEdit* FileTypeEdit;
  vcl::TComboBox* SizeType;
  vcl::TSpinEdit* SizeEdit;
  vcl::TComboBox* AgeType;
  vcl::TSpinEdit* AgeEdit;
  vcl::TCheckBox *SystemCB, *HiddenCB, *ReadonlyCB;
  vcl::TButton *OKBtn, *CancelBtn;

  void FormCreate();
  void SizeTypeChange();
  void AgeTypeChange();
  void OKBtnClick();

  // Every field from the rule, each value edit enabled when its choice is not 0.
  void FillFrom(const TRozuDaem& rule);
  // Every field into the rule (the edits' numbers whatever the choices say).
  void CopyTo(TRozuDaem& rule) const;
};

extern TJunkEditDlg* JunkEditDlg;
