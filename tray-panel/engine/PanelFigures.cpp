/*
 * Turns byte counts into what the panel shows: number texts, the drive line with its alarm marks,
 * memory texts, bar widths and percentages. Drive numbers are scaled and rounded in whole-number
 * arithmetic and then written by FormatScaled. Bars and percentages start from whole megabytes
 * worked out beforehand, so they carry that earlier rounding. No state is kept between calls.
 */
#include "tray-panel/engine/PanelFigures.h"

#include <algorithm>

namespace lumibar {

std::uint64_t RoundDiv(std::uint64_t num, std::uint64_t den) {
  std::uint64_t q = num / den, r = num % den;
  // Compare 2r with den without overflowing: r >= den - r.
  std::uint64_t other = den - r;
  // On an exact half only an odd quotient moves up: 5 / 2 has q = 2 and stays 2, while 7 / 2 has q
  // = 3 and becomes 4.
  if (r > other || (r == other && (q & 1))) ++q;
  return q;
}

std::uint64_t RoundScaledDiv(std::uint64_t num, std::uint64_t scale, std::uint64_t den) {
  // num * scale / den = q * scale + r * scale / den, with r < den.
  std::uint64_t q = num / den, r = num % den;
  // r is below den, so this product fits whenever den * scale does, however large num is. For 50 *
  // 60 / 160, rs is 3000, whole 18 and rem 120; 120 exceeds 40, which gives 19.
  std::uint64_t rs = r * scale;
  std::uint64_t whole = q * scale + rs / den;
  std::uint64_t rem = rs % den, other = den - rem;
  if (rem > other || (rem == other && (whole & 1))) ++whole;
  return whole;
}

std::string FormatScaled(std::uint64_t scaled, int decimals, const NumberSeparators& sep) {
  std::string digits = std::to_string(scaled);
  // Pads with zeros until one digit stands before the decimals: 5 with 2 decimals becomes "005"
  // and is written as 0.05.
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  std::string intPart = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  std::string out;
  for (size_t i = 0; i < intPart.size(); ++i) {
    // Groups are counted from the right, so "1177" gets its separator before the second digit,
    // where three digits remain.
    if (i > 0 && (intPart.size() - i) % 3 == 0) out += sep.thousands;
    out += intPart[i];
  }
  if (decimals > 0) out += sep.decimal + digits.substr(intPart.size());
  return out;
}

std::string FormatDiskSize(std::int64_t bytes, DiskUnit unit, int decimals,
                           const NumberSeparators& sep) {
  std::uint64_t b = bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0;
  switch (unit) {
    case DiskUnit::Kb:
      return FormatScaled(RoundDiv(b, kKilobyte), 0, sep);
    case DiskUnit::Bytes:
      return FormatScaled(b, 0, sep);
    case DiskUnit::Mb:
    default: {
      int d = std::clamp(decimals, 0, 2);
      std::uint64_t scale = d == 0 ? 1 : d == 1 ? 10 : 100;
      return FormatScaled(RoundScaledDiv(b, scale, kMegabyte), d, sep);
    }
  }
}

DriveLine BuildDriveLine(const std::vector<std::int64_t>& freeBytes, const DriveLineOptions& opt,
                         const std::function<int(const std::string&)>& textWidth) {
  DriveLine line;
  for (size_t k = 0; k < freeBytes.size(); ++k) {
    std::int64_t free = std::max<std::int64_t>(freeBytes[k], 0);
    std::string text = FormatDiskSize(free, opt.unit, opt.decimals, opt.separators);
    // The exact byte count is compared, not the rounded number shown, so a drive can read 10 MB
    // and still be just above a threshold of 10.
    if (IsAlarmed(free, opt.thresholdMb)) {
      line.alarmRaised = true;
      if (opt.colourAlarm) {
        // line.text already ends with the separator here, so its width is where this number
        // starts, less one pixel. The first drive has nothing before it and gets 0.
        int offset = line.text.empty() ? 0 : textWidth(line.text) - 1;
        line.marks.push_back({offset, text});
      }
    }
    line.text += text;
    if (k + 1 < freeBytes.size()) line.text += opt.separatorText;
    // Summed in megabytes whatever unit the text uses.
    line.freeDiskMb +=
        static_cast<std::int64_t>(RoundDiv(static_cast<std::uint64_t>(free), kMegabyte));
  }
  return line;
}

DiskTotals SumDiskTotals(const std::vector<std::int64_t>& totalBytes) {
  DiskTotals t;
  for (size_t i = 0; i < totalBytes.size(); ++i) {
    std::int64_t mb = TruncatedMb(totalBytes[i]);
    t.totalMb += mb;
    if (i > 0) t.sizesText += '+';
    t.sizesText += std::to_string(mb);
  }
  return t;
}

MemoryFigures MemoryFiguresFromBytes(std::uint64_t totalPhys, std::uint64_t availPhys,
                                     std::uint64_t totalPage, std::uint64_t availPage) {
  auto mb = [](std::uint64_t b) { return static_cast<std::int64_t>(RoundDiv(b, kMegabyte)); };
  return {mb(totalPhys), mb(availPhys), mb(totalPage), mb(availPage)};
}

MemoryTexts BuildMemoryTexts(const MemoryFigures& m, bool showFree) {
  MemoryTexts t;
  t.totals = std::to_string(m.totalPhysMb) + "+" + std::to_string(m.totalPageMb);
  if (showFree) {
    t.text = std::to_string(m.availPhysMb) + "+" + std::to_string(m.availPageMb);
    t.kind = "Free";
  } else {
    std::int64_t phys = std::max<std::int64_t>(m.totalPhysMb - m.availPhysMb, 0);
    std::int64_t page = std::max<std::int64_t>(m.totalPageMb - m.availPageMb, 0);
    t.text = std::to_string(phys) + "+" + std::to_string(page);
    t.kind = "Used";
  }
  return t;
}

namespace {
// Free space is rounded but the total is truncated, so an empty drive of 1000.6 MB gives 1001 free
// of 1000; the clamp makes that 0 used. The inner max keeps the upper bound from falling below 0,
// which std::clamp requires.
std::int64_t UsedMb(std::int64_t totalMb, std::int64_t freeMb) {
  return std::clamp<std::int64_t>(totalMb - freeMb, 0, std::max<std::int64_t>(totalMb, 0));
}

// Available and total memory in megabytes, available held to 0..total.
void MemorySums(const MemoryFigures& m, std::int64_t& avail, std::int64_t& total) {
  total = std::max<std::int64_t>(m.totalPhysMb, 0) + std::max<std::int64_t>(m.totalPageMb, 0);
  avail = std::clamp<std::int64_t>(
      std::max<std::int64_t>(m.availPhysMb, 0) + std::max<std::int64_t>(m.availPageMb, 0), 0,
      total);
}
}  // namespace

BarSplit DiskBar(int width, std::int64_t totalMb, std::int64_t freeMb) {
  width = std::max(width, 0);
  if (totalMb <= 0) return {0, width};
  // Multiplied in 64 bits before dividing, then truncated: 100 pixels with 250 of 1000 MB free
  // give 100 * 750 / 1000 = 75.
  int used = static_cast<int>(static_cast<std::int64_t>(width) * UsedMb(totalMb, freeMb) / totalMb);
  return {used, width - used};
}

int DiskUsedPercent(std::int64_t totalMb, std::int64_t freeMb) {
  if (totalMb <= 0) return 0;
  return static_cast<int>(UsedMb(totalMb, freeMb) * 100 / totalMb);
}

BarSplit MemoryBar(int width, const MemoryFigures& m, bool showFree) {
  width = std::max(width, 0);
  std::int64_t avail, total;
  MemorySums(m, avail, total);
  if (total <= 0) return {0, width};
  int f = static_cast<int>(RoundScaledDiv(static_cast<std::uint64_t>(avail),
                                          static_cast<std::uint64_t>(width),
                                          static_cast<std::uint64_t>(total)));
  // The used strip is the remainder of the rounded free strip, not rounded by itself, so both
  // views split the width at matching sizes: 19 free and 41 used of 60.
  int first = showFree ? f : width - f;
  return {first, width - first};
}

int MemoryPercent(const MemoryFigures& m, bool showFree) {
  std::int64_t avail, total;
  MemorySums(m, avail, total);
  if (total <= 0) return 0;
  int p = static_cast<int>(
      RoundScaledDiv(static_cast<std::uint64_t>(avail), 100, static_cast<std::uint64_t>(total)));
  return showFree ? p : 100 - p;
}

}  // namespace lumibar
