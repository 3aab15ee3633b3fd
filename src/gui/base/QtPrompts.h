#pragma once
#include "core/base/Prompts.h"

class QWidget;

// The editor's prompts: message boxes and file dialogs over the given window, titled
// "Branchwork" unless a prompt has a title of its own.
class QtPrompts : public Prompts {
public:
  explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }

  PromptAnswer Question(const std::string& text, PromptButtons buttons, PromptIcon icon,
                        const std::string& title = {}) override;
  void Message(const std::string& text, PromptIcon icon, const std::string& title = {}) override;
  FileDialogResult OpenFileDialog(const FileDialogRequest& request) override;
  FileDialogResult SaveFileDialog(const FileDialogRequest& request) override;
  std::string PickFolder(const std::string& title, const std::string& startFolder) override;
  int Choose(const std::string& text, const std::vector<std::string>& choices, int defaultChoice, int cancelChoice,
             PromptIcon icon, const std::string& title = {}) override;

private:
  FileDialogResult Run(const FileDialogRequest& request, bool save);
  QWidget* owner_;
};
