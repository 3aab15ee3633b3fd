#pragma once
// The command line's answer to the program's prompts: messages go to standard error, questions
// and dialogs are declined, since nobody is there to answer them.
#include "core/base/Prompts.h"

#include <cstdio>
#include <string>

class CliPrompts : public Prompts {
public:
  PromptAnswer Question(const std::string& text, PromptButtons buttons, PromptIcon, const std::string& = {}) override {
    Print(text);
    return buttons == PromptButtons::OK ? PromptAnswer::OK : PromptAnswer::Cancel;
  }
  void Message(const std::string& text, PromptIcon, const std::string& = {}) override { Print(text); }
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  std::string PickFolder(const std::string&, const std::string&) override { return {}; }

private:
  static void Print(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
  }
};
