// OpenTreeFile reads files from anyone. The first input byte picks the plain or the scrambled
// form; the rest is the file. Restored images go to a scratch media library that is emptied after
// every run.
#include "app/Prompts.h"
#include "files/modScramble.h"
#include "files/modTree.h"
#include "model/modCommon.h"
#include "model/modPaths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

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

// The scratch folder, removed when the fuzzer exits (kept alive past static destruction).
const std::string& Scratch() {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string root = Scratch();
  modMain::MediaPath = root + "Media/";
  std::filesystem::create_directories(modMain::MediaPath);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) text = "QZ" + modCommon::Scramble(text);
  modCommon::WriteFileText(root + "in.tree", text);

  SilentPrompts prompts;
  ItemPtr base;
  modTree::OpenTreeFile(root + "in.tree", base, prompts);
  if (!base) std::abort();
  // Whatever was read must write back.
  modTree::SaveTreeFile(root + "out.tree", *base, prompts);

  std::error_code ec;
  std::filesystem::remove_all(modMain::MediaPath, ec);
  return 0;
}
