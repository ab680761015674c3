#pragma once
// The Scan Properties box: the settings and totals of the current scan
// (file mask and size rule in words, root, bytes, scan time, file and
// folder counts). Filled from FScanDisk at every showing; it only reads.
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/ui/PropertyBoxLayout.h"

class TScanPropsDlg : public vcl::TForm {
 public:
  explicit TScanPropsDlg(vcl::TComponent* owner);

  TPropertyBoxLayout Layout;
  vcl::TPageControl* PageControl;
  vcl::TImage* FileImage;
  vcl::TEdit *NameText, *TypeText, *LocationText, *SizeText, *CreatedText, *FilesText, *FoldersText;
  vcl::TButton* OKBtn;

  // The scan to show; borrowed, set by the main window before each showing.
  TScanDisk* FScanDisk = nullptr;

  void FormShow();
};

extern TScanPropsDlg* ScanPropsDlg;

// "All *.txt files less than 10KB": the file mask and size rule in words.
std::string ScanTypeText(const TScanDisk& scan);
