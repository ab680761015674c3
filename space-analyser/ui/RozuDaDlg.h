#pragma once
// "Rozu-Da Settings": the list of clean-up rules with New, Modify and
// Delete, the schedule and the next-due line. It edits the main window's
// TJunkList in place (there is no cancel); the settings command loads the
// rule file before and saves it after. The window's placement is kept in
// the ini file "RozudaPosition". One instance lives for the whole run.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/RxCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "space-analyser/engine/JunkList.h"

class TRozuDaDlg : public vcl::TForm {
 public:
  explicit TRozuDaDlg(vcl::TComponent* owner);

  vcl::TMainMenu* MainMenu;
  vcl::TMenuItem *File1, *FileDoneMenuItem, *Item1, *NewMenuItem, *ModifyMenuItem, *DeleteMenuItem,
      *Help1, *HelpMenuItem;
  vcl::TPopupMenu* ListPopup;
  vcl::TMenuItem *PopupNewMenuItem, *PopupModifyMenuItem, *PopupDeleteMenuItem, *PopupHelpMenuItem,
      *PopupDoneMenuItem;
  vcl::TToolBar* ToolBar;
  vcl::TToolButton *NewItem, *EditItem, *DeleteItem;
  vcl::TComboBox* Schedule;
  vcl::TButton* OKBtn;
  vcl::TPanel* Status;
  vcl::TListView* ListView;
  vcl::TImageList* ItemImages;
  vcl::TTimer* Timer;
  vcl::TFormStorage* FormPlacement;

  // The list being edited (borrowed: the main window owns it).
  TJunkList* FJunkList = nullptr;

  void NewMenuItemClick();
  void ModifyMenuItemClick();
  void DeleteMenuItemClick();
  void FileDoneMenuItemClick() { SetModalResult(vcl::mrOk); }
  void HelpMenuItemClick();
  void FormShow();
  void FormClose();
  void TimerTimer();
  void Item1Click();
  void ScheduleChange();

  // One row per rule (TJunkList::ListTexts), the rule as the row's data; a
  // rule the clean-up would skip shows image 3 and why.
  void FillListView();
  // The rule of the selected row, or null.
  TRozuDaem* SelectedRule() const;
  // The schedule chosen in the combo box.
  TJunkSchedule ChosenSchedule() const;

 private:
  void ShowNextDue();
};

extern TRozuDaDlg* RozuDaDlg;
