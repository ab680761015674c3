#pragma once
// Stand-ins for the RX Library pieces: a real-number spin edit (edit box
// with an up-down control; own parsing, stepping and clamping) and its
// whole-number form, a folder
// edit (edit box with a browse button opening the system's folder
// picker), and TFormStorage, which keeps a form's placement and chosen
// properties in a section of an ini file.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

class TEdit;
class TButton;
class TForm;

class TFloatSpinEdit : public TWinControl {
 public:
  TFloatSpinEdit(TComponent* owner, TWinControl* parent);
  // The value shown, read from the text and kept within the range; text
  // that is no number reads as the last valid value.
  double Value() const;
  void SetValue(double v);
  // The text a value is shown with (Format; whole-number edits: no decimals).
  virtual std::string ValueText(double v) const { return Format(v); }
  void SetRange(double min, double max);
  void SetIncrement(double inc) { increment_ = inc; }
  void SetEnabled(bool e) override;
  HWND EditHandle() const;
  HWND UpDownHandle() const { return updown_; }
  // Text of a value: "10.0", "1.5", "2.25" (point as the separator).
  static std::string Format(double v);
  // Parses "1.5" or "1,5"; false when it is not a number.
  static bool Parse(const std::string& s, double& v);

 protected:
  bool HandleNotify(NMHDR* hdr, LRESULT& result) override;
  void BoundsChanged() override;

 private:
  TEdit* edit_;
  HWND updown_ = nullptr;
  double min_ = 0, max_ = 0, increment_ = 1;
  mutable double last_ = 0;
};

// A spin edit of whole numbers: values are rounded to the nearest whole
// number and shown without decimals.
class TSpinEdit : public TFloatSpinEdit {
 public:
  TSpinEdit(TComponent* owner, TWinControl* parent) : TFloatSpinEdit(owner, parent) {}
  int IntValue() const;
  void SetIntValue(long long v);
  std::string ValueText(double v) const override;
};

class TDirectoryEdit : public TWinControl {
 public:
  TDirectoryEdit(TComponent* owner, TWinControl* parent);
  std::string Text() const;
  void SetText(const std::string& t);
  HWND EditHandle() const;
  HWND ButtonHandle() const;
  // Opens the folder picker; true when the user chose a folder.
  bool Browse();
  std::string DialogText = "Select a folder";

 protected:
  void BoundsChanged() override;

 private:
  TEdit* edit_;
  TButton* button_;
};

// Keeps the form's window state, position and size, the name of its
// active control and the listed properties in [Section] of the ini file;
// restores them before every showing, saves them when the form closes.
// Keys: State, Left, Top, Width, Height, ActiveControl, then each
// property's own name.
class TFormStorage : public TComponent {
 public:
  TFormStorage(TForm* form, const std::string& iniFile, const std::string& section);
  // A stored property: its key and how to read and write it as text.
  void AddProperty(const std::string& key, std::function<std::string()> get,
                   std::function<void(const std::string&)> set);
  // Position only (fixed-size dialogs keep their size).
  void SetStoreSize(bool s) { storeSize_ = s; }
  void Save();
  void Restore();
  const std::string& IniFileName() const { return iniFile_; }

  // The program file's name with its extension replaced by ".INI" (no
  // folder: the file lies in the Windows folder).
  static std::string DefaultIniFileName();

 private:
  struct Prop {
    std::string key;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
  };
  TForm* form_;
  std::string iniFile_, section_;
  std::vector<Prop> props_;
  bool storeSize_ = true;
};

}  // namespace vcl
