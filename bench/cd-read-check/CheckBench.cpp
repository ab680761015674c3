// sorvent_check [--quick]
// 1. A read check of a fixture disc on R: through the real dialog, as a
//    ratio to a bare depth-first _open/_read walk of the same files in the
//    same chunks, both run here.
// 2. Adding log lines at the end of the log, as a ratio to rewriting the
//    log's whole text for every line, and the cost of a line in a long log
//    as a ratio to its cost in an empty one.
#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cd-read-check/resources/resource.h"
#include "cd-read-check/ui/SorventDialog.h"

CWinApp g_benchApp("sorvent_check");

namespace {

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// The dialog with its closing box recorded instead of shown.
class BenchDialog : public CSorventDialog {
 public:
  std::string lastBox;
  using CSorventDialog::AppendLog;
  using CSorventDialog::ClearLog;

 protected:
  void ShowMessage(const std::string& text, const char*, sorvent::BoxIcon) override {
    lastBox = text;
  }
};

bool WriteFileOfSize(const std::string& path, size_t bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::string chunk(65536, 'x');
  bool ok = true;
  while (ok && bytes > 0) {
    DWORD n = static_cast<DWORD>(std::min(bytes, chunk.size())), done = 0;
    ok = WriteFile(f, chunk.data(), n, &done, nullptr) && done == n;
    bytes -= n;
  }
  CloseHandle(f);
  return ok;
}

long long g_rawBytes = 0;
std::vector<char> g_buffer(sorvent::kChunkBytes);

void RawWalk(const std::string& path) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "*.*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
    std::string p = path + fd.cFileName;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RawWalk(p + "\\");
      continue;
    }
    int fdn = _open(p.c_str(), _O_RDONLY | _O_BINARY);
    if (fdn < 0) continue;
    int n;
    while ((n = _read(fdn, g_buffer.data(), sorvent::kChunkBytes)) > 0) g_rawBytes += n;
    _close(fdn);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && !strcmp(argv[1], "--quick");
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);

  // The disc: 4 folders of files of 100 kB to 1 MB (quick: a quarter).
  const int filesPerFolder = quick ? 6 : 24;
  long long fixtureBytes = 0;
  for (int d = 0; d < 4; ++d) {
    std::string folder = "R:\\set" + std::to_string(d) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int i = 0; i < filesPerFolder; ++i) {
      size_t size = 102400 + static_cast<size_t>((i * 7919 + d * 104729) % 921600);
      if (!WriteFileOfSize(folder + "f" + std::to_string(i) + ".bin", size)) {
        std::printf("sorvent_check: cannot write the fixture on R:\n");
        return 1;
      }
      fixtureBytes += static_cast<long long>(size);
    }
  }

  BenchDialog dlg;
  if (!dlg.Create(IDD_SORVENT_DIALOG)) {
    std::printf("sorvent_check: cannot create the dialog\n");
    return 1;
  }
  dlg.ShowWindow(SW_SHOW);
  AfxPumpPendingMessages();

  const int rounds = quick ? 3 : 7;
  std::vector<double> raw, check;
  for (int r = 0; r < rounds; ++r) {
    g_rawBytes = 0;
    double t0 = Now();
    RawWalk("R:\\");
    raw.push_back(Now() - t0);
    t0 = Now();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_CD, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg.m_btnTest.m_hWnd));
    check.push_back(Now() - t0);
    if (g_rawBytes != fixtureBytes || dlg.BytesChecked() != fixtureBytes ||
        dlg.lastBox != "Check is complete!!!") {
      std::printf("sorvent_check: read %lld / %lld of %lld bytes, box \"%s\"\n", g_rawBytes,
                  static_cast<long long>(dlg.BytesChecked()), fixtureBytes, dlg.lastBox.c_str());
      return 1;
    }
  }
  const double rawS = Median(raw), checkS = Median(check);
  const long long chunks = fixtureBytes / sorvent::kChunkBytes;
  std::printf("read check / bare read: %.2f  (check %.1f ms, bare %.1f ms, %.1f MB, ~%lld chunks)\n",
              checkS / rawS, checkS * 1000, rawS * 1000, fixtureBytes / 1048576.0, chunks);

  // Log lines: the dialog's append against a whole-text rewrite per line.
  const int lines = quick ? 200 : 1000;
  const std::string line = "R:\\set0\\some-folder\\a-file-that-cannot-be-read.bin Error: ";
  dlg.ClearLog();
  double t0 = Now();
  for (int i = 0; i < lines; ++i) dlg.AppendLog(line);
  const double appendS = Now() - t0;
  dlg.ClearLog();
  t0 = Now();
  for (int i = 0; i < lines; ++i) {
    CString text = dlg.m_editLog.GetWindowText();
    text += (line + "\r\n").c_str();
    dlg.m_editLog.SetWindowText(text);
  }
  const double rewriteS = Now() - t0;
  std::printf("log append at end / whole-text rewrite: %.3f  (%d lines: %.1f ms against %.1f ms)\n",
              appendS / rewriteS, lines, appendS * 1000, rewriteS * 1000);

  // The same lines added to a log that already holds many: near 1 when a
  // line costs the same however long the log is.
  const int block = quick ? 300 : 1000, before = quick ? 3000 : 10000;
  dlg.ClearLog();
  t0 = Now();
  for (int i = 0; i < block; ++i) dlg.AppendLog(line);
  const double emptyS = Now() - t0;
  for (int i = block; i < before; ++i) dlg.AppendLog(line);
  t0 = Now();
  for (int i = 0; i < block; ++i) dlg.AppendLog(line);
  const double longS = Now() - t0;
  std::printf("log append after %d lines / into an empty log: %.2f  (%d lines: %.1f ms against %.1f ms)\n",
              before, longS / emptyS, block, longS * 1000, emptyS * 1000);
  dlg.DestroyWindow();
  return 0;
}
