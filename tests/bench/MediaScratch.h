#pragma once
// A scratch folder holding a media library (media) of 100 images of 1-64 KiB in five category
// folders, which the benchmarks hand to what they read and write.
#include "core/files/modAtomicFile.h"
#include "core/model/modCommon.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

struct MediaScratch {
  std::string root; // ends with a separator
  std::string media;  // the library, below root

  // seed: the images' bytes, so that each benchmark keeps its own.
  explicit MediaScratch(unsigned seed) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern + "/";
    media = root + "Media/";
    std::mt19937 gen(seed);
    for (int i = 0; i < 100; ++i) {
      std::string folder = media + "Category " + std::to_string(i % 5) + "/";
      std::filesystem::create_directories(folder);
      std::string bytes(1024 + gen() % (63 * 1024), '\0');
      for (char& c : bytes) c = static_cast<char>(gen());
      modAtomicFile::WriteFileText(folder + "image" + std::to_string(i) + ".gif", bytes);
    }
  }
  ~MediaScratch() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  MediaScratch(const MediaScratch&) = delete;
  MediaScratch& operator=(const MediaScratch&) = delete;

  // The media value of image i, as a tree file keeps it.
  static std::string Image(int i) {
    return "Category%20" + std::to_string(i % 5) + "\\image" + std::to_string(i) + ".gif";
  }
};
