#pragma once
// The view builder: owns the current view tree and builds any of the five
// views from the disk tree of the attached TScanDisk (which it borrows).
// Filling the tree view, list and chart from a view is the windows' part.
//
// The view borrows disk nodes: call Clear before the disk tree is replaced
// (a scan or a load), and build again afterwards.
#include <cstdint>
#include <string>

#include "space-analyser/engine/DisplayItem.h"
#include "space-analyser/engine/EngineTypes.h"

class TScanDisk;

class TSortDisplay {
 public:
  explicit TSortDisplay(TStatusSink statusBar = {});
  ~TSortDisplay();
  TSortDisplay(const TSortDisplay&) = delete;
  TSortDisplay& operator=(const TSortDisplay&) = delete;

  TStatusSink StatusBar;           // receives "Sorting folders: %d of %d"
  TScanDisk* ScanDisk = nullptr;   // borrowed
  TDisplayItem* Root = nullptr;    // owned; none before the first build
  std::int64_t FoldersSorted = 0;  // folders met by the current build
  bool TreeFilled = false;         // the tree view shows the current view

  void SetScanDisk(TScanDisk* scanDisk) { ScanDisk = scanDisk; }

  // Sets TreeFilled false and replaces the view by view `kind` of
  // ScanDisk->Root (which must exist). Checks CheckStop once per child list
  // walked; after a stop Root holds the part built so far. A kind outside
  // 0..4 builds view 0. Running out of memory releases the view (Root none)
  // and throws EEngineError("Out of memory").
  void BuildView(TViewKind kind);

  // Releases the view (Root none, TreeFilled false).
  void Clear();

  // Image of a node among the 35 file images: size class * 5, plus 4 for a
  // file, 2 for a folder or drive, 0 for a collection.
  static std::int32_t IconIndex(TItemKind kind, std::int64_t size);
  // Size class 0..5 of a byte count (0: empty; then by whole KB: 1-9,
  // 10-99, 100-1023, 1024-10240, above 10240).
  static int SizeClass(std::int64_t bytes);
  // Group text of a size class ("Less than 1KB" ... "10MB or greater").
  static const char* SizeClassText(int sizeClass);
};
