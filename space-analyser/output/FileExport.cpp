#include "space-analyser/output/FileExport.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/GdiObjects.h"
#include "space-analyser/engine/AtomicFile.h"
#include "space-analyser/engine/DisplayItem.h"
#include "space-analyser/engine/GdiChartCanvas.h"
#include "space-analyser/output/PadString.h"

namespace {

// The name with its extension replaced by `ext` (".txt"), or given one.
std::string WithExtension(const std::string& name, const char* ext) {
  std::size_t slash = name.find_last_of("\\/:");
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

// A picture's format by the filter entry chosen: 1 bmp, 2 wmf, 3 emf.
const char* const kPictureExt[] = {".bmp", ".wmf", ".emf"};
int PictureEntry(int filterIndex) { return filterIndex < 1 || filterIndex > 3 ? 1 : filterIndex; }

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs the dialog until the user cancels or confirms a file that is new or
// that they agree to replace; `target` names the file an export writes for
// the choice the dialog holds.
bool AskForFile(vcl::TSaveDialog& dialog, const std::function<std::string()>& target) {
  struct Question {
    vcl::TSaveDialog& d;
    ~Question() { d.OnCanClose = nullptr; }
  } question{dialog};
  dialog.OnCanClose = [&] {
    const std::string file = target();
    return !Exists(file) || dialog.ConfirmReplace(file);
  };
  return dialog.Execute();
}

// An export's file, written whole into place or not at all.
TAtomicFile ExportFile(const std::string& fileName) {
  return TAtomicFile(fileName, [fileName](const char* verb) { return OpenErrorText(fileName, verb); }, "exp");
}

void WriteWhole(const std::string& fileName, const std::string& bytes) {
  TAtomicFile file = ExportFile(fileName);
  file.Write(bytes);
  file.Commit();
}

// Rows come in list order, far from the order their nodes were made in:
// the nodes of the rows a little ahead are fetched early, each step once
// the step before has arrived, so a row's reading does not wait on memory.
// The hints are SSE instructions (every processor since the Pentium III).
__attribute__((target("sse"))) void FetchAhead(const vcl::TListView& list, int row, int count) {
  auto item = [&](int r) { return static_cast<const TDisplayItem*>(list.Data(r)); };
  if (row + 16 < count) __builtin_prefetch(item(row + 16));
  if (row + 8 < count) {
    if (const TDisplayItem* d = item(row + 8)) {
      __builtin_prefetch(d->Name.data());
      if (d->DiskItem) {
        __builtin_prefetch(d->DiskItem);
        __builtin_prefetch(&d->DiskItem->LastWriteTime);
      }
    }
  }
  if (row + 4 < count) {
    const TDisplayItem* d = item(row + 4);
    if (d && d->DiskItem) {
      __builtin_prefetch(d->DiskItem->Path.data());
      __builtin_prefetch(d->DiskItem->Name.data());
    }
  }
}

[[noreturn]] void PictureFailed(const std::string& fileName) {
  throw EEngineError(OpenErrorText(fileName, "create"));
}

// Draws the chart as it is shown, never highlighting the selection, with
// the screen's default GUI font for its texts.
void DrawChart(TGraphDraw& chart, HDC dc, int width, int height) {
  win32::SelectGuard font(dc, GetStockObject(DEFAULT_GUI_FONT));
  TGdiChartCanvas canvas(dc);
  chart.DrawKeepingLayout(canvas, 0, 0, width, height, true, 1);
}

}  // namespace

std::string TFileExport::RowCell(const vcl::TListView& list, int row, int col) {
  std::string text;
  list.AppendCell(row, col, text);  // not kept: a print reads every row once
  return text;
}

const std::string& TFileExport::RowName(const vcl::TListView& list, int row) {
  static const std::string none;
  auto* item = static_cast<const TDisplayItem*>(list.Data(row));
  if (!item) return none;
  return item->Kind != ikCollection && item->DiskItem ? item->DiskItem->Path : item->Name;
}

void TFileExport::WriteListText(const vcl::TListView& list,
                                const std::function<void(const std::string&)>& sink) {
  // Lines go out in blocks that stay in the cache, never as one text of
  // the whole list.
  const std::size_t block = 64 * 1024;
  std::string out;
  out.reserve(block + 1024);
  // A virtual list's cells are read without being kept.
  std::string cell;
  auto column = [&](int row, int col, int width, bool right) {
    cell.clear();
    list.AppendCell(row, col, cell);
    AppendPadded(out, cell, width, right, pmCutEnd);
    out += col == AttrColumn ? "\r\n" : " ";
  };
  const int n = list.Count();
  const bool ahead = list.VirtualRows();
  for (int row = 0; row < n; ++row) {
    if (ahead) FetchAhead(list, row, n);
    AppendPadded(out, RowName(list, row), 26, false, pmCutMiddle);
    out += ' ';
    column(row, TypeColumn, 17, false);
    column(row, SizeColumn, 9, true);
    column(row, DateColumn, 20, false);
    column(row, AttrColumn, 4, false);
    if (out.size() >= block) {
      sink(out);
      out.clear();
    }
  }
  if (!out.empty()) sink(out);
}

std::string TFileExport::ListText(const vcl::TListView& list) {
  std::string text;
  WriteListText(list, [&](const std::string& lines) { text += lines; });
  return text;
}

void TFileExport::SaveListText(const vcl::TListView& list, const std::string& fileName) {
  TAtomicFile file = ExportFile(fileName);
  WriteListText(list, [&](const std::string& lines) { file.Write(lines); });
  file.Commit();
}

bool TFileExport::ExportList(vcl::TListView& list, vcl::TSaveDialog& dialog) {
  dialog.SetTitle("Export List");
  dialog.SetDefaultExt("txt");
  dialog.SetFilter("Text Files (*.txt)|*.txt");
  dialog.SetFilterIndex(1);
  // The name of the last export, as a text file.
  if (!dialog.FileName().empty()) dialog.SetFileName(WithExtension(dialog.FileName(), ".txt"));
  if (!AskForFile(dialog, [&] { return dialog.FileName(); })) return false;
  SaveListText(list, dialog.FileName());
  return true;
}

bool TFileExport::ExportGraph(TGraphDraw& chart, vcl::TSaveDialog& dialog, int width, int height) {
  dialog.SetTitle("Export Image");
  dialog.SetDefaultExt("bmp");
  dialog.SetFilter(
      "Bitmap Files (*.bmp)|*.bmp|Windows Metafiles (*.wmf)|*.wmf|Enhanced Metafiles (*.emf)|*.emf");
  // The name of the last export, in the format offered.
  dialog.SetFilterIndex(PictureEntry(dialog.FilterIndex()));
  if (!dialog.FileName().empty())
    dialog.SetFileName(WithExtension(dialog.FileName(), kPictureExt[dialog.FilterIndex() - 1]));
  // The format chosen decides the extension, whatever was typed.
  auto target = [&] {
    return WithExtension(dialog.FileName(), kPictureExt[PictureEntry(dialog.FilterIndex()) - 1]);
  };
  if (!AskForFile(dialog, target)) return false;
  const int entry = PictureEntry(dialog.FilterIndex());
  const std::string name = target();
  dialog.SetFileName(name);
  if (entry == 1)
    SaveBitmap(chart, name, width, height);
  else
    SaveMetafile(chart, name, entry == 3, width, height);
  return true;
}

void TFileExport::SaveBitmap(TGraphDraw& chart, const std::string& fileName, int width, int height) {
  if (width <= 0 || height <= 0) PictureFailed(fileName);
  struct Mono {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{};
  info.h.biSize = sizeof info.h;
  info.h.biWidth = width;
  info.h.biHeight = height;
  info.h.biPlanes = 1;
  info.h.biBitCount = 1;
  info.h.biCompression = BI_RGB;
  info.h.biClrUsed = 2;
  info.colours[1] = {255, 255, 255, 0};
  void* bits = nullptr;
  win32::Bitmap bmp(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                     &bits, nullptr, 0));
  win32::MemoryDC dc(nullptr);
  if (!bmp || !dc.get() || !bits) PictureFailed(fileName);
  const std::size_t stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  const std::size_t imageSize = stride * static_cast<std::size_t>(height);
  std::memset(bits, 0xFF, imageSize);  // white
  {
    win32::SelectGuard keep(dc.get(), bmp.get());
    DrawChart(chart, dc.get(), width, height);
    GdiFlush();
  }
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;  // "BM"
  fh.bfOffBits = sizeof fh + sizeof info;
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + imageSize);
  info.h.biSizeImage = static_cast<DWORD>(imageSize);
  std::string bytes;
  bytes.reserve(fh.bfSize);
  bytes.append(reinterpret_cast<const char*>(&fh), sizeof fh);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  bytes.append(static_cast<const char*>(bits), imageSize);
  WriteWhole(fileName, bytes);
}

void TFileExport::SaveMetafile(TGraphDraw& chart, const std::string& fileName, bool enhanced,
                               int width, int height) {
  if (width <= 0 || height <= 0) PictureFailed(fileName);
  win32::ClientDC screen(nullptr);
  // The frame in 0.01 mm for a picture of width x height screen pixels.
  RECT frame{0, 0,
             MulDiv(width * 100, GetDeviceCaps(screen, HORZSIZE), GetDeviceCaps(screen, HORZRES)),
             MulDiv(height * 100, GetDeviceCaps(screen, VERTSIZE), GetDeviceCaps(screen, VERTRES))};
  HDC dc = CreateEnhMetaFileA(screen, nullptr, &frame, "Cindertallow\0Chart\0");
  HENHMETAFILE emf = nullptr;
  if (dc) {
    DrawChart(chart, dc, width, height);
    emf = CloseEnhMetaFile(dc);
  }
  std::string bytes;
  if (emf) {
    if (enhanced) {
      UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
      bytes.resize(size);
      if (size == 0 || GetEnhMetaFileBits(emf, size, reinterpret_cast<BYTE*>(&bytes[0])) != size)
        bytes.clear();
    } else {
      // A placeable metafile: a header giving the picture's size in
      // screen pixels (as units per inch), then the metafile records.
      SetMapMode(screen, MM_ANISOTROPIC);
      UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
      std::vector<BYTE> wmf(size);
      if (size && GetWinMetaFileBits(emf, size, wmf.data(), MM_ANISOTROPIC, screen) == size) {
        const int inch = GetDeviceCaps(screen, LOGPIXELSX);
        WORD h[11] = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<WORD>(width), static_cast<WORD>(height),
                      static_cast<WORD>(inch), 0, 0, 0};
        WORD sum = 0;
        for (int i = 0; i < 10; ++i) sum ^= h[i];
        h[10] = sum;
        bytes.assign(reinterpret_cast<const char*>(h), sizeof h);
        bytes.append(reinterpret_cast<const char*>(wmf.data()), wmf.size());
      }
    }
    DeleteEnhMetaFile(emf);
  }
  if (bytes.empty()) PictureFailed(fileName);
  WriteWhole(fileName, bytes);
}
