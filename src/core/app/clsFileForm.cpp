#include "core/app/clsFileForm.h"

#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"

using modCommon::FolderOf;
using modCommon::Trim;

clsFileForm::clsFileForm(Prompts& prompts, clsDocument& document, Owner* owner)
    : prompts_(prompts), document_(document), owner_(owner) {}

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

void clsFileForm::Refresh() {
  if (owner_) owner_->Refresh();
}

bool clsFileForm::QuerySave() {
  if (!Changed()) return false;
  switch (prompts_.Question("Do you want to save the current file?", PromptButtons::YesNoCancel,
                            PromptIcon::Question)) {
  case PromptAnswer::No:
    return false;
  case PromptAnswer::Yes:
    return !SaveFile(false);
  default:
    return true;
  }
}

void clsFileForm::NewFile() {
  if (QuerySave()) return;
  ItemPtr base = owner_ ? owner_->NewFile() : nullptr;
  if (!base) return;
  guard_.Release();
  document_.Open(base);
  Refresh();
}

void clsFileForm::OpenFile(const std::string& openFile) {
  if (QuerySave()) return;
  std::string file = openFile;
  if (file.empty()) {
    FileDialogRequest request;
    request.title = "Open " + Trim(caption_);
    request.filter = filter_;
    request.initialDir = DialogFolder();
    request.fileName = lastChosenPath_;
    FileDialogResult result = prompts_.OpenFileDialog(request);
    if (!result.ok || result.files.empty()) return;
    file = lastChosenPath_ = result.files.front();
  }
  bool readOnly = false;
  if (!guard_.MayOpen(file, readOnly)) return;
  ItemPtr base;
  try {
    base = owner_ ? owner_->OpenFile(file) : nullptr;
  } catch (...) {
    base = nullptr;
  }
  if (base) {
    guard_.Took(file, readOnly);
    document_.Open(base, file);
  } else {
    guard_.Release();
    // A failed open leaves no document: the one that was open is closed, as an open that
    // succeeded would have closed it.
    bool ignored = false;
    try {
      if (owner_) owner_->CloseFile(ignored);
    } catch (...) {
    }
    document_.Close();
  }
  try {
    Refresh();
  } catch (...) {
  }
}

bool clsFileForm::SaveFile(bool forcePrompt) {
  if (!document_.IsOpen()) return false;
  std::string file = document_.FileName();
  bool prompt = !Exists() || forcePrompt || guard_.ReadOnly();
  // Saving over the file as it was read: unless another program changed it meanwhile.
  if (!prompt && guard_.File() == file) {
    switch (guard_.MayOverwrite()) {
    case clsFileGuard::Overwrite::Yes: break;
    case clsFileGuard::Overwrite::SaveAs: prompt = true; break;
    case clsFileGuard::Overwrite::Cancel: return false;
    }
  }
  if (prompt) {
    FileDialogRequest request;
    request.title = "Save " + Trim(caption_);
    request.filter = filter_;
    request.initialDir = DialogFolder();
    FileDialogResult result = prompts_.SaveFileDialog(request);
    if (!result.ok || result.files.empty()) return false;
    const std::string& chosen = result.files.front();
    // Only a path without any dot gets the extension; a name the user typed with one is kept.
    file = chosen + (chosen.find('.') == std::string::npos ? ext_ : std::string());
    // The file as written, extension and all, is what the open dialog offers next.
    lastChosenPath_ = file;
  }
  bool written = false;
  try {
    written = !owner_ || owner_->SaveFile(file);
  } catch (...) {
    written = false;
  }
  // The document takes the new name only once it was written there; a write that failed
  // leaves it marked changed, so nothing is dropped unasked.
  if (written) {
    document_.Saved(file);
    guard_.Took(file, false);
  } else {
    document_.MarkChanged();
  }
  try {
    Refresh();
  } catch (...) {
  }
  return written;
}

void clsFileForm::CloseFile() {
  if (QuerySave()) return;
  bool cancel = false;
  if (owner_) owner_->CloseFile(cancel);
  if (cancel) return;
  guard_.Release();
  document_.Close();
  Refresh();
}

bool clsFileForm::Recover(const std::string& fileName, const std::function<bool()>& putBack) {
  if (QuerySave()) return false;
  if (!putBack()) return true;
  guard_.Release();
  // Marked as open here; a later Save compares with the file as it is now, which the user saw
  // named when choosing to recover.
  if (!fileName.empty()) guard_.Took(fileName, false);
  // Never saved: changed whatever the owner did, so that nothing is dropped unasked.
  document_.MarkChanged();
  Refresh();
  return true;
}

void clsFileForm::ReloadIfChanged() {
  const std::string& file = document_.FileName();
  if (!Loaded() || Changed() || file.empty() || !guard_.ChangedOnDisk() || guard_.File() != file) return;
  guard_.Offered();
  if (prompts_.Question("The file [" + modCodePage::TextFromUtf8(modCommon::FileNameOf(file)) +
                            "] was changed on disk by another program.\r\nReload it?",
                        PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
    return;
  OpenFile(std::string(file));
}
