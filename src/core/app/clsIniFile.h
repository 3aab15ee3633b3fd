#pragma once
#include "core/base/Outcome.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The program's options: an ordered table of key = value lines, kept in memory and read from
// and written to the settings file. Keys are trimmed and lower-cased, so lookups ignore case.
class clsIniFile {
public:
  using Value = std::variant<bool, std::string>;

  // The value of a key: a Boolean when the text is the word true or false (any case, any
  // surrounding spaces), else the text. A missing key reads as defaultValue; reading never adds
  // a key to the table.
  Value Setting(std::string_view name, const Value& defaultValue = std::string()) const;
  // The value of an option read as a switch: a value that is neither true nor false (a missing
  // one included) reads as the given default.
  bool SettingBool(std::string_view name, bool defaultValue) const;
  // Stores a value at the end of the table (an existing key moves to the last place).
  void setSetting(std::string_view name, std::string_view value);
  void setSetting(std::string_view name, const char* value) { setSetting(name, std::string_view(value)); }
  void setSetting(std::string_view name, bool value);

  // The whole table as the file text: key=value and CR LF for every key, in table order.
  std::string IniText() const;
  // Empties the table and reads the text. Lines may end in CR LF, CR or LF alone; spaces around the
  // key, the equals sign and the value are ignored; a line without "=" is a key with an empty
  // value. Empty lines (and lines with an empty key) are dropped.
  void setIniText(std::string_view text);

  // The keys in table order.
  std::vector<std::string> Keys() const;
  bool Exists(std::string_view name) const;

  // Reads the defaults followed by the file (a missing file adds nothing). A read error fails
  // with "Error reading INI file: " and the reason; the defaults then hold.
  Outcome LoadIniFile(const std::string& fileName, std::string_view defaultIniText);
  // Writes the table to the file, replacing it only once the whole text is written. An error
  // fails with "Error writing INI file: " and the reason.
  Outcome SaveIniFile(const std::string& fileName) const;

private:
  long Find(const std::string& key) const;
  void Store(std::string key, std::string value);

  std::vector<std::pair<std::string, std::string>> entries_;
};
