#pragma once
// Prop2: the "Volumes" page. Box n (A: to Z:) shows and toggles bit n of
// g_dwDrives.
#include <windows.h>

#include "platform/mfc/Afx.h"

class Prop2 : public CPropertyPage {
  DECLARE_DYNCREATE(Prop2)

 public:
  static constexpr int kLetters = 26;
  // The box of each letter, A: first.
  static const int kDriveIds[kLetters];

  Prop2();

  CButton m_boxDrive[kLetters];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  // One handler a letter: OnDriveA ... OnDriveZ.
#define PROP2_DRIVE_HANDLER(letter) \
  afx_msg void OnDrive##letter() { SyncDrive(#letter[0] - 'A'); }
  PROP2_DRIVE_HANDLER(A) PROP2_DRIVE_HANDLER(B) PROP2_DRIVE_HANDLER(C) PROP2_DRIVE_HANDLER(D)
  PROP2_DRIVE_HANDLER(E) PROP2_DRIVE_HANDLER(F) PROP2_DRIVE_HANDLER(G) PROP2_DRIVE_HANDLER(H)
  PROP2_DRIVE_HANDLER(I) PROP2_DRIVE_HANDLER(J) PROP2_DRIVE_HANDLER(K) PROP2_DRIVE_HANDLER(L)
  PROP2_DRIVE_HANDLER(M) PROP2_DRIVE_HANDLER(N) PROP2_DRIVE_HANDLER(O) PROP2_DRIVE_HANDLER(P)
  PROP2_DRIVE_HANDLER(Q) PROP2_DRIVE_HANDLER(R) PROP2_DRIVE_HANDLER(S) PROP2_DRIVE_HANDLER(T)
  PROP2_DRIVE_HANDLER(U) PROP2_DRIVE_HANDLER(V) PROP2_DRIVE_HANDLER(W) PROP2_DRIVE_HANDLER(X)
  PROP2_DRIVE_HANDLER(Y) PROP2_DRIVE_HANDLER(Z)
#undef PROP2_DRIVE_HANDLER

 private:
  void SyncDrive(int n);

  DECLARE_MESSAGE_MAP()
};
