/*
 * Shows the core's prompts as modal Qt boxes and file dialogs over owner_. Strings pass through
 * Codec in both directions, and the pressed button or the chosen files go back as the core's own
 * types. Both file dialogs share Run, which turns the request into dialog settings, waits for the
 * user and converts the outcome. A cancelled file dialog gives back an untouched result, and a
 * cancelled folder choice an empty string.
 */
#include "gui/base/QtPrompts.h"

#include "gui/base/Codec.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

QString TitleOf(const std::string& title) {
  return title.empty() ? QStringLiteral("Branchwork") : Codec::MessageToQString(title);
}

QMessageBox::Icon IconOf(PromptIcon icon) {
  switch (icon) {
  case PromptIcon::Critical: return QMessageBox::Critical;
  case PromptIcon::Question: return QMessageBox::Question;
  case PromptIcon::Exclamation: return QMessageBox::Warning;
  case PromptIcon::Information: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

// "Branchwork (*.tree)|*.tree|All Files (*.*)|*.*" as the dialog's list of name filters.
QStringList NameFilters(const std::string& filter) {
  QStringList parts = Codec::TextToQString(filter).split('|');
  QStringList out;
  // Parts come in pairs of description and patterns; i + 1 must exist, so a description without
  // patterns at the end is dropped, and an empty filter gives an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    QString patterns = parts[i + 1];
    // Qt separates patterns with spaces: "Images|*.gif;*.png" becomes "Images (*.gif *.png)".
    patterns.replace(';', ' ');
    // The dialog reads the patterns from the description's parentheses.
    out << (description.contains('(') ? description : description + " (" + patterns + ")");
  }
  return out;
}

} // namespace

PromptAnswer QtPrompts::Question(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                 const std::string& title) {
  QMessageBox::StandardButtons set;
  switch (buttons) {
  case PromptButtons::OK: set = QMessageBox::Ok; break;
  case PromptButtons::OKCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
  case PromptButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
  case PromptButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  QMessageBox box(IconOf(icon), TitleOf(title), Codec::MessageToQString(text), set, owner_);
  switch (box.exec()) {
  case QMessageBox::Ok: return PromptAnswer::OK;
  case QMessageBox::Yes: return PromptAnswer::Yes;
  case QMessageBox::No: return PromptAnswer::No;
  default: return PromptAnswer::Cancel;
  }
}

int QtPrompts::Choose(const std::string& text, const std::vector<std::string>& choices, int defaultChoice,
                      int cancelChoice, PromptIcon icon, const std::string& title) {
  QMessageBox box(IconOf(icon), TitleOf(title), Codec::TextToQString(text), QMessageBox::NoButton, owner_);
  std::vector<QPushButton*> buttons;
  for (size_t i = 0; i < choices.size(); ++i) {
    const bool cancel = static_cast<int>(i) == cancelChoice;
    // Only the cancel choice gets the reject role; a cancelChoice outside the list, such as -1,
    // leaves all buttons as accepting ones and sets no escape button.
    buttons.push_back(box.addButton(Codec::TextToQString(choices[i]), cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    if (cancel) box.setEscapeButton(buttons.back());
  }
  // An index outside the list leaves the default button to Qt.
  if (defaultChoice >= 0 && defaultChoice < static_cast<int>(buttons.size()))
    box.setDefaultButton(buttons[static_cast<size_t>(defaultChoice)]);
  box.exec();
  // The value of exec() means nothing for buttons made from a text, so the clicked one is found by
  // pointer, and its position equals the index in choices.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return cancelChoice;
}

void QtPrompts::Message(const std::string& text, PromptIcon icon, const std::string& title) {
  QMessageBox box(IconOf(icon), TitleOf(title), Codec::MessageToQString(text), QMessageBox::Ok, owner_);
  box.exec();
}

FileDialogResult QtPrompts::Run(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(owner_, TitleOf(request.title), Codec::PathToQString(request.initialDir));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet, while opening takes existing files only.
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : (request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
  // The callers replace a chosen file without asking, as the save of a document does.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The request counts filters from 1: 2 selects filters[1], and 0 gives -1, which keeps the
    // dialog's first filter.
    int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
  }
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Codec::TextToQString(request.defaultExt));
  if (!request.fileName.empty()) {
    // A file in the starting folder is offered by its name; one elsewhere by its whole path.
    const QFileInfo file(Codec::PathToQString(request.fileName));
    // A relative name counts as inside the starting folder; comparing QDir objects rather than
    // strings ignores a trailing slash.
    const bool here = file.isRelative() || QDir(file.absolutePath()) == QDir(Codec::PathToQString(request.initialDir));
    dialog.selectFile(here ? file.fileName() : file.absoluteFilePath());
  }

  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted) return result;
  for (const QString& file : dialog.selectedFiles()) result.files.push_back(Codec::PathFromQString(file));
  result.ok = !result.files.empty();
  // Back to counting from 1; a filter not in the list gives -1 + 1 = 0, which the next line raises
  // to 1.
  result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (result.filterIndex < 1) result.filterIndex = 1;
  return result;
}

FileDialogResult QtPrompts::OpenFileDialog(const FileDialogRequest& request) { return Run(request, false); }
FileDialogResult QtPrompts::SaveFileDialog(const FileDialogRequest& request) { return Run(request, true); }

std::string QtPrompts::PickFolder(const std::string& title, const std::string& startFolder) {
  QString folder = QFileDialog::getExistingDirectory(owner_, TitleOf(title), Codec::PathToQString(startFolder));
  if (folder.isEmpty()) return {};
  // A folder leaves here with a closing slash: "/home/pics" becomes "/home/pics/", while the root
  // "/" stays as it is.
  if (!folder.endsWith('/')) folder += '/';
  return Codec::PathFromQString(folder);
}
