#pragma once
// A scripted stand-in for the user: records every text it is shown and answers from queues.
// A prompt the test did not expect (an empty queue) fails the test.
#include "core/base/Prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

class FakePrompts : public Prompts {
public:
  struct Shown {
    std::string kind; // "question", "choice", "message", "open", "save", "folder"
    std::string text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::OK;
    std::vector<std::string> choices; // the named buttons of a choice
  };

  std::vector<Shown> shown;
  std::deque<PromptAnswer> answers;
  std::deque<FileDialogResult> fileResults;
  std::deque<std::string> folders;
  std::deque<std::string> chosen; // the captions of the buttons to press, in order
  std::vector<FileDialogRequest> fileRequests;
  bool messagesExpected = true; // messages need no answer; set false to fail on any message

  PromptAnswer Question(const std::string& text, PromptButtons buttons, PromptIcon icon,
                        const std::string& = {}) override {
    shown.push_back({"question", text, icon, buttons, {}});
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return PromptAnswer::Cancel;
    }
    PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void Message(const std::string& text, PromptIcon icon, const std::string& = {}) override {
    shown.push_back({"message", text, icon, PromptButtons::OK, {}});
    if (!messagesExpected) ADD_FAILURE() << "unexpected message: " << text;
  }
  FileDialogResult OpenFileDialog(const FileDialogRequest& request) override {
    return File("open", request);
  }
  FileDialogResult SaveFileDialog(const FileDialogRequest& request) override {
    return File("save", request);
  }
  std::string PickFolder(const std::string& title, const std::string&) override {
    shown.push_back({"folder", title, PromptIcon::None, PromptButtons::OK, {}});
    if (folders.empty()) {
      ADD_FAILURE() << "unexpected folder picker: " << title;
      return {};
    }
    std::string f = folders.front();
    folders.pop_front();
    return f;
  }

  int Choose(const std::string& text, const std::vector<std::string>& choices, int, int cancelChoice,
             PromptIcon icon, const std::string& = {}) override {
    shown.push_back({"choice", text, icon, PromptButtons::OK, choices});
    if (chosen.empty()) {
      ADD_FAILURE() << "unexpected choice: " << text;
      return cancelChoice;
    }
    std::string caption = chosen.front();
    chosen.pop_front();
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i] == caption) return static_cast<int>(i);
    ADD_FAILURE() << "no button " << caption << " in: " << text;
    return cancelChoice;
  }

  // The texts of the messages shown, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& s : shown)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }

private:
  FileDialogResult File(const char* kind, const FileDialogRequest& request) {
    shown.push_back({kind, request.title, PromptIcon::None, PromptButtons::OK, {}});
    fileRequests.push_back(request);
    if (fileResults.empty()) {
      ADD_FAILURE() << "unexpected file dialog: " << request.title;
      return {};
    }
    FileDialogResult r = fileResults.front();
    fileResults.pop_front();
    return r;
  }
};
