// A web page's head, its candidate lists and each list's entries, and the import's leave-out
// rules on any bytes: reading must neither fail nor hang, and what it gives is UTF-8. The first
// byte picks a list by its place; a pattern is cut from the end of the input after a zero byte.
#include "core/import/modCharset.h"
#include "core/import/modLeaveOut.h"
#include "core/import/modPageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckEntries(const ImportNode& node) {
  for (const ImportNode& n : node.children) {
    if (!modCharset::IsUtf8(n.text) || !modCharset::IsUtf8(n.link)) std::abort();
    CheckEntries(n);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Made<modPageReader::PageHead> head = modPageReader::ReadPageHead(bytes);
  if (head) {
    if (!modCharset::IsUtf8(head.value.title) || !modCharset::IsUtf8(head.value.heading)) std::abort();
  } else if (head.outcome.reason().empty()) {
    std::abort();
  }
  if (ImportResult list = modPageReader::ReadNavList(bytes)) CheckEntries(list.value);
  if (Made<std::vector<modPageReader::CandidateList>> lists = modPageReader::CandidateLists(bytes); lists && !lists.value.empty()) {
    for (const modPageReader::CandidateList& c : lists.value)
      if (c.links < modPageReader::kMinCandidateLinks || c.firstLinks.size() > 3) std::abort();
    modPageReader::ListChoice choice;
    choice.index = size ? data[0] % static_cast<int>(lists.value.size()) : 0;
    ImportResult chosen = modPageReader::ReadNavList(bytes, choice);
    CheckEntries(chosen.value);
    choice = {lists.value[choice.index].key, -1};
    if (!choice.key.empty() && !modPageReader::ReadNavList(bytes, choice)) std::abort(); // its own key finds a list
  }
  (void)modPageReader::PlainText(bytes);
  std::string_view pattern;
  if (size_t zero = bytes.rfind('\0'); zero != std::string_view::npos) pattern = bytes.substr(zero + 1);
  (void)modLeaveOut::LeftOutReason("a/b/page.html", bytes, {std::string(pattern)});
  (void)modLeaveOut::MatchesExclude(bytes.substr(0, std::min<size_t>(size, 200)), {std::string(pattern)});
  return 0;
}
