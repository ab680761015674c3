#pragma once
// Export of what the main window shows: the list's rows as a text file of
// fixed columns, or the chart as a picture (one-bit bitmap, Windows
// metafile or enhanced metafile). Created for one export command. Files are
// written whole or not at all; failures raise EEngineError with the
// system's text.
#include <functional>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "space-analyser/engine/GraphDraw.h"
#include "space-analyser/ui/DisplayFill.h"

class TFileExport {
 public:
  TFileExport() = default;
  ~TFileExport() = default;

  // Asks for a file and a format, and writes the chart as a picture of
  // the given size (pixels). The chosen name, with the format's extension,
  // stays in the dialog for the next export. False when cancelled.
  bool ExportGraph(TGraphDraw& chart, vcl::TSaveDialog& dialog, int width, int height);
  // The chart on a white one-bit bitmap, saved as a BMP file.
  void SaveBitmap(TGraphDraw& chart, const std::string& fileName, int width, int height);
  // The chart as an enhanced metafile (EMF) or a Windows metafile (placeable WMF).
  void SaveMetafile(TGraphDraw& chart, const std::string& fileName, bool enhanced, int width,
                    int height);
  // Asks for a file and writes one line per row of the list. False when
  // cancelled.
  bool ExportList(vcl::TListView& list, vcl::TSaveDialog& dialog);

  // The text of the list: every row, in list order, as five columns of
  // 80 characters in all, each line ending in CR LF. WriteListText hands
  // it to `sink` in blocks of whole lines; SaveListText writes it whole
  // into the file or leaves no file.
  static std::string ListText(const vcl::TListView& list);
  static void WriteListText(const vcl::TListView& list,
                            const std::function<void(const std::string&)>& sink);
  static void SaveListText(const vcl::TListView& list, const std::string& fileName);
  // A row's name text (the full path of a file or folder, a group's name)
  // and the text the list shows in column `col` (2 size, 3 type, 4 date,
  // 5 attributes).
  static const std::string& RowName(const vcl::TListView& list, int row);
  static std::string RowCell(const vcl::TListView& list, int row, int col);
  enum {
    SizeColumn = display::kSizeColumn,
    TypeColumn = display::kTypeColumn,
    DateColumn = display::kModifiedColumn,
    AttrColumn = display::kAttributesColumn
  };
};
