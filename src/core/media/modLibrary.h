#pragma once
#include "core/media/modImage.h"
#include "core/model/modMedia.h"

#include <string>
#include <vector>

// The media library's folder operations: the categories, the images of one category, importing
// and deleting files, and the size check of a chosen image. The operations on files take the
// library's folder (mediaPath, ending with a separator) first; every library file is reached
// through modMedia::MediaFile, so no value or file name leads out of the library.
namespace modLibrary {

// The three categories, always in this order.
const std::vector<std::string>& Categories();

// One listed image with its row key (the key of its Name).
struct LibraryImage {
  modImage::ImageInfo Info;
  std::string Key;
};

// The key of a row or of a preselection: the normalised Name; a name that reads as a number keeps
// its number, marked so that it never meets a text key.
std::string RowKey(const std::string& name);

// The image files of a category folder (the empty category: the files directly in the media
// folder), ".gif", ".jpg", ".bmp", ".png" and ".svg" in this order of extensions and by name within each,
// extensions compared without regard to case. A missing folder gives an empty list.
std::vector<LibraryImage> ListImages(const std::string& mediaPath, const std::string& category);

// The media value of a file of a category: category "\" file name (the file name alone without
// a category).
std::string MediaValue(const std::string& category, const std::string& fileName);

// Identifies the file a media value names; a value that names nothing in the library (the empty
// text among them) reads as not found.
modImage::ImageInfo ValueInfo(const std::string& mediaPath, const std::string& value);

// Copies one file into a category; the empty text on success, else one problem line ending in
// CR LF. Only valid images are taken (a refused SVG's line says why), and an existing file is
// never overwritten.
std::string ImportFile(const std::string& mediaPath, const std::string& source, const std::string& category);

// The message after an import of `chosen` files, or the empty text when there were no problems.
std::string ImportReport(size_t chosen, const std::string& problemLines);

// Deletes the file a media value names; failures are ignored.
void DeleteImage(const std::string& mediaPath, const std::string& value);

// The message refusing an image of dimension text `dimensions` against the required text, or the
// empty text when it is accepted. Nothing is refused unless force is set; the height is tested
// first, and a required 0 accepts any size.
std::string SizeProblem(bool force, const std::string& dimensions, const std::string& required);

} // namespace modLibrary
