#pragma once
// A temporary folder for a test, and a temporary media library of small generated GIF images,
// which the test hands to what it reads and writes (Path()).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A single-colour GIF of the given size; transparent when asked. Pixels are coded without
// compression (a clear code every two pixels keeps every code three bits wide).
inline std::string MakeGif(int width, int height, uint32_t rgb = 0x000000, bool transparent = false) {
  std::string g = "GIF89a";
  auto word = [&](int v) { g += char(v & 0xFF), g += char((v >> 8) & 0xFF); };
  word(width), word(height);
  g += char(0x80), g += char(0), g += char(0); // global table of 2 colours
  g += char(rgb >> 16), g += char(rgb >> 8), g += char(rgb), g += "\xFF\xFF\xFF";
  if (transparent) g += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
  g += ',';
  word(0), word(0), word(width), word(height);
  g += char(0);
  g += char(2); // minimum code size
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc |= uint32_t(code) << bits;
    bits += 3;
    while (bits >= 8) bytes.push_back(uint8_t(acc & 0xFF)), acc >>= 8, bits -= 8;
  };
  long pixels = long(width) * height;
  for (long i = 0; i < pixels; ++i) {
    if (i % 2 == 0) put(4);
    put(0);
  }
  put(5);
  if (bits > 0) bytes.push_back(uint8_t(acc & 0xFF));
  for (size_t i = 0; i < bytes.size(); i += 255) {
    size_t n = std::min<size_t>(255, bytes.size() - i);
    g += char(n);
    g.append(reinterpret_cast<const char*>(bytes.data() + i), n);
  }
  g += char(0);
  g += ';';
  return g;
}

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bwtestXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    path_ += '/';
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // The folder, ending with a separator.
  const std::string& Path() const { return path_; }
  // Writes a file below the folder, making its folders; relative uses "/".
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = path_ + relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

private:
  std::string path_;
};

// A media library with the blank image, black plus/minus signs and tree lines; tests add what
// else they need.
class MediaLibrary : public TempFolder {
public:
  MediaLibrary() {
    Write("202.gif", MakeGif(2, 2, 0xFFFFFF, true));
    for (const char* name : {"plus", "minus"}) Write(std::string("PlusMinus/Black/") + name + ".gif", MakeGif(9, 9));
    for (const char* name : {"top", "mid", "btm", "hline", "vline"})
      Write(std::string("Treelines/Black/") + name + ".gif", MakeGif(20, 20, 0x808080));
  }
  // Adds an image under a media value with slashes (Bullet Icons/ball.gif).
  void Image(const std::string& value, int width, int height, uint32_t rgb = 0x0000FF) const {
    Write(value, MakeGif(width, height, rgb));
  }
};
