#pragma once
// The reporter's one picture of the volumes it watches: g_VolumeList.
// Built once (BuildVolumeList) from the drive mask and option bits of the
// settings, refreshed on every poll (RefreshVolumeSizes). Sizes are byte
// counts held as doubles, taken from the 64-bit call where the system has it
// and never negative.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "disk-reporter/volumes/VolumeSystem.h"

// Drive types as the system reports them; 0 and 1 are stored as remote.
enum : std::int32_t {
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};

constexpr std::size_t kLabelSize = 16;    // label buffer, terminator included
constexpr std::size_t kSummarySize = 48;  // summary text buffer, terminator included

struct VolumeEntry {
  double dTotal = 0;  // bytes; 0 while the volume cannot be read
  double dFree = 0;   // the volume's total free bytes; kept when a read fails
  double dUsed = 0;   // dTotal - dFree, never negative; 0 while unreadable
  char chLetter = 0;  // 'A'..'X'
  std::int32_t nType = 0;
  char szLabel[kLabelSize] = {};  // "Data", "No Disk" or " " (unreadable label)
};

// Text of the network-drive question.
extern const char* const kNetworkQuestion;

class CVolumeList {
 public:
  CVolumeList() = default;
  CVolumeList(const CVolumeList&) = delete;
  CVolumeList& operator=(const CVolumeList&) = delete;

  // Chooses the watched volumes from g_dwDrives and g_dwCfgVal1. May ask the
  // network question and, on a Windows 9x system without kernel32, end the
  // process. Replaces any earlier list.
  void BuildVolumeList();
  // Re-reads every entry's figures, the sums, the summary texts and both
  // flags. A label is read when its volume becomes readable, and otherwise
  // for one entry in turn every second refresh: the label call costs three
  // free-space calls, and labels of mounted volumes seldom change.
  void RefreshVolumeSizes();
  void UpdateSwapSize();
  // Row text of entry `index`: 't' total, 'f' free, anything else used;
  // " " while the volume cannot be read. Points into one static buffer, valid
  // until the next call.
  const char* FormatVolumeSize(int index, char which);

  // The system the list asks; the real one unless a test sets another.
  void SetSystem(IVolumeSystem* system) { m_pSystem = system; }

  std::vector<VolumeEntry> m_pEntries;  // letter order
  double m_dTotalSum = 0;
  double m_dFreeSum = 0;
  double m_dGbLimit = 0;
  double m_dMbLimit = 0;
  std::int32_t m_nCount = 0;
  std::int64_t m_nSwapBytes = 0;  // bytes, never negative
  char m_szTotal[kSummarySize] = {};
  char m_szFree[kSummarySize] = {};
  char m_szSwap[kSummarySize] = {};
  char m_szPrevTotal[kSummarySize] = {};
  char m_szPrevFree[kSummarySize] = {};
  char m_szPrevSwap[kSummarySize] = {};
  bool m_bChanged = false;       // a summary text differs from the last refresh
  bool m_bMediaChanged = false;  // a volume became readable or unreadable in the last refresh
  bool m_bHaveFreeSpaceEx = false;
  void* g_hAnalysisWnd = nullptr;  // HWND of the open Disk Analysis window, or null
  bool m_bIsNT = false;

 private:
  IVolumeSystem& System();
  void RefreshEntry(VolumeEntry& e, bool readLabel);
  // Formats `text` from `bytes`; sets m_bChanged when it differs from `prev`.
  void UpdateSummary(char* text, char* prev, double bytes);

  IVolumeSystem* m_pSystem = nullptr;
  unsigned m_nRefreshes = 0;  // refreshes since the list was built
};

extern CVolumeList g_VolumeList;

// Stores `label` into `out` as the list shows it: cut to what fits on a
// character boundary, every ASCII letter after the first in lower case.
void CopyVolumeLabel(char (&out)[kLabelSize], const std::string& label);
