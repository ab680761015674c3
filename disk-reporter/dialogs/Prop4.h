#pragma once
// Prop4: the "Miscellaneous" page. Eleven boxes, each showing and toggling
// one option bit of g_dwCfgVal1, each with a tool tip. The exact-units box
// also sets the volume list's unit thresholds at once; on Windows NT the
// swap-file-size option does not exist (its bit is cleared, its box
// disabled).
#include <windows.h>

#include <cstdint>

#include "platform/mfc/Afx.h"

class Prop4 : public CPropertyPage {
  DECLARE_DYNCREATE(Prop4)

 public:
  static constexpr int kOptions = 11;
  struct Option {
    int id;             // the box
    std::uint32_t bit;  // its CfgFlags bit
    UINT tipId;         // string resource of its tool tip
  };
  // Top to bottom.
  static const Option kOptionBoxes[kOptions];

  Prop4();

  CButton m_boxOption[kOptions];
  CToolTipCtrl m_ctlToolTip;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  afx_msg void OnEagerJunkSearch() { SyncOption(0); }
  afx_msg void OnSwapFileSize() { SyncOption(1); }
  afx_msg void OnPieFreeSlice() { SyncOption(2); }
  afx_msg void OnDupesIncludeWindows() { SyncOption(3); }
  afx_msg void OnDetectCd() { SyncOption(4); }
  afx_msg void OnDeleteDirect() { SyncOption(5); }
  afx_msg void OnExactUnits();
  afx_msg void OnKeepSubst() { SyncOption(7); }
  afx_msg void OnKeepUpperNames() { SyncOption(8); }
  afx_msg void OnIgnoreNetwork() { SyncOption(9); }
  afx_msg void OnNoNorton() { SyncOption(10); }

 private:
  void SyncOption(int index);

  DECLARE_MESSAGE_MAP()
};
