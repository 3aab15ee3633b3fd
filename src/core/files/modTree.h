#pragma once
#include "core/base/Outcome.h"
#include "core/model/clsItem.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace pugi { class xml_node; }

// Tree files: the base item's item XML followed by every image the document uses, embedded in
// scrambled form, so a tree file carries its pictures to another machine. The reader also takes
// the scrambled form of a whole file ("QZ" and the scrambled text); the writer writes plain text.
namespace modTree {

// The tree's label as the editor and the batch export make it from the tree's file: the file's
// name without its folder and without a closing tree extension (in any case), as text.
std::string TreeLabel(const std::string& file);

// Writes the document in the plain form, replacing path only when the whole text was written.
// A failure's reason is the save failure message; the previous file is untouched.
// The images are read from the media library at mediaPath.
Outcome SaveTreeFile(const std::string& path, const clsItem& base, const std::string& mediaPath);

// What reading a tree file needs besides the file: File elements are read below the tree file's
// own folder; the embedded images the media library lacks are restored into the library named
// here (the editor's, a batch export's), and none when it is empty, as for batch commands that
// only look at a tree.
struct ReadContext {
  std::string mediaPath;
};
// Reads a tree file into base (a fresh item is made when base is empty). On failure what was
// read before it stays in base, and the outcome's reason is the open failure message.
// otherElement, when given, is called with each element of the tree that is neither an item nor an
// image, in file order.
Outcome ReadTreeFile(const std::string& path, ItemPtr& base, const ReadContext& context = {},
                     const std::function<void(const pugi::xml_node&)>& otherElement = {});
// A document read from a tree file for the editor: the same, and a file that reads but holds no
// tree (no base item with its Label) fails too.
Made<ItemPtr> ReadDocument(const std::string& path, const ReadContext& context = {});

// An item file: the item XML of one item and its sub-items, such as the blank item new items are
// made from. Fails when the file cannot be read or holds no item with a Type.
Made<ItemPtr> ReadItemFile(const std::string& path);

// The Image entries of a document, in order of first use, one per media key.
struct ImageEntries {
  std::vector<std::string> texts;       // the four-line entries
  std::unordered_set<std::string> keys; // media keys already embedded
};

// The images block of a document.
std::string ImagesText(const clsItem& base, const std::string& mediaPath);
// The images block of a document whose image values (ImageValues) were taken earlier: the images
// are read from the library now.
std::string ImagesText(const std::vector<std::string>& values, const std::string& mediaPath);
// The image values a document uses, in order of first use, one per media key: what its images
// block embeds. Cheap: no image is read.
std::vector<std::string> ImageValues(const clsItem& base);
// The Image entry of one image value: its name and its data read from the library, scrambled.
std::string ImageEntry(const std::string& value, const std::string& mediaPath);
// The whole text of a tree file: the items' XML (clsItem::XMLText(1)), the images block, and any
// further elements (complete lines, one TAB in) after them.
std::string TreeText(const std::string& items, const std::string& images, const std::string& extra = {});
// Adds the entries of item and of all its descendants (depth first) that are not yet there.
void CollectImages(const clsItem& item, ImageEntries& entries, const std::string& mediaPath);
// Restores one Image element's picture into the media library at mediaPath when the library
// lacks it. Throws std::runtime_error when its data do not unscramble or the file cannot be written.
void ReadImage(const pugi::xml_node& image, const std::string& mediaPath);

} // namespace modTree
