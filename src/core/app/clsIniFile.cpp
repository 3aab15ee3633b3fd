#include "core/app/clsIniFile.h"

#include "core/files/modAtomicFile.h"
#include "core/model/modCommon.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

using modCommon::LCase;
using modCommon::Trim;

namespace {

std::string KeyOf(std::string_view name) { return LCase(Trim(name)); }

// The settings file's bytes; the empty text when there is no such file. A path that exists but
// cannot be read (a folder, no permission) is an error, unlike a missing file.
std::string ReadSettingsFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    throw std::runtime_error(std::strerror(errno));
  }
  if (S_ISDIR(st.st_mode)) throw std::runtime_error(std::strerror(EISDIR));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::strerror(errno ? errno : EIO));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(std::strerror(EIO));
  return text;
}

} // namespace

long clsIniFile::Find(const std::string& key) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].first == key) return static_cast<long>(i);
  return -1;
}

void clsIniFile::Store(std::string key, std::string value) {
  long at = Find(key);
  if (at >= 0) entries_.erase(entries_.begin() + at);
  entries_.emplace_back(std::move(key), std::move(value));
}

clsIniFile::Value clsIniFile::Setting(std::string_view name, const Value& defaultValue) const {
  long at = Find(KeyOf(name));
  if (at < 0) return defaultValue;
  const std::string& text = entries_[static_cast<size_t>(at)].second;
  std::string word = LCase(Trim(text));
  if (word == "true") return true;
  if (word == "false") return false;
  return text;
}

bool clsIniFile::SettingBool(std::string_view name, bool defaultValue) const {
  Value v = Setting(name);
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return defaultValue;
}

void clsIniFile::setSetting(std::string_view name, std::string_view value) {
  Store(KeyOf(name), std::string(value));
}

void clsIniFile::setSetting(std::string_view name, bool value) {
  Store(KeyOf(name), value ? "True" : "False");
}

std::string clsIniFile::IniText() const {
  std::string out;
  for (const auto& [key, value] : entries_) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
  }
  return out;
}

void clsIniFile::setIniText(std::string_view text) {
  entries_.clear();
  // Every line end (CR LF, CR or LF alone) becomes one CR. Removing LF alone would join the
  // lines of a file written with LF endings into one.
  std::string rest;
  rest.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
    rest += text[i] == '\n' ? '\r' : text[i];
  }
  rest = Trim(rest);
  while (!rest.empty()) {
    size_t cr = rest.find('\r');
    std::string line = Trim(std::string_view(rest).substr(0, cr));
    rest = cr == std::string::npos ? std::string() : Trim(std::string_view(rest).substr(cr + 1));
    size_t eq = line.find('=');
    std::string key = KeyOf(std::string_view(line).substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : Trim(std::string_view(line).substr(eq + 1));
    // The blank line between the defaults and the file, and any blank line in the file, would
    // otherwise come back as a line holding "=" alone.
    if (key.empty()) continue;
    Store(std::move(key), std::move(value));
  }
}

std::vector<std::string> clsIniFile::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& e : entries_) keys.push_back(e.first);
  return keys;
}

bool clsIniFile::Exists(std::string_view name) const { return Find(KeyOf(name)) >= 0; }

Outcome clsIniFile::LoadIniFile(const std::string& fileName, std::string_view defaultIniText) {
  std::string text(defaultIniText);
  text += "\r\n";
  try {
    text += ReadSettingsFile(fileName);
    setIniText(text);
    return Outcome::Done();
  } catch (const std::exception& e) {
    // The defaults still hold, so the program runs on with them.
    setIniText(defaultIniText);
    return Outcome::Failed(std::string("Error reading INI file: ") + e.what());
  }
}

Outcome clsIniFile::SaveIniFile(const std::string& fileName) const {
  try {
    modAtomicFile::WriteFileText(fileName, IniText());
    return Outcome::Done();
  } catch (const std::exception& e) {
    return Outcome::Failed(std::string("Error writing INI file: ") + e.what());
  }
}
