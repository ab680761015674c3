// The main window's Settings command: the Settings window, run modally with
// the main window as parent, then the follow-up while its object still lives
// (its destruction saves the settings once more).
#include "disk-reporter/dialogs/SettingsDialog.h"
#include "disk-reporter/mainwnd/CorvaniteDialog.h"

void CCorvaniteDialog::RunSettings() {
  CSettingsDialog dlg(this);
  dlg.DoModal();
  ApplySettingsFollowUp();
}
