// The marker finder on any bytes: it ends; a pair it finds is two marker comments in order,
// inside the page; a page it calls broken says why; and quoting the page's markers inside a
// script never makes them count twice. Every pair of one reading (menu, trail, pager) is found
// as the menu's alone would be, its two comments in order, and the digest file of the pages'
// content reads back only as it was written.
#include "core/publish/modMarkers.h"
#include "core/publish/modPageDigests.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  modMarkers::Found f = modMarkers::FindMarkers(bytes);
  const size_t start = modMarkers::kStart.size();
  if (f.kind == modMarkers::Found::Kind::Pair &&
      (f.from < start || f.from > f.to || f.to + modMarkers::kEnd.size() > size ||
       bytes.substr(f.from - start, start) != modMarkers::kStart || bytes.substr(f.to, modMarkers::kEnd.size()) != modMarkers::kEnd))
    std::abort();
  if (f.kind == modMarkers::Found::Kind::Broken && f.reason.empty()) std::abort();
  if (f.kind == modMarkers::Found::Kind::Pair) {
    // The same pair quoted in a script written after the page's text is no second pair.
    std::string quoted = std::string(bytes) + "<script>'" + std::string(modMarkers::kStart) + std::string(modMarkers::kEnd) + "'</script>";
    modMarkers::Found again = modMarkers::FindMarkers(quoted);
    if (again.kind == modMarkers::Found::Kind::Pair && (again.from != f.from || again.to != f.to)) std::abort();
  }
  const std::array<modMarkers::Found, modMarkers::kPairs> all = modMarkers::FindAllMarkers(bytes);
  if (all[0].kind != f.kind || all[0].from != f.from || all[0].to != f.to || all[0].reason != f.reason) std::abort();
  for (size_t k = 0; k < modMarkers::kPairs; ++k) {
    const modMarkers::Found& p = all[k];
    const std::string_view open = modMarkers::StartOf(modMarkers::Pair(k)), close = modMarkers::EndOf(modMarkers::Pair(k));
    if (p.kind == modMarkers::Found::Kind::Pair &&
        (p.from < open.size() || p.from > p.to || p.to + close.size() > size || bytes.substr(p.from - open.size(), open.size()) != open ||
         bytes.substr(p.to, close.size()) != close))
      std::abort();
    if (p.kind == modMarkers::Found::Kind::Broken && p.reason.empty()) std::abort();
  }
  Made<modPageDigests::Digests> digests = modPageDigests::ReadDigestText(bytes);
  if (!digests && digests.outcome.reason().empty()) std::abort();
  if (digests) {
    // What was read writes back as a text that reads back to itself.
    const std::string text = modPageDigests::DigestText(digests.value);
    Made<modPageDigests::Digests> again = modPageDigests::ReadDigestText(text);
    if (!again || again.value.size() != digests.value.size() || modPageDigests::DigestText(again.value) != text) std::abort();
  }
  return 0;
}
