#pragma once
// Platform-free figures of the panel: number formatting with the user's
// separators, exact rounding (nearest, an exact half to the even neighbour),
// the drive line with its alarm marks, memory figures, bar widths and
// percentages. All byte counts are 64-bit; a megabyte is 1,048,576 bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumibar {

constexpr std::int64_t kMegabyte = 1048576;
constexpr std::int64_t kKilobyte = 1024;

// num / den rounded to the nearest whole number, an exact half to the even
// neighbour. num >= 0, den > 0.
std::uint64_t RoundDiv(std::uint64_t num, std::uint64_t den);
// (num * scale) / den rounded the same way, without overflow for any num as
// long as den * scale fits in 64 bits.
std::uint64_t RoundScaledDiv(std::uint64_t num, std::uint64_t scale, std::uint64_t den);

struct NumberSeparators {
  std::string thousands = ",";
  std::string decimal = ".";
};

// A whole number in units of 10^-decimals ("117738" with 2 decimals is
// 1177.38), written with groups of three and the given separators.
std::string FormatScaled(std::uint64_t scaled, int decimals, const NumberSeparators& sep);

enum class DiskUnit { Mb, Kb, Bytes };

// One drive's number: megabytes with 0, 1 or 2 decimals, whole kilobytes or
// bytes; negative counts read as 0.
std::string FormatDiskSize(std::int64_t bytes, DiskUnit unit, int decimals,
                           const NumberSeparators& sep);

// Free space at or below the threshold (compared exactly, in bytes).
inline bool IsAlarmed(std::int64_t freeBytes, std::int64_t thresholdMb) {
  return freeBytes <= thresholdMb * kMegabyte;
}

struct AlarmMark {
  int offset = 0;    // pixels from the start of the drive line
  std::string text;  // the drive's number
};

struct DriveLine {
  std::string text;
  std::vector<AlarmMark> marks;  // every alarmed drive (colour alarm only)
  bool alarmRaised = false;
  std::int64_t freeDiskMb = 0;  // sum of each drive's free megabytes, rounded per drive
};

struct DriveLineOptions {
  DiskUnit unit = DiskUnit::Mb;
  int decimals = 0;
  NumberSeparators separators;
  std::string separatorText = " +";
  std::int64_t thresholdMb = 10;
  bool colourAlarm = false;
};

// Builds the drive line from each drive's free bytes in display order.
// `textWidth` measures a text in the drive line's font (pixels).
DriveLine BuildDriveLine(const std::vector<std::int64_t>& freeBytes, const DriveLineOptions& opt,
                         const std::function<int(const std::string&)>& textWidth);

// Whole megabytes of a drive's size, truncated.
inline std::int64_t TruncatedMb(std::int64_t bytes) { return bytes > 0 ? bytes / kMegabyte : 0; }

struct DiskTotals {
  std::int64_t totalMb = 0;
  std::string sizesText;  // "1000+2000+0"
};
DiskTotals SumDiskTotals(const std::vector<std::int64_t>& totalBytes);

// Memory in megabytes, each figure rounded on its own.
struct MemoryFigures {
  std::int64_t totalPhysMb = 0, availPhysMb = 0, totalPageMb = 0, availPageMb = 0;
};
MemoryFigures MemoryFiguresFromBytes(std::uint64_t totalPhys, std::uint64_t availPhys,
                                     std::uint64_t totalPage, std::uint64_t availPage);

struct MemoryTexts {
  std::string text;    // "54+86"
  std::string kind;    // "Free" or "Used"
  std::string totals;  // "64+96"
};
// Used amounts never go below 0 (a system may report more available than total).
MemoryTexts BuildMemoryTexts(const MemoryFigures& m, bool showFree);

struct BarSplit {
  int first = 0;  // the navy strip
  int rest = 0;   // the remainder up to the full width
};
// Disk bar: used part of `width`; used is held to 0..totalMb.
BarSplit DiskBar(int width, std::int64_t totalMb, std::int64_t freeMb);
int DiskUsedPercent(std::int64_t totalMb, std::int64_t freeMb);
// Memory bar: the navy strip shows the amount the numbers show (free or used).
BarSplit MemoryBar(int width, const MemoryFigures& m, bool showFree);
// The percentage shown in bars-only mode (free or used).
int MemoryPercent(const MemoryFigures& m, bool showFree);

}  // namespace lumibar
