// The tool windows the Disk Analysis window starts. Each runs modally for
// the window and may delete files; a deleted file's name is blanked in the
// tables (AnalysisFile::pszName[0] = 0) and the next tool scans again first.
#include "disk-reporter/analysis/AnalysisDialog.h"

#include "disk-reporter/cleanup/DiskCleanDialog.h"
#include "disk-reporter/cleanup/DuplicatesDialog.h"

// DiskClean: works on this window's folder and file tables.
void CAnalysisDialog::RunDiskClean() {
  CDiskCleanDialog dlg(*this, this);
  dlg.DoModal();
}

// The duplicate finder: scans the volumes it is given itself.
void CAnalysisDialog::RunFindDuplicates() {
  CDuplicatesDialog finder(this);
  finder.DoModal();
}
