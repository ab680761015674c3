/*
 * Builds the list of drives and then refreshes their sizes, labels and sums at each poll.
 * BuildVolumeList has to run first: it sets the unit thresholds, chooses the free-space call and
 * fills the entries that RefreshVolumeSizes walks. Each refresh clears the sums and flags, lets
 * the entries add themselves up, and compares the summary texts with the last ones to set
 * m_bChanged. Calls to the system go through the IVolumeSystem that System() returns.
 */
#include "disk-reporter/volumes/VolumeList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/SizeText.h"

const char* const kNetworkQuestion =
    "Detected network drives while running an old version of Windows.\r\n"
    "Large disk support does not exist.\r\n\r\n"
    "Disable looking for network drives next time?";

namespace {

constexpr int kLetters = 24;  // A: to X:; Y: and Z: are never looked at

void SetLabel(char (&out)[kLabelSize], const char* text) {
  std::snprintf(out, kLabelSize, "%s", text);
}

}  // namespace

// Cuts the label to the entry's size and lowers all but its first character, so "DISC" becomes
// "Disc".
void CopyVolumeLabel(char (&out)[kLabelSize], const std::string& label) {
  std::size_t n = std::min(label.size(), kLabelSize - 1);
  // Never end inside a UTF-8 sequence: back up over continuation bytes.
  if (n < label.size())
    while (n > 0 && (static_cast<unsigned char>(label[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, label.data(), n);
  out[n] = '\0';
  // Only ASCII capitals change, so the bytes of a UTF-8 sequence stay intact.
  for (std::size_t i = 1; i < n; ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
}

IVolumeSystem& CVolumeList::System() { return m_pSystem ? *m_pSystem : DefaultVolumeSystem(); }

void CVolumeList::BuildVolumeList() {
  IVolumeSystem& sys = System();
  g_hAnalysisWnd = nullptr;
  const bool exact = (g_dwCfgVal1 & CFG_EXACT_UNITS) != 0;
  m_dGbLimit = exact ? kExactGbLimit : kGbLimit;
  m_dMbLimit = exact ? kExactMbLimit : kMbLimit;

  PlatformVersion ver = sys.Version();
  m_bIsNT = ver.isNT;
  m_bHaveFreeSpaceEx = false;
  if (ver.isNT) {
    // NT has the 64-bit call; the older one goes wrong beyond 2^32 clusters
    // and reports the caller's quota share as free space.
    m_bHaveFreeSpaceEx = sys.FindFreeSpaceEx(false) == FreeSpaceExLookup::kFound;
  } else if ((ver.build & 0xFFFF) > 1110) {
    // Only a missing library is reported as a failure; a library without the call leaves the older
    // one in use.
    FreeSpaceExLookup r = sys.FindFreeSpaceEx(true);
    if (r == FreeSpaceExLookup::kNoLibrary) sys.FailNoKernel32();
    m_bHaveFreeSpaceEx = r == FreeSpaceExLookup::kFound;
  }

  const bool keepSubst = (g_dwCfgVal1 & CFG_KEEP_SUBST) != 0;
  std::vector<std::uint32_t> serials;
  m_pEntries.clear();
  m_nRefreshes = 0;
  bool askNetwork = false;
  char root[] = "A:\\";
  for (int n = 0; n < kLetters; ++n) {
    if (!(g_dwDrives & (1u << n))) continue;
    root[0] = static_cast<char>('A' + n);
    std::uint32_t serial = 0;
    bool candidate = sys.VolumeSerial(root, &serial);
    // A serial seen before means the same volume under a second letter. Letters are walked
    // upwards, so the lowest one is kept.
    if (candidate && !keepSubst) {
      if (std::find(serials.begin(), serials.end(), serial) != serials.end())
        candidate = false;
      else
        serials.push_back(serial);
    }
    std::int32_t type = sys.DriveType(root);
    // Removable and CD drives stay even without a medium (no serial) or
    // with a repeated serial.
    if (!candidate && type != kDriveRemovable && type != kDriveCdRom) continue;
    if (type == kDriveCdRom && !(g_dwCfgVal1 & CFG_DETECT_CD)) continue;
    if (type == kDriveRemote && (g_dwCfgVal1 & CFG_IGNORE_NETWORK)) continue;
    // GetDriveType gives 0 for an unknown type and 1 for a missing root; both are listed as
    // network drives.
    if (type == 0 || type == 1) type = kDriveRemote;
    VolumeEntry e;
    e.chLetter = root[0];
    e.nType = type;
    m_pEntries.push_back(e);
    if (type == kDriveRemote && !m_bIsNT && !m_bHaveFreeSpaceEx) askNetwork = true;
  }
  m_nCount = static_cast<std::int32_t>(m_pEntries.size());

  // Asked after the loop, so several network drives raise one question.
  if (askNetwork && !(g_dwCfgVal1 & CFG_NETWORK_ASKED)) {
    // The answer takes effect at the next start; it is saved with the settings.
    if (sys.AskNetworkQuestion(kNetworkQuestion))
      g_dwCfgVal1 |= CFG_IGNORE_NETWORK;
    else
      g_dwCfgVal1 |= CFG_NETWORK_ASKED;
  }
}

void CVolumeList::RefreshEntry(VolumeEntry& e, bool readLabel) {
  IVolumeSystem& sys = System();
  char root[] = "A:\\";
  root[0] = e.chLetter;
  double total = 0;
  double free = 0;
  bool ok;
  if (m_bHaveFreeSpaceEx) {
    std::uint64_t t = 0;
    std::uint64_t f = 0;
    ok = sys.FreeSpaceEx(root, &t, &f);
    total = static_cast<double>(t);
    free = static_cast<double>(f);
  } else {
    std::uint32_t spc = 0, bps = 0, freeClusters = 0, totalClusters = 0;
    ok = sys.FreeSpace(root, &spc, &bps, &freeClusters, &totalClusters);
    // Multiplied as doubles because the product can pass 32 bits: 64 sectors of 512 bytes times
    // 200000 clusters is 6553600000.
    double cluster = static_cast<double>(spc) * static_cast<double>(bps);
    total = cluster * static_cast<double>(totalClusters);
    free = cluster * static_cast<double>(freeClusters);
  }
  if (ok) {
    // Both figures are zero while there is no medium, so the label is read at once instead of
    // waiting for its turn.
    if (e.dTotal == 0 && e.dUsed == 0) {  // a medium appeared
      m_bMediaChanged = true;
      readLabel = true;
    }
    e.dTotal = total;
    e.dFree = free;
    e.dUsed = std::max(0.0, total - free);
    if (readLabel) {
      std::string label;
      if (sys.VolumeLabel(root, &label))
        CopyVolumeLabel(e.szLabel, label);
      else
        SetLabel(e.szLabel, " ");
    }
    if (m_bMediaChanged && e.nType == kDriveCdRom && std::strcmp(e.szLabel, "Audio cd") == 0)
      m_bMediaChanged = false;
    m_dTotalSum += e.dTotal;
    m_dFreeSum += e.dFree;
  } else {
    // The total is zeroed just below, so only the first failed read counts as a change. dFree
    // keeps its last value and is not added to the sum.
    if (e.dTotal != 0) m_bMediaChanged = true;  // the medium went away
    e.dTotal = 0;
    e.dUsed = 0;
    SetLabel(e.szLabel, "No Disk");
  }
}

// Only ever raises m_bChanged, so one changed text among the three is enough.
void CVolumeList::UpdateSummary(char* text, char* prev, double bytes) {
  FormatSummaryText(text, kSummarySize, bytes, m_dGbLimit, m_dMbLimit);
  if (std::strcmp(text, prev) != 0) m_bChanged = true;
  std::memcpy(prev, text, kSummarySize);
}

void CVolumeList::RefreshVolumeSizes() {
  m_dTotalSum = 0;
  m_dFreeSum = 0;
  m_bMediaChanged = false;
  // Labels are read on every second refresh, one drive at a time: with three drives, refreshes 0,
  // 2 and 4 read labels 0, 1 and 2. Otherwise the value is the entry count, which matches no
  // index.
  const std::size_t labelTurn = m_nRefreshes % 2 == 0 && !m_pEntries.empty()
                                    ? (m_nRefreshes / 2) % m_pEntries.size()
                                    : m_pEntries.size();
  ++m_nRefreshes;
  for (std::size_t i = 0; i < m_pEntries.size(); ++i) RefreshEntry(m_pEntries[i], i == labelTurn);
  // Must come before the three comparisons below, the last of which is made in UpdateSwapSize.
  m_bChanged = false;
  UpdateSummary(m_szTotal, m_szPrevTotal, m_dTotalSum);
  UpdateSummary(m_szFree, m_szPrevFree, m_dFreeSum);
  UpdateSwapSize();
}

void CVolumeList::UpdateSwapSize() {
  IVolumeSystem& sys = System();
  if (g_dwCfgVal1 & CFG_SWAP_FILE_SIZE) {
    std::uint32_t bytes = 0;
    m_nSwapBytes = sys.SwapFileSize(&bytes) ? bytes : 0;
  } else {
    std::uint64_t inUse = sys.PageFileInUse();
    // Limited before the cast, so a huge count cannot turn negative.
    m_nSwapBytes = static_cast<std::int64_t>(std::min<std::uint64_t>(inUse, INT64_MAX));
  }
  UpdateSummary(m_szSwap, m_szPrevSwap, static_cast<double>(m_nSwapBytes));
}

const char* CVolumeList::FormatVolumeSize(int index, char which) {
  // Shared by all calls: the text is good only until the next call, so a caller that compares two
  // must copy the first.
  static char text[32];
  if (index < 0 || index >= m_nCount) {
    text[0] = '\0';
    return text;
  }
  const VolumeEntry& e = m_pEntries[static_cast<std::size_t>(index)];
  // No medium: a blank is shown, even though dFree may still hold an old figure.
  if (e.dTotal == 0) {
    std::snprintf(text, sizeof text, " ");
    return text;
  }
  // Anything other than 't' or 'f' gives the used size.
  double v = which == 't' ? e.dTotal : which == 'f' ? e.dFree : e.dUsed;
  ScaledSize s = ScaleSize(v, m_dGbLimit, m_dMbLimit);
  std::snprintf(text, sizeof text, "%.2f %s", s.value, s.unit);
  return text;
}
