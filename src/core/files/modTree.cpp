#include "core/files/modTree.h"

#include "core/base/Prompts.h" // FailureText
#include "core/files/modAtomicFile.h"
#include "core/files/modScramble.h"
#include "core/media/modSvg.h"
#include "core/model/PropNames.h"
#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"
#include "core/model/modMedia.h"
#include "core/model/modXml.h"
#include "core/base/AppFolders.h"

#include <pugixml.hpp>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

using namespace modCommon;
using modAtomicFile::WriteFileText;
using modXml::ElementText;

namespace modTree {

std::string TreeLabel(const std::string& file) {
  std::string label = modCommon::FileNameOf(file);
  const std::string& ext = AppFolders::TreeExt;
  if (label.size() >= ext.size() && modCommon::EqualsNoCase(label.substr(label.size() - ext.size()), ext))
    label.resize(label.size() - ext.size());
  // File names are UTF-8; the label is a text of the tree like any other.
  return modCodePage::TextFromUtf8(label);
}
namespace {

std::string ElementKey(const pugi::xml_node& node) { return SafeTextKey(modXml::BaseNameOf(node)); }

// Relative paths are taken from the working folder, so File elements and messages agree on
// where the tree lies even when the caller passed a bare file name.
std::string FolderOfTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return FolderOf(ec ? path : absolute.string());
}

std::string OpenFailure(const std::string& path, const std::string& reason) {
  return FailureText("open tree file - [" + FileNameOf(path) + "]", reason);
}

} // namespace

std::string ImagesText(const clsItem& base, const std::string& mediaPath) {
  ImageEntries entries;
  CollectImages(base, entries, mediaPath);
  size_t size = 0;
  for (const std::string& t : entries.texts) size += t.size();
  std::string text;
  text.reserve(size);
  for (const std::string& t : entries.texts) text += t;
  return text;
}

std::string ImagesText(const std::vector<std::string>& values, const std::string& mediaPath) {
  std::string text;
  for (const std::string& value : values) text += ImageEntry(value, mediaPath);
  return text;
}

namespace {
// Calls take(value, key) for each image of item and its descendants (depth first, in sub-item
// order) whose media key is not yet in keys, and adds the key. An explicit stack spares deep
// documents the call stack. Each image is embedded once, at its first use.
template <class Take>
void EachNewImage(const clsItem& item, std::unordered_set<std::string>& keys, Take&& take) {
  std::vector<const clsItem*> pending{&item};
  while (!pending.empty()) {
    const clsItem* current = pending.back();
    pending.pop_back();
    for (const std::string& name : current->Images()) {
      std::string key = current->Key(name, true);
      if (key == "none" || !keys.insert(key).second) continue;
      take(current->Text(name));
    }
    const auto& subs = current->SubItems();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) pending.push_back(it->get());
  }
}
} // namespace

std::vector<std::string> ImageValues(const clsItem& base) {
  std::unordered_set<std::string> keys;
  std::vector<std::string> values;
  EachNewImage(base, keys, [&values](std::string value) { values.push_back(std::move(value)); });
  return values;
}

std::string ImageEntry(const std::string& value, const std::string& mediaPath) {
  // A value that would leave the library reads as a missing image: nothing outside the library
  // is ever embedded.
  std::optional<std::string> file = modMedia::FileBelow(mediaPath, value);
  std::string data = file ? ReadFileText(*file) : std::string();
  std::string entry;
  entry.reserve(value.size() + data.size() * 2 + 64);
  entry += "\t<Image>\r\n\t\t<Name>";
  entry += URLEncode(value);
  entry += "</Name>\r\n\t\t<Data>";
  entry += modScramble::Scramble(data);
  entry += "</Data>\r\n\t</Image>\r\n";
  return entry;
}

void CollectImages(const clsItem& item, ImageEntries& entries, const std::string& mediaPath) {
  EachNewImage(item, entries.keys,
               [&](const std::string& value) { entries.texts.push_back(ImageEntry(value, mediaPath)); });
}

std::string TreeText(const std::string& items, const std::string& images, const std::string& extra) {
  std::string text;
  text.reserve(items.size() + images.size() + extra.size() + 16);
  text += "<Tree>\r\n";
  text += items;
  text += images;
  text += extra;
  text += "</Tree>";
  return text;
}

void ReadImage(const pugi::xml_node& image, const std::string& mediaPath) {
  std::string name;
  for (pugi::xml_node child = image.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    std::string key = ElementKey(child);
    if (key == "name") {
      name = Trim(URLDecode(ElementText(child)));
    } else if (key == "data") {
      if (name.empty() || mediaPath.empty()) continue; // no name, or no library to restore into
      // Names come from the file, so from anyone: one that would leave the library is skipped.
      bool exists = false;
      std::optional<std::string> file = modMedia::FileBelow(mediaPath, name, &exists);
      if (!file || exists) continue; // the library's own copy always wins
      std::string data = modScramble::Unscramble(ElementText(child));
      // The image was missing when the file was written: there is nothing to restore.
      if (data.empty()) continue;
      // An SVG in the library is exported to sites as it is, so one the library would refuse
      // (with script, say) is not restored from a file either.
      bool svgName = name.size() > 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".svg");
      if ((svgName || modSvg::LooksLikeSvg(data)) && !modSvg::ReadSvg(data).IsValid) continue;
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(*file).parent_path(), ec);
      WriteFileText(*file, data);
    }
  }
}

Outcome SaveTreeFile(const std::string& path, const clsItem& base, const std::string& mediaPath) {
  try {
    WriteFileText(path, TreeText(base.XMLText(1), ImagesText(base, mediaPath)));
    return Outcome::Done();
  } catch (const std::exception& e) {
    return Outcome::Failed(FailureText("save tree file - [" + FileNameOf(path) + "]", e.what()));
  }
}

Made<ItemPtr> ReadDocument(const std::string& path, const ReadContext& context) {
  ItemPtr base = NewItem();
  Outcome read = ReadTreeFile(path, base, context);
  if (!read) return {std::move(read), nullptr};
  // A file that reads but holds no tree would leave an item without the tree's properties.
  if (!base->IsBase() || !base->Props().Exists(PropNames::Label))
    return {Outcome::Failed(OpenFailure(path, "The file holds no tree.")), nullptr};
  return {Outcome::Done(), std::move(base)};
}

Made<ItemPtr> ReadItemFile(const std::string& path) {
  auto failed = [&path](const std::string& reason) {
    return Made<ItemPtr>{Outcome::Failed(FailureText("read item file - [" + FileNameOf(path) + "]", reason)), nullptr};
  };
  ItemPtr item = NewItem();
  try {
    item->setXMLText(ReadFileText(path));
  } catch (const std::exception& e) {
    return failed(e.what());
  }
  if (!item->Props().Exists(PropNames::Type)) return failed("The file holds no item.");
  return {Outcome::Done(), std::move(item)};
}

Outcome ReadTreeFile(const std::string& path, ItemPtr& base, const ReadContext& context,
                     const std::function<void(const pugi::xml_node&)>& otherElement) {
  const std::string folder = FolderOfTree(path);
  if (!base) base = NewItem();
  try {
    // A named pipe or a device would hang or never end; a folder holds no text.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw std::runtime_error("Not a regular file");
    // One buffer from the file to the parser: tabs and line breaks are removed in place from each
    // piece as it is read, and the parser works in the same bytes. A scrambled file is read as it
    // is and unscrambled into a buffer of its own.
    bool scrambled = false;
    FileBytes file = ReadFileBytes(path, [&scrambled](char* piece, size_t size, size_t offset) {
      if (offset == 0) scrambled = size >= 2 && UCase(std::string_view(piece, 2)) == "QZ";
      return scrambled ? size : RemoveTabsAndBreaks(piece, size);
    });
    char* text = file.data.get();
    size_t size = file.size;
    std::string plain;
    if (scrambled) {
      plain = modScramble::Unscramble(std::string_view(text + 2, size - 2));
      file = FileBytes();
      text = plain.data();
      size = RemoveTabsAndBreaks(plain.data(), plain.size());
    }

    pugi::xml_document doc;
    if (Outcome parsed = modXml::LoadInPlace(doc, text, size); !parsed)
      return Outcome::Failed(OpenFailure(path, parsed.reason()));
    pugi::xml_node root = doc.document_element();
    if (root.type() == pugi::node_element && ElementKey(root) == "tree") {
      for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::string key = ElementKey(child);
        if (key == "item") base->ReadNode(child, folder);
        else if (key == "image") {
          ReadImage(child, context.mediaPath);
        } else if (otherElement) {
          otherElement(child);
        }
      }
    }
    return Outcome::Done();
  } catch (const std::exception& e) {
    return Outcome::Failed(OpenFailure(path, e.what()));
  }
}

} // namespace modTree
