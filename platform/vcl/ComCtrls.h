#pragma once
// Common controls: TToolBar with TToolButton items and embedded controls,
// TStatusBar, TTreeView, TListView (report or list style, columns, rows
// with data, check boxes), and TPageControl with TTabSheet pages that can
// be hidden. Texts are copies held by the controls (no text callbacks), so
// what they show never refers to data that may be released.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

class TImageList;
class TToolBar;

enum class TToolButtonStyle { Button, Check, Separator };

class TToolButton : public TComponent {
 public:
  TToolButton(TToolBar* bar, TToolButtonStyle style, int image, const std::string& hint);
  int Command() const { return command_; }
  TToolButtonStyle Style() const { return style_; }
  bool Down() const;
  void SetDown(bool d);
  bool Enabled() const;
  void SetEnabled(bool e);
  const std::string& Hint() const { return hint_; }
  int ImageIndex() const { return image_; }
  void Click() {
    if (OnClick) OnClick();
  }
  TNotifyEvent OnClick;

 private:
  friend class TToolBar;
  TToolBar* bar_;
  TToolButtonStyle style_;
  int image_;
  std::string hint_;
  int command_;
  bool grouped_ = false;
};

class TToolBar : public TWinControl {
 public:
  TToolBar(TComponent* owner, TWinControl* parent);
  void SetImages(TImageList* il);
  // Adds a button at the end. A grouped check button belongs to the group
  // of the grouped check buttons next to it: at most one of them is down.
  TToolButton* AddButton(int image, const std::string& hint, TToolButtonStyle style =
                         TToolButtonStyle::Button, bool grouped = false);
  TToolButton* AddSeparator();
  // A separator `width` wide holding `control` (a child of the toolbar).
  void AddControl(TWinControl* control, int width);
  const std::vector<TToolButton*>& Buttons() const { return buttons_; }
  TToolButton* ButtonByCommand(int cmd) const;
  // Disables the buttons' input and the embedded controls as well.
  void SetEnabled(bool e) override;
  // Height of one row of buttons.
  int ButtonHeight() const;

 protected:
  bool HandleCommandId(WORD code, WORD id) override;
  bool HandleNotify(NMHDR* hdr, LRESULT& result) override;
  void BoundsChanged() override;

 private:
  void PlaceControls();
  std::vector<TToolButton*> buttons_;
  std::vector<std::pair<int, TWinControl*>> embedded_;  // button index, control
  std::string tipText_;
};

class TStatusBar : public TWinControl {
 public:
  TStatusBar(TComponent* owner, TWinControl* parent);
  // Panel widths in pixels (the last -1 runs to the right edge).
  void SetPanels(const std::vector<int>& widths);
  void SetPanelText(int panel, const std::string& text);
  std::string PanelText(int panel) const;
};

// A tree node: the control's item handle.
using TTreeNode = HTREEITEM;

class TTreeView : public TWinControl {
 public:
  TTreeView(TComponent* owner, TWinControl* parent);
  void SetImages(TImageList* il);
  void SetIndent(int px) { SendMessageA(Handle(), TVM_SETINDENT, static_cast<WPARAM>(px), 0); }
  void SetReadOnly(bool r);

  // Removes every node; OnChange does not run for the selection that goes.
  void Clear();
  TTreeNode AddChild(TTreeNode parent, const std::string& text, int image, int selectedImage,
                     void* data);
  TTreeNode Root() const { return TreeView_GetRoot(Handle()); }
  TTreeNode FirstChild(TTreeNode n) const { return TreeView_GetChild(Handle(), n); }
  TTreeNode NextSibling(TTreeNode n) const { return TreeView_GetNextSibling(Handle(), n); }
  TTreeNode ParentNode(TTreeNode n) const { return TreeView_GetParent(Handle(), n); }
  int Count() const { return static_cast<int>(TreeView_GetCount(Handle())); }
  TTreeNode Selected() const { return TreeView_GetSelection(Handle()); }
  // Selects (and shows) the node; OnChange runs as for the user's choice.
  void Select(TTreeNode n);
  void* Data(TTreeNode n) const;
  std::string NodeText(TTreeNode n) const;
  int ImageIndex(TTreeNode n) const;
  int SelectedIndex(TTreeNode n) const;
  void SetImageIndex(TTreeNode n, int image, int selectedImage);
  void Expand(TTreeNode n) { TreeView_Expand(Handle(), n, TVE_EXPAND); }
  void BeginUpdate() { SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0); }
  void EndUpdate();

  TNotifyEvent OnChange;

 protected:
  bool HandleNotify(NMHDR* hdr, LRESULT& result) override;
  bool NotifiesDoubleClick() const override { return true; }

 private:
  bool clearing_ = false;
};

enum class TViewStyle { Report, List, SmallIcon, Icon };

class TListView : public TWinControl {
 public:
  // With `virtualRows` the program keeps the rows (SetVirtualRows) and the
  // control asks for each cell only when it shows it: filling is one call
  // however many rows there are.
  TListView(TComponent* owner, TWinControl* parent, bool virtualRows = false);
  // Virtual lists: the rows' data, the texts of a row's cells (asked when
  // the row is first shown or read, then kept) and a row's image.
  // `cellText`, when given, appends one cell's text, the same as rowText's,
  // to its last argument: AppendCell reads a row once without keeping it.
  using TCellText = std::function<void(int row, int col, std::string& out)>;
  void SetVirtualRows(std::vector<void*> rows, std::function<std::vector<std::string>(int row)> rowText,
                      std::function<int(int row)> image, TCellText cellText = nullptr);
  bool VirtualRows() const { return virtual_; }
  void SetViewStyle(TViewStyle s);
  TViewStyle ViewStyle() const { return style_; }
  void SetSmallImages(TImageList* il);
  void SetMultiSelect(bool m);
  void SetCheckboxes(bool c);

  // Columns: caption, width and alignment (LVCFMT_LEFT / LVCFMT_RIGHT).
  void AddColumn(const std::string& caption, int width, int format = LVCFMT_LEFT);
  int ColumnCount() const { return static_cast<int>(columns_); }
  int ColumnWidth(int col) const;
  void SetColumnWidth(int col, int width);

  // Rows. Add returns the new row's index.
  void Clear();
  int AddItem(const std::string& caption, int image, void* data);
  void SetSubItem(int row, int col, const std::string& text);
  int Count() const { return ListView_GetItemCount(Handle()); }
  std::string ItemText(int row, int col = 0) const;
  void* Data(int row) const;
  int ImageIndex(int row) const;
  void SetImageIndex(int row, int image);
  bool Selected(int row) const;
  void SetSelected(int row, bool s);
  bool Checked(int row) const;
  void SetChecked(int row, bool c);
  // The first selected row from `after` + 1 on, or -1.
  int NextSelected(int after = -1) const;
  int SelCount() const { return ListView_GetSelectedCount(Handle()); }
  void BeginUpdate() { SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0); }
  void EndUpdate();

  TNotifyEvent OnChange;  // selection changed

  // Text of a cell of a virtual row (made once, when first asked).
  const std::string& Cell(int row, int col) const;
  // Appends the text of a cell to `out`; of a virtual row a kept one, else
  // one made by cellText and not kept (Cell when there is no cellText).
  void AppendCell(int row, int col, std::string& out) const;

 protected:
  bool HandleNotify(NMHDR* hdr, LRESULT& result) override;
  bool NotifiesDoubleClick() const override { return true; }

 private:
  TViewStyle style_ = TViewStyle::Report;
  unsigned columns_ = 0;
  bool virtual_ = false;
  std::vector<void*> rows_;
  std::vector<int> images_;  // -2: ask the image callback
  mutable std::vector<std::vector<std::string>> cells_;  // filled when asked
  mutable std::vector<char> cellsKnown_;
  std::function<std::vector<std::string>(int)> rowText_;
  TCellText cellText_;
  std::function<int(int)> image_;
  std::string tipBuf_;
  std::wstring wideBuf_;
};

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  TTabSheet(TPageControl* pages, const std::string& caption);
  const std::string& TabCaption() const { return caption_; }
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int PageIndex() const;

 private:
  TPageControl* pages_;
  std::string caption_;
  bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
 public:
  TPageControl(TComponent* owner, TWinControl* parent);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int i) const { return pages_[static_cast<size_t>(i)]; }
  TTabSheet* ActivePage() const { return active_; }
  // Shows the page (its tab must be visible).
  void SetActivePage(TTabSheet* page);
  // The visible tabs, left to right.
  std::vector<TTabSheet*> VisibleTabs() const;
  TNotifyEvent OnChange;

 protected:
  bool HandleNotify(NMHDR* hdr, LRESULT& result) override;
  void BoundsChanged() override;
  // Alt and the letter after a tab caption's "&" shows that page.
  bool HandleMnemonic(char c) override;

 private:
  friend class TTabSheet;
  void AddPage(TTabSheet* p);
  void RebuildTabs();
  void PlacePages();
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

}  // namespace vcl
