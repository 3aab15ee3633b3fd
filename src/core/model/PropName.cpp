/*
 * Interns property names in one process-wide pool behind a mutex. Of adds a spelling on its first
 * lookup and links it to a key from a second set, which FindKey searches without adding to it.
 */
#include "core/model/PropName.h"

#include "core/model/PropNames.h"
#include "core/model/modCommon.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// Both containers are node-based, so growth moves no entry or key and pointers handed out stay
// good.
struct Pool {
  std::mutex lock;
  std::unordered_map<std::string, std::unique_ptr<PropName>, Hash, std::equal_to<>> names;
  std::unordered_set<std::string, Hash, std::equal_to<>> keys;
};

Pool& ThePool() {
  static Pool* pool = new Pool; // lives to the end of the run, after every document
  return *pool;
}

bool IsTextProperty(std::string_view name) {
  for (auto n : PropNames::TextProps)
    if (modCommon::EqualsNoCase(n, name)) return true;
  return false;
}

} // namespace

const PropName* PropName::Of(std::string_view name) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> guard(pool.lock);
  auto found = pool.names.find(name);
  if (found != pool.names.end()) return found->second.get();
  auto entry = std::make_unique<PropName>();
  entry->name = std::string(name);
  // When another spelling already made this key, insert returns that existing object.
  entry->key = &*pool.keys.insert(modCommon::SafeTextKey(name)).first;
  entry->isText = IsTextProperty(name);
  // Taken before emplace moves the entry away and leaves the unique_ptr null.
  const PropName* result = entry.get();
  pool.names.emplace(entry->name, std::move(entry));
  return result;
}

// The prefix test heeds case: "imgCollapsed" gives the entry "Collapsed" with image true, while
// "ImgCollapsed" stays whole.
PropName::Element PropName::OfElement(std::string_view element) {
  const bool image = element.starts_with(PropNames::ImagePrefix);
  return {Of(image ? element.substr(PropNames::ImagePrefix.size()) : element), image};
}

const std::string* PropName::FindKey(std::string_view key) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> guard(pool.lock);
  auto found = pool.keys.find(key);
  return found == pool.keys.end() ? nullptr : &*found;
}

const PropName* PropName::Empty() {
  static const PropName* empty = Of("");
  return empty;
}
