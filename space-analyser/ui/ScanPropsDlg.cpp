/*
 * Presents one scan's settings and totals, converted to text on each showing. The constructor sets
 * the parts that stay fixed, namely caption, name and picture, and FormShow fills the rest from
 * FScanDisk. Sizes are worded by the helper shared with the Properties box.
 */
#include "space-analyser/ui/ScanPropsDlg.h"

#include "space-analyser/engine/DateTimeText.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/ui/PropertiesFrm.h"

TScanPropsDlg* ScanPropsDlg = nullptr;

// SizeLimit is in bytes and shown in KB: mask "*.txt", smSmaller and 10,240 bytes give 10, hence
// "All *.txt files less than 10KB". An empty mask counts as "*.*", and any other size mode adds no
// size text.
std::string ScanTypeText(const TScanDisk& scan) {
  std::string text = scan.FileMask.empty() || scan.FileMask == "*.*" ? std::string("All files")
                                                                    : "All " + scan.FileMask + " files";
  double kb = static_cast<double>(scan.SizeLimit) / 1024.0;
  if (scan.SizeMode == smSmaller) text += " less than " + FormatThousands(kb) + "KB";
  if (scan.SizeMode == smLargerOrEqual) text += " greater than or equal to " + FormatThousands(kb) + "KB";
  return text;
}

TScanPropsDlg::TScanPropsDlg(vcl::TComponent* owner) : vcl::TForm(owner), Layout(this, 358, 343) {
  SetName("ScanPropsDlg");
  SetCaption("Scan Properties");
  PageControl = Layout.PageControl;
  FileImage = Layout.FileImage;
  NameText = Layout.NameText;
  OKBtn = Layout.OKBtn;
  NameText->SetText("Cindertallow Scan");
  // A saved scan's picture: the program's icon, as the shell shows the file.
  FileImage->LoadIconResource(1, 32);
  Layout.Line(70);
  TypeText = Layout.Row("Type:", 82);
  LocationText = Layout.Row("Location:", 104);
  SizeText = Layout.Row("Bytes:", 126);
  Layout.Line(152);
  CreatedText = Layout.Row("Created:", 164);
  Layout.Line(190);
  FilesText = Layout.Row("Files:", 202);
  FoldersText = Layout.Row("Folders:", 224);
  OnShow = [this] { FormShow(); };
}

void TScanPropsDlg::FormShow() {
  SetActiveControl(OKBtn);
  // A default scan stands in for a null pointer, so every field is still rewritten and nothing of
  // an earlier scan remains. It is static and const, shared by all showings.
  static const TScanDisk empty;
  const TScanDisk& s = FScanDisk ? *FScanDisk : empty;
  TypeText->SetText(ScanTypeText(s));
  LocationText->SetText(s.RootCaption());
  CreatedText->SetText(FormatDateTime("dddddd tt", s.ScanTime));
  SizeText->SetText(PropertySizeText(s.TotalBytes));
  FilesText->SetText(FormatThousands(static_cast<double>(s.FileCount)));
  FoldersText->SetText(FormatThousands(static_cast<double>(s.FolderCount)));
}
