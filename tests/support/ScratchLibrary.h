#pragma once
// A scratch folder for one test, with a media library inside it (Media()) that the test hands to
// what it reads and writes.
#include "core/files/modAtomicFile.h"
#include "core/model/modCommon.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class ScratchLibrary {
public:
  ScratchLibrary() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern + "/";
    std::filesystem::create_directories(root_ + "Media");
  }
  ~ScratchLibrary() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchLibrary(const ScratchLibrary&) = delete;
  ScratchLibrary& operator=(const ScratchLibrary&) = delete;

  // The scratch folder, ending with "/".
  const std::string& Root() const { return root_; }
  std::string Media() const { return root_ + "Media/"; }
  // Writes a file below the scratch folder, making its folders.
  void Put(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path path(root_ + relative);
    std::filesystem::create_directories(path.parent_path());
    modAtomicFile::WriteFileText(path.string(), bytes, false); // scratch files need not reach the disk
  }
  std::string Get(const std::string& relative) const { return modCommon::ReadFileText(root_ + relative); }

private:
  std::string root_;
};
