#include "core/web/modPage.h"

#include "core/model/modCommon.h"
#include "core/web/RuntimeScripts.h"
#include "core/web/modScript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace modPage {
namespace {

const char* const kCRLF = "\r\n";

std::string InlineBlock(std::string_view text) {
  std::string block = "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n";
  block += text;
  block += "\r\n// -->\r\n</SCRIPT>\r\n";
  return block;
}

std::string FileLine(const char* file) {
  return std::string("<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"") + file + "\"></SCRIPT>\r\n";
}

// An attribute value in double quotes.
std::string AttributeValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += "&quot;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out + "\"";
}

void DeleteIfPresent(const std::string& path) {
  if (!modCommon::FileExists(path, true)) return;
  if (std::remove(path.c_str()) != 0)
    throw std::runtime_error(std::string(std::strerror(errno)) + " [" + path + "]");
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// The body tag: colours written as stored, the background image quoted because its path may
// hold spaces.
std::string BodyTag(const clsItem& base) {
  std::string tag = "<BODY";
  std::string backColor = base.Text("BackColor");
  if (!backColor.empty()) tag += " BGCOLOR=" + backColor;
  std::string background = BackgroundRef(base);
  if (!background.empty()) tag += " BACKGROUND=" + AttributeValue(background);
  std::string textColor = base.Text("FontColor");
  if (!textColor.empty()) tag += " TEXT=" + textColor;
  return tag + ">\r\n";
}

// Builds the page; with a folder, also writes and deletes the script files as they are reached.
std::string Build(const clsItem& base, const std::string* folder, bool includeCustom, bool includeCode) {
  std::string page = "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n";
  auto part = [&](const char* file, std::string_view text, bool inlined) {
    if (folder) DeleteIfPresent(*folder + file);
    if (inlined) {
      page += InlineBlock(text);
    } else {
      page += FileLine(file);
      if (folder) modCommon::WriteFileText(*folder + file, text, false);
    }
  };
  part("head.js", RuntimeScripts::HeadJs, includeCode);
  part("custom.js", modScript::TreeScript(base), includeCustom);
  page += "</HEAD>\r\n";
  page += BodyTag(base);
  part("body.js", RuntimeScripts::BodyJs, includeCode);
  page += "</BODY>\r\n</HTML>";
  page += kCRLF;
  return page;
}

} // namespace

std::string BackgroundRef(const clsItem& base) {
  std::string value = base.Text("BackImage");
  if (value.empty()) return {};
  for (char& c : value)
    if (c == '\\') c = '/';
  return "Media/" + value;
}

std::string TreePageText(const clsItem& base, bool includeCustom, bool includeCode) {
  return Build(base, nullptr, includeCustom, includeCode);
}

void WriteTreePage(const clsItem& base, const std::string& folder, bool includeCustom, bool includeCode) {
  std::string target = WithSeparator(folder);
  std::string page = Build(base, &target, includeCustom, includeCode);
  modCommon::WriteFileText(target + "tree.html", page, false);
}

} // namespace modPage
