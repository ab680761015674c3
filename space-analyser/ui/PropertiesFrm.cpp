#include "space-analyser/ui/PropertiesFrm.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "platform/win32/ExactPath.h"
#include "space-analyser/engine/DateTimeText.h"
#include "space-analyser/engine/FormatSettings.h"

TPropertiesFrm* PropertiesFrm = nullptr;

std::string PropertySizeText(std::int64_t bytes) {
  return FormatNumber(static_cast<double>(bytes) / 1024.0, 2) + "KB, (" +
         FormatThousands(static_cast<double>(bytes)) + " bytes)";
}

std::string FolderOfPath(const std::string& path) {
  size_t sep = path.find_last_of("\\:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

TPropertiesFrm::TPropertiesFrm(vcl::TComponent* owner) : vcl::TForm(owner), Layout(this, 358, 395) {
  SetName("PropertiesFrm");
  PageControl = Layout.PageControl;
  FileImage = Layout.FileImage;
  NameText = Layout.NameText;
  OKBtn = Layout.OKBtn;
  Layout.Line(70);
  TypeText = Layout.Row("Type:", 82);
  LocationText = Layout.Row("Location:", 104);
  SizeText = Layout.Row("Size:", 126);
  Layout.Line(152);
  CreatedText = Layout.Row("Created:", 164);
  ModifiedText = Layout.Row("Modified", 186);
  AccessedText = Layout.Row("Accessed", 208);
  Layout.Line(234);
  Layout.Label("Attributes:", 248);
  auto box = [this](const char* caption, int left, int top) {
    auto* b = new vcl::TCheckBox(this, Layout.General, caption);
    b->SetBounds(left, top, 100, 17);
    b->SetEnabled(false);
    return b;
  };
  RCBox = box("Read-Only", TPropertyBoxLayout::kTextLeft, 246);
  HCBox = box("Hidden", TPropertyBoxLayout::kTextLeft + 112, 246);
  ACBox = box("Archive", TPropertyBoxLayout::kTextLeft, 268);
  SCBox = box("System", TPropertyBoxLayout::kTextLeft + 112, 268);
  OnShow = [this] { FormShow(); };
  OnClose = [this](vcl::TCloseAction& a) { FormClose(a); };
}

void TPropertiesFrm::ShowFileIcon(const std::string& listed) {
  // The icon of the file itself: where the plain path would name a
  // namesake, the "\\?\" form (the default image when the shell cannot
  // read that).
  const std::string path =
      win32::PlainPathAltersNames(listed) ? win32::ExtendedPath(listed) : listed;
  // The shell writes the icon's file name back into the buffer: it gets a
  // copy, and only a path that fits its fixed size.
  wchar_t buf[MAX_PATH];
  int n = path.empty() ? 0
                       : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                             static_cast<int>(path.size()), nullptr, 0);
  HICON icon = nullptr;
  if (n > 0 && n < MAX_PATH) {
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), buf, MAX_PATH);
    buf[n] = L'\0';
    WORD index = 0;
    icon = ExtractAssociatedIconW(GetModuleHandleA(nullptr), buf, &index);
  }
  if (icon)
    FileImage->SetIcon(icon);
  else
    FileImage->LoadBitmapResource("File");
}

void TPropertiesFrm::FormShow() {
  SetActiveControl(OKBtn);
  TDisplayItem* item = Item;
  for (vcl::TEdit* e : {NameText, TypeText, LocationText, SizeText, CreatedText, ModifiedText, AccessedText})
    e->SetText("");
  for (vcl::TCheckBox* b : {RCBox, HCBox, ACBox, SCBox}) b->SetChecked(false);
  FileImage->Clear();
  if (!item) return;
  SetCaption(item->Name + " Properties");
  NameText->SetText(item->Name);
  TypeText->SetText(item->TypeText());
  SizeText->SetText(PropertySizeText(item->Size));
  const TDiskItem* d = item->DiskItem;
  if (item->Kind == ikCollection || !d) {
    FileImage->LoadBitmapResource("Item");
    return;
  }
  if (item->Kind == ikFile) {
    ShowFileIcon(d->Path);
    ModifiedText->SetText(FormatDateTime("dddddd tt", FileTimeToDateTime(d->LastWriteTime)));
    AccessedText->SetText(FormatDateTime("dddddd", FileTimeToDateTime(d->LastAccessTime)));
  } else {
    FileImage->LoadBitmapResource("Folder");
  }
  LocationText->SetText(FolderOfPath(d->Path));
  CreatedText->SetText(FormatDateTime("dddddd tt", FileTimeToDateTime(d->CreationTime)));
  RCBox->SetChecked(d->Attr & 1);
  HCBox->SetChecked(d->Attr & 2);
  SCBox->SetChecked(d->Attr & 4);
  ACBox->SetChecked(d->Attr & 32);
}

void TPropertiesFrm::FormClose(vcl::TCloseAction&) { FileImage->Clear(); }
