// The marker finder on any bytes: it ends; a pair it finds is two marker comments in order,
// inside the page; a page it calls broken says why; and quoting the page's markers inside a
// script never makes them count twice.
#include "core/publish/modMarkers.h"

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
  return 0;
}
