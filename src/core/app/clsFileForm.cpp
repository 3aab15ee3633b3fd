#include "core/app/clsFileForm.h"

#include "core/files/modRecovery.h"
#include "core/files/modTree.h"
#include "core/model/PropNames.h"
#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"

using modCommon::FolderOf;
using modCommon::Trim;

clsFileForm::clsFileForm(Prompts& prompts, clsDocument& document, std::string mediaPath)
    : prompts_(prompts), document_(document), mediaPath_(std::move(mediaPath)) {}

bool clsFileForm::Exists() const {
  return !document_.FileName().empty() && modCommon::FileExists(document_.FileName(), true);
}

std::string clsFileForm::FileName() const {
  if (!document_.IsOpen()) return {};
  return document_.FileName().empty() ? "Untitled" + ext_ : document_.FileName();
}

std::string clsFileForm::DialogFolder() const {
  return document_.FileName().empty() ? defaultPath_ : FolderOf(document_.FileName());
}

template <class Work>
auto clsFileForm::Working(Work&& work) {
  struct Busy {
    const std::function<void(bool)>& working;
    explicit Busy(const std::function<void(bool)>& w) : working(w) {
      if (working) working(true);
    }
    ~Busy() {
      if (working) working(false);
    }
  } busy(working_);
  return work();
}

void clsFileForm::Take(ItemPtr base, const std::string& file) {
  // The base item's label is the file's name; it follows the name, not the undo stack.
  base->setValueIf(PropNames::Label, PropValue(modTree::TreeLabel(file.empty() ? "Untitled" + ext_ : file)));
  document_.Open(std::move(base), file);
}

Outcome clsFileForm::QuerySave() {
  if (!Changed()) return Outcome::Done();
  switch (prompts_.Question("Do you want to save the current file?", PromptButtons::YesNoCancel,
                            PromptIcon::Question)) {
  case PromptAnswer::No:
    return Outcome::Done();
  case PromptAnswer::Yes:
    return SaveFile(false);
  default:
    return Outcome::Cancelled();
  }
}

Outcome clsFileForm::NewFile(const std::string& templateFile) {
  Made<ItemPtr> read = Working([&] { return modTree::ReadDocument(templateFile, {.mediaPath = mediaPath_}); });
  if (read) NewFile(std::move(read.value));
  return std::move(read.outcome);
}

void clsFileForm::NewFile(ItemPtr base) {
  if (!base) return;
  guard_.Release();
  Take(std::move(base), {});
}

Outcome clsFileForm::OpenFile(const std::string& openFile) {
  if (Outcome asked = QuerySave(); !asked) return asked;
  std::string file = openFile;
  if (file.empty()) {
    FileDialogRequest request;
    request.title = "Open " + Trim(caption_);
    request.filter = filter_;
    request.initialDir = DialogFolder();
    request.fileName = lastChosenPath_;
    FileDialogResult result = prompts_.OpenFileDialog(request);
    if (!result.ok || result.files.empty()) return Outcome::Cancelled();
    file = lastChosenPath_ = result.files.front();
  }
  bool readOnly = false;
  if (!guard_.MayOpen(file, readOnly)) return Outcome::Cancelled();
  Made<ItemPtr> read = Working([&] { return modTree::ReadDocument(file, {.mediaPath = mediaPath_}); });
  // A file that cannot be read leaves the open document as it was, under its own name, so a
  // later Save still goes to the file it came from.
  if (!read) return std::move(read.outcome);
  guard_.Took(file, readOnly);
  Take(std::move(read.value), file);
  return Outcome::Done();
}

Outcome clsFileForm::SaveFile(bool forcePrompt) {
  if (!document_.IsOpen()) return Outcome::Cancelled();
  std::string file = document_.FileName();
  bool prompt = !Exists() || forcePrompt || guard_.ReadOnly();
  // Saving over the file as it was read: unless another program changed it meanwhile.
  if (!prompt && guard_.File() == file) {
    switch (guard_.MayOverwrite()) {
    case clsFileGuard::Overwrite::Yes: break;
    case clsFileGuard::Overwrite::SaveAs: prompt = true; break;
    case clsFileGuard::Overwrite::Cancel: return Outcome::Cancelled();
    }
  }
  if (prompt) {
    FileDialogRequest request;
    request.title = "Save " + Trim(caption_);
    request.filter = filter_;
    request.initialDir = DialogFolder();
    FileDialogResult result = prompts_.SaveFileDialog(request);
    if (!result.ok || result.files.empty()) return Outcome::Cancelled();
    const std::string& chosen = result.files.front();
    // Only a path without any dot gets the extension; a name the user typed with one is kept.
    file = chosen + (chosen.find('.') == std::string::npos ? ext_ : std::string());
    // The file as written, extension and all, is what the open dialog offers next.
    lastChosenPath_ = file;
  }
  Outcome written = Working([&] { return modTree::SaveTreeFile(file, *document_.Base(), mediaPath_); });
  // The document takes the new name only once it was written there; a write that failed
  // leaves it marked changed, so nothing is dropped unasked.
  if (!written) {
    document_.MarkChanged();
    return written;
  }
  guard_.Took(file, false);
  document_.Saved(file);
  document_.SetTitle(modTree::TreeLabel(file));
  return written;
}

Outcome clsFileForm::CloseFile() {
  if (Outcome asked = QuerySave(); !asked) return asked;
  guard_.Release();
  document_.Close();
  return Outcome::Done();
}

Outcome clsFileForm::Recover(const std::string& copyPath, const std::string& fileName) {
  if (Outcome asked = QuerySave(); !asked) return asked;
  ItemPtr base;
  modRecovery::Copy read = Working([&] { return modRecovery::Read(copyPath, base, mediaPath_); });
  if (!read.outcome) return std::move(read.outcome);
  guard_.Release();
  // Marked as open here; a later Save compares with the file as it is now, which the user saw
  // named when choosing to recover.
  if (!fileName.empty()) guard_.Took(fileName, false);
  Take(std::move(base), fileName);
  // Never saved: changed whatever the copy holds, so that nothing is dropped unasked.
  document_.MarkChanged();
  return Outcome::Done();
}

Outcome clsFileForm::ReloadIfChanged() {
  const std::string file = document_.FileName();
  if (!Loaded() || Changed() || file.empty() || !guard_.ChangedOnDisk() || guard_.File() != file)
    return Outcome::Cancelled();
  guard_.Offered();
  if (prompts_.Question("The file [" + modCodePage::TextFromUtf8(modCommon::FileNameOf(file)) +
                            "] was changed on disk by another program.\r\nReload it?",
                        PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
    return Outcome::Cancelled();
  return OpenFile(file);
}
