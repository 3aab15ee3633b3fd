// The settings file reader on any bytes: parsing must not fail, and what it renders must read
// back to the same table.
#include "core/app/clsIniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  clsIniFile ini;
  ini.setIniText(text);
  std::string rendered = ini.IniText();
  clsIniFile again;
  again.setIniText(rendered);
  if (again.IniText() != rendered) std::abort();
  for (const std::string& key : ini.Keys()) {
    (void)ini.Setting(key);
    (void)ini.SettingBool(key, true);
  }
  return 0;
}
