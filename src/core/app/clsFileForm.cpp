#include "core/app/clsFileForm.h"

#include "core/app/modMain.h"
#include "core/model/modCommon.h"

using modCommon::FileNameOf;
using modCommon::FolderOf;
using modCommon::Trim;

namespace {
constexpr char kSeparator = '/';
} // namespace

clsFileForm::clsFileForm(Prompts& prompts, Owner* owner) : prompts_(prompts), owner_(owner) {
  setFilePath(modMain::AppPath());
}

bool clsFileForm::Exists() const { return modCommon::FileExists(FileName(1), true); }

std::string clsFileForm::FileTitle(int index) const {
  if (index < 1 || index > static_cast<int>(titles_.size())) return {};
  return titles_[static_cast<size_t>(index - 1)];
}

void clsFileForm::setFilePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\' || c == '/') c = kSeparator;
  p = Trim(p);
  if (!p.empty() && p.back() != kSeparator) p += kSeparator;
  path_ = p;
}

std::string clsFileForm::DialogFolder() const { return path_.empty() ? defaultPath_ : path_; }

void clsFileForm::Refresh() {
  if (owner_) owner_->Refresh();
}

bool clsFileForm::QuerySave() {
  if (!changed_) return false;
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
  bool cancel = false;
  if (owner_) owner_->NewFile(cancel);
  if (cancel) return;
  guard_.Release();
  changed_ = false;
  loaded_ = true;
  setFileTitle("Untitled" + ext_);
  setFilePath({});
  Refresh();
}

void clsFileForm::OpenFile(const std::string& openFile) {
  if (QuerySave()) return;
  // The names before, in case the file is not opened after all.
  const std::vector<std::string> titles = titles_;
  const std::string path = path_;
  if (!openFile.empty()) {
    setFilePath(FolderOf(openFile));
    setFileTitle(FileNameOf(openFile));
  } else {
    FileDialogRequest request;
    request.title = "Open " + Trim(caption_);
    request.filter = filter_;
    request.initialDir = DialogFolder();
    request.fileName = lastChosenPath_;
    request.multiSelect = (flags_ & kAllowMultiSelect) != 0;
    FileDialogResult result = prompts_.OpenFileDialog(request);
    if (!result.ok || result.files.empty()) return;
    lastChosenPath_ = result.files.front();
    setFilePath(FolderOf(result.files.front()));
    titles_.clear();
    for (const std::string& file : result.files) titles_.push_back(FileNameOf(file));
  }
  bool readOnly = false;
  if (!guard_.MayOpen(FileName(1), readOnly)) {
    titles_ = titles;
    path_ = path;
    return;
  }
  changed_ = false;
  loaded_ = true;
  bool read = false;
  try {
    read = !owner_ || owner_->OpenFile();
  } catch (...) {
    read = false;
  }
  if (read) guard_.Took(FileName(1), readOnly);
  else guard_.Release();
  if (!read) {
    // Whatever was read must not stay under the unread file's name, where a later Save would
    // write it over that file: the document is closed instead.
    bool ignored = false;
    try {
      if (owner_) owner_->CloseFile(ignored);
    } catch (...) {
    }
    loaded_ = false;
    changed_ = false;
    setFileTitle({});
    setFilePath({});
  }
  try {
    Refresh();
  } catch (...) {
  }
}

bool clsFileForm::SaveFile(bool forcePrompt) {
  bool prompt = !Exists() || forcePrompt || guard_.ReadOnly();
  // Saving over the file as it was read: unless another program changed it meanwhile.
  if (!prompt && guard_.File() == FileName(1)) {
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
    setFileTitle(FileNameOf(chosen) + (chosen.find('.') == std::string::npos ? ext_ : std::string()));
    setFilePath(FolderOf(chosen));
    // The file as written, extension and all, is what the open dialog offers next.
    lastChosenPath_ = FileName(1);
  }
  changed_ = false;
  bool written = false;
  try {
    written = !owner_ || owner_->SaveFile();
  } catch (...) {
    written = false;
  }
  // A write that failed leaves the document marked changed, so nothing is dropped unasked.
  if (!written) changed_ = true;
  else guard_.Took(FileName(1), false);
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
  loaded_ = false;
  changed_ = false;
  setFileTitle({});
  setFilePath({});
  Refresh();
}

bool clsFileForm::Recover(const std::string& fileName, const std::function<bool()>& putBack) {
  if (QuerySave()) return false;
  if (!putBack()) return true;
  guard_.Release();
  if (fileName.empty()) {
    setFileTitle("Untitled" + ext_);
    setFilePath({});
  } else {
    setFilePath(FolderOf(fileName));
    setFileTitle(FileNameOf(fileName));
    // Marked as open here; a later Save compares with the file as it is now, which the user saw
    // named when choosing to recover.
    guard_.Took(FileName(1), false);
  }
  loaded_ = true;
  changed_ = true;
  Refresh();
  return true;
}

void clsFileForm::ReloadIfChanged() {
  if (!loaded_ || changed_ || !guard_.ChangedOnDisk() || guard_.File() != FileName(1)) return;
  guard_.Offered();
  if (prompts_.Question("The file [" + FileTitle(1) + "] was changed on disk by another program.\r\nReload it?",
                        PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
    return;
  OpenFile(FileName(1));
}
