#pragma once
// What the fuzz targets that read files share: prompts that answer nothing, and a scratch folder.
#include "core/base/Prompts.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class SilentPrompts : public Prompts {
public:
  PromptAnswer Question(const std::string&, PromptButtons, PromptIcon, const std::string&) override {
    return PromptAnswer::Cancel;
  }
  void Message(const std::string&, PromptIcon, const std::string&) override {}
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  std::string PickFolder(const std::string&, const std::string&) override { return {}; }
};

// The fuzzer's scratch folder, ending with "/", removed when the fuzzer exits (kept alive past
// static destruction).
inline const std::string& Scratch() {
  static const std::string* root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    auto* path = new std::string(pattern + "/");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return path;
  }();
  return *root;
}
