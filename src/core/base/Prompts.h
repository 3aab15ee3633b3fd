#pragma once
#include "core/base/Outcome.h"

#include <string>
#include <vector>

// The one seam through which the program asks and tells the user. The editor answers with
// message boxes and file dialogs, the tests with a script, the command line on standard error.
enum class PromptIcon { None, Critical, Question, Exclamation, Information };
enum class PromptButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class PromptAnswer { OK, Cancel, Yes, No };

struct FileDialogRequest {
  std::string title;
  std::string filter;      // pairs of description and pattern, separated by "|"
  int filterIndex = 1;     // 1-based
  std::string initialDir;
  std::string fileName;
  std::string defaultExt;
  bool multiSelect = false;
};

struct FileDialogResult {
  bool ok = false;                 // false when the user cancelled
  std::vector<std::string> files;  // the chosen paths
  int filterIndex = 1;
};

class Prompts {
public:
  virtual ~Prompts() = default;
  virtual PromptAnswer Question(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                const std::string& title = {}) = 0;
  virtual void Message(const std::string& text, PromptIcon icon, const std::string& title = {}) = 0;
  virtual FileDialogResult OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual FileDialogResult SaveFileDialog(const FileDialogRequest& request) = 0;
  // The chosen folder, or the empty text when cancelled.
  virtual std::string PickFolder(const std::string& title, const std::string& startFolder) = 0;
  // A question answered by one of several named buttons: the index of the button chosen, or
  // cancelChoice when the user closed the box or pressed Escape. Enter presses defaultChoice.
  // Nobody answers here, so the choice is declined.
  virtual int Choose(const std::string& text, const std::vector<std::string>& choices, int defaultChoice,
                     int cancelChoice, PromptIcon icon, const std::string& title = {}) {
    (void)text, (void)choices, (void)defaultChoice, (void)icon, (void)title;
    return cancelChoice;
  }
};

// "WARNING!! Unable to <operation>" and, on the next line, "Reason: <reason>"; operations on a
// file name it between "[" and "]" in the operation text.
inline std::string FailureText(const std::string& operation, const std::string& reason) {
  return "WARNING!! Unable to " + operation + "\r\nReason: " + reason;
}

// Shows a failed outcome's reason with icon; a done or cancelled one shows nothing. True when done.
inline bool ShowOutcome(Prompts& prompts, const Outcome& outcome, PromptIcon icon = PromptIcon::Critical) {
  if (outcome.status() == Outcome::Status::Failed) prompts.Message(outcome.reason(), icon);
  return outcome.ok();
}
