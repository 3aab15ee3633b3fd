/*
 * Fills the value lists of the property dialogs and colours their boxes. The fixed lists go
 * through Fill, while FillMediaColors takes its entries from the names in a media folder.
 */
#include "gui/ui/modValues.h"

#include "gui/base/Codec.h"
#include "core/model/modMedia.h"

#include <QComboBox>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace modValues {

namespace {

void Fill(QComboBox* list, const QStringList& entries, const QString& first) {
  list->clear();
  list->addItems(entries);
  // indexOf gives -1 for an absent entry, and max turns that into 0, the first one. For the
  // heights, "20" gives index 1.
  list->setCurrentIndex(std::max(0, static_cast<int>(entries.indexOf(first))));
}

} // namespace

void FillFontFamilies(QComboBox* list) {
  Fill(list, {"Serif", "Sans-Serif", "Cursive", "Fantasy", "Monospace"}, "Serif");
}

void FillColors(QComboBox* list) {
  Fill(list,
       {"Black", "White", "Gray", "Silver", "Red", "Green", "Blue", "Yellow", "Purple", "Olive", "Navy", "Aqua",
        "Lime", "Maroon", "Teal", "Fuchsia"},
       "Black");
}

void FillFontSizes(QComboBox* list) { Fill(list, {"1", "2", "3", "4", "5", "+1", "-1"}, "2"); }

void FillHeights(QComboBox* list) { Fill(list, {"16", "20", "24", "28", "32"}, "20"); }

void FillMediaColors(const std::string& mediaPath, const std::string& folder, QComboBox* list) {
  namespace fs = std::filesystem;
  list->clear();
  std::optional<std::string> path = modMedia::MediaFile(mediaPath, folder);
  if (!path) return;
  std::error_code error;
  QStringList names;
  // The error code overloads end the loop on an unreadable folder instead of throwing.
  for (fs::directory_iterator it(*path, error), end; !error && it != end; it.increment(error)) {
    QString name = Codec::PathToQString(it->path().filename().string());
    // A name with a dot, such as a picture file's, is passed over; the rest are shown capitalised,
    // so "BLUE" becomes "Blue".
    if (name.contains('.')) continue;
    names << name.left(1).toUpper() + name.mid(1).toLower();
  }
  // Listed by name, the same on every file system.
  names.sort(Qt::CaseInsensitive);
  list->addItems(names);
  if (!names.isEmpty()) list->setCurrentIndex(0);
}

void SetBackColor(QWidget* box, uint32_t color) {
  // Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
  QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  QPalette p = box->palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Window, c);
  box->setPalette(p);
}

void EnableBox(QWidget* box, bool enabled) {
  box->setEnabled(enabled);
  SetBackColor(box, enabled ? kEnabledColor : kDisabledColor);
}

} // namespace modValues
