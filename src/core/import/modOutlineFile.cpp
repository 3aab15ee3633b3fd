/*
 * Turns the text of an OPML or JSON outline into a tree of entries, and such a tree back into
 * text. OPML goes through a pugixml document, which is walked recursively in both directions. JSON
 * is read by a small recursive reader that moves one position through the text and fills entries
 * directly, and is written by plain string appending. Both readers refuse items nested beyond
 * kMaxDepth, which also bounds their own recursion, and bring the bytes of an entry's texts to
 * valid UTF-8. On failure the caller gets the reason without a partly filled tree.
 */
#include "core/import/modOutlineFile.h"

#include "core/import/modCharset.h"
#include "core/model/modCodePage.h"

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <utility>

namespace modOutlineFile {

namespace {

ImportResult Failure(std::string message) { return {Outcome::Failed(std::move(message))}; }

// ---- OPML

const char* FirstOf(const pugi::xml_node& node, std::initializer_list<const char*> names) {
  // An attribute counts once it is present, even with an empty value: text="" is taken and title
  // is not looked at.
  for (const char* name : names)
    if (pugi::xml_attribute a = node.attribute(name)) return a.value();
  return "";
}

// Appends the outline elements of parent to into, in document order. The depth is that of the
// children read here: 0 for those in the body, so entries at depths 0 to 255 are accepted and one
// at 256 fails the whole read.
Outcome ReadOutlines(const pugi::xml_node& parent, ImportNode& into, size_t depth) {
  for (pugi::xml_node child : parent.children("outline")) {
    if (depth >= kMaxDepth) return Outcome::Failed("outlines nested more than " + std::to_string(kMaxDepth) + " levels deep");
    ImportNode node;
    node.text = FirstOf(child, {"text", "title"});
    node.link = FirstOf(child, {"url", "htmlUrl", "xmlUrl"});
    node.target = FirstOf(child, {"target"});
    node.toolTip = FirstOf(child, {"tooltip"});
    node.label = FirstOf(child, {"label"});
    // The subtree is finished before the entry is moved into its parent, so a failure below never
    // adds a half-read entry.
    if (Outcome read = ReadOutlines(child, node, depth + 1); !read) return read;
    into.children.push_back(std::move(node));
  }
  return Outcome::Done();
}

// The node is a pugixml handle passed by value: appending through it changes the document itself.
// Values go in unescaped, as pugixml escapes them when the document is saved.
void WriteOutlines(const ImportNode& parent, pugi::xml_node into) {
  for (const ImportNode& node : parent.children) {
    pugi::xml_node outline = into.append_child("outline");
    outline.append_attribute("text") = node.text.c_str();
    if (!node.link.empty()) {
      outline.append_attribute("type") = "link";
      outline.append_attribute("url") = node.link.c_str();
    }
    if (!node.target.empty()) outline.append_attribute("target") = node.target.c_str();
    if (!node.toolTip.empty()) outline.append_attribute("tooltip") = node.toolTip.c_str();
    if (!node.label.empty()) outline.append_attribute("label") = node.label.c_str();
    WriteOutlines(node, outline);
  }
}

// ---- JSON

class JsonReader {
public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // Accepts a bare array of items or an object holding one. In an object, members such as format,
  // version and title are skipped unchecked, and both items and children append to the same root.
  Outcome Document(ImportNode& root) {
    Space();
    bool ok;
    if (Peek() == '[') {
      ok = Items(root, 0);
    } else if (Peek() == '{') {
      ok = Object(0, [&](const std::string& key, size_t) {
        if (key == "items" || key == "children") return Items(root, 0);
        return Skip(1);
      });
    } else {
      ok = Fail("an outline must be an object or an array");
    }
    Space();
    // A complete outline must be the whole text, so a second value after the first is an error
    // rather than ignored.
    if (ok && pos_ != s_.size()) ok = Fail("text after the end of the outline");
    if (!ok) return Outcome::Failed(error_ + " (at byte " + std::to_string(pos_) + ")");
    return Outcome::Done();
  }

private:
  // The end of the text reads as a zero character, which matches no expected character, so callers
  // can test it without a bounds check of their own.
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void Space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool Fail(std::string message) {
    // The first message is kept, as it is the one closest to the cause. Returning false lets
    // callers fail and leave in one statement.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  bool Expect(char c) {
    Space();
    if (Peek() != c) return Fail(std::string("'") + c + "' expected");
    ++pos_;
    return true;
  }

  // An object; member(key, depth) reads each member's value.
  template <typename Member>
  bool Object(size_t depth, Member&& member) {
    // Entries at level n are objects at depth 2n + 1 and their ignored members start at 2n + 2.
    // With kMaxDepth 256 the deepest entry is at 511, below the limit of 514, so for items the
    // level check in Items decides first.
    if (depth >= kMaxDepth * 2 + 2) return Fail("nested too deep");
    if (!Expect('{')) return false;
    Space();
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      std::string key;
      Space();
      // After a comma the loop comes back here and needs another key, so a comma before the
      // closing brace is refused.
      if (!String(key) || !Expect(':')) return false;
      Space();
      if (!member(key, depth)) return false;
      Space();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      return Expect('}');
    }
  }

  // Appends to parent, so an entry with both items and children keeps the entries of both. A
  // repeated text member instead replaces the earlier string.
  bool Items(ImportNode& parent, size_t level) {
    if (level >= kMaxDepth) return Fail("items nested more than " + std::to_string(kMaxDepth) + " levels deep");
    if (!Expect('[')) return false;
    Space();
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      ImportNode node;
      Space();
      bool ok = Object(level * 2 + 1, [&](const std::string& key, size_t) {
        if (key == "text" || key == "title" || key == "name") return Text(key, node.text);
        if (key == "link" || key == "url" || key == "href") return Text(key, node.link);
        if (key == "target") return Text(key, node.target);
        if (key == "toolTip" || key == "tooltip") return Text(key, node.toolTip);
        if (key == "label") return Text(key, node.label);
        if (key == "items" || key == "children") return Items(node, level + 1);
        return Skip(level * 2 + 2);
      });
      if (!ok) return false;
      parent.children.push_back(std::move(node));
      Space();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      return Expect(']');
    }
  }

  // A member that must be text; null reads as empty.
  bool Text(const std::string& key, std::string& out) {
    // Relies on Object having skipped the spaces before the value. The null is stepped over and
    // out is left as it was, which is empty for a new entry.
    if (s_.substr(pos_, 4) == "null") {
      pos_ += 4;
      return true;
    }
    if (Peek() != '"') return Fail("\"" + key + "\" must be text");
    return String(out);
  }

  bool String(std::string& out) {
    if (Peek() != '"') return Fail("a string expected");
    ++pos_;
    out.clear();
    while (true) {
      if (pos_ >= s_.size()) return Fail("a string without its end");
      char c = s_[pos_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return Fail("a string without its end");
      char e = s_[pos_++];
      switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        char32_t c1;
        if (!Hex4(c1)) return false;
        if (c1 >= 0xD800 && c1 <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
          size_t back = pos_;
          pos_ += 2;
          char32_t c2;
          if (!Hex4(c2)) return false;
          if (c2 >= 0xDC00 && c2 <= 0xDFFF) c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          else pos_ = back;
        }
        if (c1 >= 0xD800 && c1 <= 0xDFFF) c1 = 0xFFFD; // a lone surrogate
        // A zero character would reach published pages as a zero byte: it is taken out, and told.
        if (c1 == 0) ++zeros_;
        else modCodePage::AppendUtf8(out, c1);
        break;
      }
      default: return Fail("an unknown escape in a string");
      }
    }
    // Bytes outside escapes were copied unchecked, so the finished string is checked as a whole.
    if (!modCharset::IsUtf8(out)) out = modCharset::SanitizeUtf8(out);
    return true;
  }

  // The position moves only past valid digits, so a failure is reported at the offending
  // character.
  bool Hex4(char32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      char c = Peek();
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return Fail("a bad \\u escape");
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // Any value, read and dropped.
  bool Skip(size_t depth) {
    // Unknown values recurse too, so they need a bound as well. An array adds one to the depth and
    // an object two.
    if (depth >= kMaxDepth * 2 + 2) return Fail("nested too deep");
    Space();
    char c = Peek();
    if (c == '{') return Object(depth + 1, [&](const std::string&, size_t d) { return Skip(d + 1); });
    if (c == '[') {
      ++pos_;
      Space();
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      while (true) {
        if (!Skip(depth + 1)) return false;
        Space();
        if (Peek() == ',') {
          ++pos_;
          continue;
        }
        return Expect(']');
      }
    }
    if (c == '"') {
      std::string ignored;
      return String(ignored);
    }
    for (std::string_view word : {"true", "false", "null"})
      if (s_.substr(pos_, word.size()) == word) {
        pos_ += word.size();
        return true;
      }
    // The value is dropped, so a number is only scanned for its characters. At least one must
    // follow a leading minus: "-" alone fails, and so does an unknown word, which moves the
    // position nowhere.
    size_t start = pos_;
    if (Peek() == '-') ++pos_;
    while (pos_ < s_.size() && std::string_view("0123456789.eE+-").find(s_[pos_]) != std::string_view::npos) ++pos_;
    if (pos_ == start || (pos_ == start + 1 && s_[start] == '-')) return Fail("a value expected");
    return true;
  }

public:
  // How many zero characters the strings read held, taken out.
  size_t Zeros() const { return zeros_; }

private:
  std::string_view s_;
  size_t pos_ = 0;
  size_t zeros_ = 0;
  std::string error_;
};

void JsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    // Unsigned, because bytes of multi-byte UTF-8 characters may be negative as char and would
    // pass for control characters below. They are written as they are.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The indent is that of the line the list opens on: with 2, entries stand at 4 spaces and the
// closing bracket at 2. A list without entries becomes "[]" on the same line.
void JsonItems(std::string& out, const ImportNode& parent, size_t indent) {
  out += "[";
  bool first = true;
  for (const ImportNode& node : parent.children) {
    out += first ? "\n" : ",\n";
    first = false;
    std::string pad(indent + 2, ' ');
    out += pad + "{ \"text\": ";
    JsonString(out, node.text);
    auto member = [&](const char* name, const std::string& value) {
      if (value.empty()) return;
      out += std::string(", \"") + name + "\": ";
      JsonString(out, value);
    };
    member("link", node.link);
    member("target", node.target);
    member("toolTip", node.toolTip);
    member("label", node.label);
    if (!node.children.empty()) {
      out += ", \"items\": ";
      JsonItems(out, node, indent + 2);
    }
    out += " }";
  }
  if (!first) out += "\n" + std::string(indent, ' ');
  out += "]";
}

} // namespace

ImportResult ReadOpml(std::string_view text) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!parsed) return Failure(std::string("not an OPML file: ") + parsed.description());
  pugi::xml_node body = doc.child("opml").child("body");
  // Looking up body first does no harm, as pugixml gives an empty node for a missing one. An opml
  // element without a body therefore reads as an outline with no entries.
  if (!doc.child("opml")) return Failure("not an OPML file: its root element is not opml");
  ImportResult result;
  if (Outcome read = ReadOutlines(body, result.value, 0); !read) return {read};
  // When the whole text is valid UTF-8 the walk over the entries is spared.
  if (!modCharset::IsUtf8(std::string_view(text))) {
    // pugixml hands the bytes through; a file in another encoding than it says is mended here.
    std::vector<ImportNode*> pending{&result.value};
    // The pointers into the children stay valid because the walk changes strings only and never
    // adds or removes entries.
    while (!pending.empty()) {
      ImportNode* n = pending.back();
      pending.pop_back();
      for (std::string* s : {&n->text, &n->label, &n->link, &n->target, &n->toolTip})
        if (!modCharset::IsUtf8(*s)) *s = modCharset::SanitizeUtf8(*s);
      for (ImportNode& c : n->children) pending.push_back(&c);
    }
  }
  return result;
}

std::string OpmlText(const ImportNode& root, std::string_view title) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node opml = doc.append_child("opml");
  opml.append_attribute("version") = "2.0";
  opml.append_child("head").append_child("title").text() = std::string(title).c_str();
  WriteOutlines(root, opml.append_child("body"));
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

ImportResult ReadJson(std::string_view text) {
  size_t bom = 0;
  modCharset::BomCharset(text, &bom);
  ImportResult result;
  // Only a three-byte mark, that of UTF-8, is cut off. Any other stays in the text, and Document
  // then fails at its first character.
  JsonReader reader(text.substr(bom == 3 ? 3 : 0));
  if (Outcome read = reader.Document(result.value); !read) return Failure("not an outline: " + read.reason());
  // Removed zero characters do not fail the import: the result is kept and carries a note with
  // their total over all strings read, keys and skipped values included.
  if (reader.Zeros())
    result.outcome.addDetail("the outline", std::to_string(reader.Zeros()) + " zero characters (U+0000) taken out of its texts");
  return result;
}

std::string JsonText(const ImportNode& root, std::string_view title) {
  std::string out = "{\n  \"format\": \"branchwork-outline\",\n  \"version\": 1,\n  \"title\": ";
  JsonString(out, title);
  out += ",\n  \"items\": ";
  JsonItems(out, root, 2);
  out += "\n}\n";
  return out;
}

} // namespace modOutlineFile
