#pragma once
// The Properties box of one view node (a file, a folder or drive, or a
// group): picture, name, type, location, size, dates and attributes. Filled
// from Item at every showing; it only reads the node and its disk node.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "space-analyser/engine/DisplayItem.h"
#include "space-analyser/ui/PropertyBoxLayout.h"

class TPropertiesFrm : public vcl::TForm {
 public:
  explicit TPropertiesFrm(vcl::TComponent* owner);

  TPropertyBoxLayout Layout;
  vcl::TPageControl* PageControl;
  vcl::TImage* FileImage;
  vcl::TEdit *NameText, *TypeText, *LocationText, *SizeText, *CreatedText, *ModifiedText,
      *AccessedText;
  vcl::TCheckBox *RCBox, *HCBox, *ACBox, *SCBox;
  vcl::TButton* OKBtn;

  // The node to show; borrowed, set by the main window before each showing.
  TDisplayItem* Item = nullptr;

  void FormShow();
  // Releases the picture (the file's icon) when the box closes.
  void FormClose(vcl::TCloseAction& action);

 private:
  void ShowFileIcon(const std::string& path);
};

extern TPropertiesFrm* PropertiesFrm;

// "1.50KB, (1,536 bytes)": bytes / 1024 with two decimals and the byte
// count, both with the user's separators.
std::string PropertySizeText(std::int64_t bytes);
// The folder part of a path: up to and including its last \ or :.
std::string FolderOfPath(const std::string& path);
