#pragma once
// Platform-free rules of the report list (CReportListView): the item-data
// marks, the "..." fitting of a cell text and the sort of rows by one
// column's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reportrows {

// High bits of a row's item data; the lower bits belong to the dialog.
enum ItemDataFlags : std::uint32_t {
  kShaded = 0x80000000u,  // drawn on the group shade
  kLocked = 0xC0000000u,  // with the shade bit: grey, never highlighted or toggled
};
inline bool IsLocked(std::uint32_t data) { return data >= kLocked; }
inline bool IsShaded(std::uint32_t data) { return (data & kShaded) != 0; }

// State images of the check box (bits 12-15 of a row's state).
constexpr unsigned kStateImageMask = 0xF000;
constexpr unsigned kUnchecked = 0x1000;
constexpr unsigned kChecked = 0x2000;
inline unsigned StateImage(unsigned state) { return (state & kStateImageMask) >> 12; }
// The state bits a sort moves with a row: state image, overlay, cut, drop
// highlight, focus and selection.
constexpr unsigned kMovedStateMask = 0xFF0F;

constexpr std::size_t kFits = static_cast<std::size_t>(-1);

// How much of `text` to keep before "..." so that the kept part's width plus
// `margin` plus `dotsWidth` is at most `width`; kFits when the whole text
// plus the margin fits (or it is empty). Never less than the first
// character; cuts fall on UTF-8 character boundaries.
// `measure(std::string_view)` gives a text's width in pixels.
template <class Measure>
std::size_t EllipsisCut(std::string_view text, int width, int margin, int dotsWidth,
                        const Measure& measure) {
  if (text.empty() || measure(text) + margin <= width) return kFits;
  auto charStart = [&](std::size_t i) {
    return (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  };
  std::size_t first = 1;
  while (first < text.size() && !charStart(first)) ++first;
  std::size_t cut = text.size() - 1;
  for (;; --cut) {
    while (cut > first && !charStart(cut)) --cut;
    if (cut <= first || measure(text.substr(0, cut)) + margin + dotsWidth <= width) break;
  }
  return cut < first ? first : cut;
}

// Sorts rows low..high of `rows` by their text (bytes compared as unsigned
// characters) with a quicksort that swaps rows in place and recurses into the
// smaller part only, so its depth stays logarithmic. Rows with equal texts
// are never swapped. `rows` provides:
//   std::string Text(int row)                 the row's text (a copy)
//   int Compare(int row, const std::string&)  <0, 0, >0 as the row's text
//   bool SameText(int a, int b)
//   void Swap(int a, int b)                   exchanges everything of two rows
template <class Rows>
void SortRange(Rows& rows, bool ascending, int low, int high) {
  while (low < high) {
    const std::string pivot = rows.Text(low + (high - low) / 2);
    int lo = low, hi = high;
    while (lo <= hi) {
      if (ascending) {
        while (lo < high && rows.Compare(lo, pivot) < 0) ++lo;
        while (hi > low && rows.Compare(hi, pivot) > 0) --hi;
      } else {
        while (lo < high && rows.Compare(lo, pivot) > 0) ++lo;
        while (hi > low && rows.Compare(hi, pivot) < 0) --hi;
      }
      if (lo <= hi) {
        if (lo != hi && !rows.SameText(lo, hi)) rows.Swap(lo, hi);
        ++lo;
        --hi;
      }
    }
    // The parts low..hi and lo..high are disjoint: sort the smaller one
    // now and go on with the larger.
    if (hi - low < high - lo) {
      if (low < hi) SortRange(rows, ascending, low, hi);
      low = lo;
    } else {
      if (lo < high) SortRange(rows, ascending, lo, high);
      high = hi;
    }
  }
}

// Runs SortRange over texts held in memory: `texts` comes back in sorted
// order, and from[i] of the result is the index (into the texts as given)
// of the row that ends at position i. The same comparisons and swaps as a
// sort of the rows themselves, so the same order, equal texts included.
inline std::vector<int> SortedOrder(std::vector<std::string>& texts, bool ascending) {
  struct Held {
    std::vector<std::string>& texts;
    std::vector<int> from;
    std::string Text(int r) const { return texts[static_cast<size_t>(r)]; }
    int Compare(int r, const std::string& pivot) const {
      return texts[static_cast<size_t>(r)].compare(pivot);
    }
    bool SameText(int a, int b) const {
      return texts[static_cast<size_t>(a)] == texts[static_cast<size_t>(b)];
    }
    void Swap(int a, int b) {
      std::swap(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)]);
      std::swap(from[static_cast<size_t>(a)], from[static_cast<size_t>(b)]);
    }
  } held{texts, std::vector<int>(texts.size())};
  for (size_t i = 0; i < texts.size(); ++i) held.from[i] = static_cast<int>(i);
  if (texts.size() > 1) SortRange(held, ascending, 0, static_cast<int>(texts.size()) - 1);
  return std::move(held.from);
}

// Checks the list's sort request for a list of `count` rows: false (nothing
// to change) for a column the header lacks or fewer than two rows in
// low..high; a high of -1 becomes the last row.
inline bool SortBounds(int column, int columns, int count, int low, int& high) {
  if (column < 0 || column >= columns) return false;
  if (high == -1) high = count - 1;
  return low >= 0 && high < count && high > low;
}
// Sorts rows low..high of `rows` in place by the request; false when
// SortBounds refuses it.
template <class Rows>
bool SortRows(Rows& rows, int column, int columns, bool ascending, int low, int high) {
  if (!SortBounds(column, columns, rows.Count(), low, high)) return false;
  SortRange(rows, ascending, low, high);
  return true;
}

}  // namespace reportrows
