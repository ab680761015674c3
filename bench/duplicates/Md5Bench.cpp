// reporter_md5 [--quick] [MiB]
// Digests one file of 256 MiB (16 MiB with --quick) with the reporter's MD5,
// read in 4096-byte blocks as the duplicate search reads, and prints its speed
// as a ratio to the host's md5sum over the same file, started from here
// through Wine's \\?\unix\ paths. Best of three, in turns, file cached.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "disk-reporter/cleanup/Md5.h"

namespace {

bool MakeFile(const char* path, size_t mib) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::vector<unsigned char> block(1 << 20);
  unsigned x = 12345;
  for (size_t m = 0; m < mib; ++m) {
    for (unsigned char& b : block) b = static_cast<unsigned char>((x = x * 1103515245 + 12345) >> 16);
    if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
      std::fclose(f);
      return false;
    }
  }
  return std::fclose(f) == 0;
}

// The reporter's digest of a file, as the search reads it; "" when unreadable.
std::string DigestFile(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return "";
  // The 4096-byte blocks come from a 64 KiB stream buffer: one system read
  // for sixteen blocks.
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  Md5Context ctx;
  Md5Init(ctx);
  unsigned char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) Md5Update(ctx, block, n);
  std::fclose(f);
  unsigned char digest[16];
  Md5Final(digest, ctx);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return hex;
}

std::string UnixPath(const char* path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  auto toUnix = reinterpret_cast<ToUnix>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  if (!toUnix) return "";
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, MAX_PATH);
  char* p = toUnix(wide);
  if (!p) return "";
  std::string s = p;
  HeapFree(GetProcessHeap(), 0, p);
  return s;
}

// Runs the host's md5sum on `unixPath` through the host's shell and returns
// its digest ("" on failure). Wine does not let a Win32 program wait for a
// Unix process, so the shell renames its finished output into place and the
// wait polls for that file.
std::string HostMd5sum(const std::string& unixPath, const char* outPath) {
  DeleteFileA(outPath);
  const std::string unixOut = UnixPath(outPath);
  if (unixOut.empty()) return "";
  std::string cmd = "\\\\?\\unix\\bin\\sh -c \"/usr/bin/md5sum '" + unixPath + "' > '" +
                    unixOut + ".part'; mv '" + unixOut + ".part' '" + unixOut + "'\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return "";
  // Wine gives a Linux program no process handle and leaves hThread unset:
  // closing it could close a handle of this process.
  if (pi.hProcess) {
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  for (int i = 0; i < 600000 && GetFileAttributesA(outPath) == INVALID_FILE_ATTRIBUTES; ++i)
    Sleep(0);
  char line[64] = {};
  FILE* f = std::fopen(outPath, "rb");
  if (!f) return "";
  size_t n = std::fread(line, 1, 32, f);
  std::fclose(f);
  return n == 32 ? std::string(line, 32) : "";
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  size_t mib = 256;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    else mib = static_cast<size_t>(std::max(1, std::atoi(argv[i])));
  }
  if (quick) mib = 16;
  const char* path = "D:\\big.bin";
  if (!MakeFile(path, mib)) {
    std::printf("cannot write %s\n", path);
    return 1;
  }
  const std::string unixPath = UnixPath(path);
  double ours = 1e30, host = 1e30;
  std::string ourDigest, hostDigest;
  DigestFile(path);  // bring the file into the cache
  for (int round = 0; round < 3; ++round) {
    double t0 = bench::Now();
    ourDigest = DigestFile(path);
    double t1 = bench::Now();
    hostDigest = HostMd5sum(unixPath, "D:\\md5sum.txt");
    double t2 = bench::Now();
    ours = std::min(ours, t1 - t0);
    host = std::min(host, t2 - t1);
  }
  if (ourDigest.empty() || hostDigest.empty() || ourDigest != hostDigest) {
    std::printf("digests differ: ours %s, md5sum %s\n", ourDigest.c_str(), hostDigest.c_str());
    return 1;
  }
  const double mb = static_cast<double>(mib);
  {
    std::vector<unsigned char> mem(mib << 20, 7);
    double best = 1e30;
    for (int r = 0; r < 3; ++r) {
      double t0 = bench::Now();
      Md5Context ctx;
      Md5Init(ctx);
      for (size_t i = 0; i < mem.size(); i += 4096) Md5Update(ctx, &mem[i], 4096);
      unsigned char d[16];
      Md5Final(d, ctx);
      best = std::min(best, bench::Now() - t0);
    }
    std::printf("in memory: %.0f MiB/s\n", mb / best);
    FILE* f = std::fopen(path, "rb");
    unsigned char block[4096];
    double t0 = bench::Now();
    while (std::fread(block, 1, sizeof block, f) > 0) {}
    std::printf("read only: %.0f MiB/s\n", mb / (bench::Now() - t0));
    std::fclose(f);
  }
  std::printf("%zu MiB file%s: MD5 here %.3f s (%.0f MiB/s), host md5sum %.3f s (%.0f MiB/s)\n",
              mib, quick ? " [quick]" : "", ours, mb / ours, host, mb / host);
  std::printf("MD5 speed / md5sum speed: %.2f (target at least 0.9)\n", host / ours);
  DeleteFileA(path);
  DeleteFileA("D:\\md5sum.txt");
  return 0;
}
