// Identification of a library folder of 2,000 images beside the bare cost of opening each file
// and reading its first 256 bytes, measured in the same run and printed as a ratio.
#include "core/media/modImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string BE16(unsigned v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string LE16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string LE32(unsigned v) { return LE16(v & 0xFFFF) + LE16(v >> 16); }
std::string Seg(int code, size_t payload) {
  return std::string{char(0xFF), char(code)} + BE16(unsigned(payload + 2)) + std::string(payload, '\x11');
}

// Files shaped like an encoder's output: a JPEG carries the usual tables before its frame and
// scan headers, every second one a 6 KB metadata block in front of them as a camera writes it.
std::string ImageBytes(int i) {
  unsigned w = 16 + i % 64, h = 16 + i % 48;
  std::string data(1200, '\x5A');
  switch (i % 5) {
  case 0:
    return "GIF89a" + LE16(w) + LE16(h) + data;
  case 1:
    return "\x89PNG\r\n\x1A\n" + std::string("\0\0\0\x0DIHDR", 8) + BE16(0) + BE16(w) + BE16(0) + BE16(h) + data;
  case 2:
    return "BM" + std::string(12, '\0') + LE32(40) + LE32(w) + LE32(h) + data;
  default: {
    std::string jpeg = "\xFF\xD8" + Seg(0xE0, 14);
    if (i % 2) jpeg += Seg(0xE1, 6000);
    jpeg += Seg(0xDB, 65) + Seg(0xDB, 65);
    jpeg += std::string("\xFF\xC0\x00\x11\x08", 5) + BE16(h) + BE16(w) + std::string(10, '\x01');
    jpeg += Seg(0xC4, 29) + Seg(0xC4, 179) + Seg(0xC4, 29) + Seg(0xC4, 179) + Seg(0xDA, 10);
    return jpeg + data;
  }
  }
}

struct Library {
  std::string dir;
  Library() {
    std::string tmpl = (fs::temp_directory_path() / "bw-bench-images-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl + "/";
    static const char* ext[] = {".gif", ".png", ".bmp", ".jpg", ".jpg"};
    for (int i = 0; i < 2000; ++i)
      std::ofstream(dir + "image" + std::to_string(i) + ext[i % 5], std::ios::binary) << ImageBytes(i);
  }
  ~Library() { fs::remove_all(dir); }
  std::vector<std::string> List() const {
    std::vector<std::string> files;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') files.push_back(dir + e->d_name);
      ::closedir(d);
    }
    return files;
  }
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_IdentifyLibraryFolder(benchmark::State& state) {
  static Library library;
  double identify = 0, bare = 0;
  size_t files = 0;
  for (auto _ : state) {
    // Both passes list the folder, as the library dialog does on every refresh.
    auto start = std::chrono::steady_clock::now();
    for (const std::string& path : library.List()) benchmark::DoNotOptimize(modImage::GetImageInfo(path));
    double t = Seconds(start);
    identify += t;
    state.SetIterationTime(t);

    start = std::chrono::steady_clock::now();
    std::vector<std::string> paths = library.List();
    for (const std::string& path : paths) {
      char buf[256];
      int fd = ::open(path.c_str(), O_RDONLY);
      benchmark::DoNotOptimize(::read(fd, buf, sizeof buf));
      ::close(fd);
    }
    bare += Seconds(start);
    files = paths.size();
  }
  double n = double(state.iterations()) * double(files);
  state.counters["files"] = double(files);
  state.counters["identify_us_per_file"] = identify / n * 1e6;
  state.counters["bare_us_per_file"] = bare / n * 1e6;
  state.counters["ratio"] = identify / bare;
}
BENCHMARK(BM_IdentifyLibraryFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
