// A site's page and an undo file on any bytes: finding the markers and the place for new ones
// (after an element, at the body's start, as an element's content) must neither fail nor hang,
// and what they give lies inside the page; an undo file reads back only as what it keeps.
#include "core/publish/modMarkers.h"
#include "core/publish/modPublish.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  modMarkers::Found f = modMarkers::FindMarkers(bytes);
  if (f.kind == modMarkers::Found::Kind::Pair &&
      (f.from > f.to || f.to > size || bytes.substr(f.from - modMarkers::kStart.size(), modMarkers::kStart.size()) != modMarkers::kStart ||
       bytes.substr(f.to, modMarkers::kEnd.size()) != modMarkers::kEnd))
    std::abort();
  if (f.kind == modMarkers::Found::Kind::Broken && f.reason.empty()) std::abort();
  std::string_view lineBreak = modMarkers::LineBreak(bytes);
  if (lineBreak != "\n" && lineBreak != "\r\n" && lineBreak != "\r") std::abort();
  (void)modMarkers::IsUtf16(bytes);
  for (std::string_view id : {std::string_view(), std::string_view("side")}) {
    Made<size_t> at = modMarkers::InsertionPoint(bytes, id);
    if (at ? at.value > size : at.outcome.reason().empty()) std::abort();
  }
  // The content an element's markers would replace lies between its tags, inside the page.
  Made<std::pair<size_t, size_t>> contents = modMarkers::ContentsRange(bytes, "side");
  if (contents ? contents.value.first > contents.value.second || contents.value.second > size : contents.outcome.reason().empty())
    std::abort();
  Made<std::vector<modPublish::UndoEntry>> entries = modPublish::ReadUndoText(bytes);
  // The present form reads back as it was written; the form before reads too.
  if (entries ? bytes.starts_with("branchwork publish undo 4\n") && modPublish::UndoText(entries.value) != bytes
              : entries.outcome.reason().empty())
    std::abort();
  if (modPublish::ReadUndoText(bytes, true).outcome.reason().empty() != modPublish::ReadUndoText(bytes, true).outcome.ok())
    std::abort();
  return 0;
}
