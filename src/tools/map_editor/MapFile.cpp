/*
 * Turns a map into JSON text and back. The text opens with a header that names the format, the
 * version and the field order of each class; the records after it are bare lists of values without
 * field names. Reading takes two passes: TapeParser checks the JSON and lays its values out on a
 * flat Tape, then Reader walks that tape. ReadClasses has to run before Map, because it fills the
 * layouts that tell which field a value belongs to. Failures come back as a Status or Result, with
 * the byte for bad JSON and, for a wrong value, the place in the map.
 */
#include "tools/map_editor/MapFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Utf8.h"

namespace Vexor::MapEditor {
namespace {

using platform::Error;

// ---------------------------------------------------------------- classes

enum class Cls { MapData, GridPos, MapGrid, MapTerrian, MapPart, Count };

// A field's position in `fields` is its number throughout the reader: Layout stores it and the
// switches in Reader's methods use it as case labels.
struct ClassInfo {
  const char* name;
  std::vector<const char*> fields;  // in the order the editor writes them
};

// Indexed by Cls, so the entries must stand in the order of that enum. Adding or moving a field
// also means changing the order in which Write puts out the values and the case numbers in Reader,
// or values land in the wrong fields.
const ClassInfo kClasses[] = {
    {"Vexor.MapEditor.MapData", {"scene_type", "name", "gird_line", "gird_row", "grids", "parts", "offsetPos"}},
    {"Vexor.MapEditor.GridPos", {"posX", "posY"}},
    {"Vexor.MapEditor.MapGrid",
     {"pos", "terrian", "isValid", "id", "heigh", "flyHeigh", "type", "typeName", "weekHeigh"}},
    {"Vexor.MapEditor.MapTerrian", {"id", "birth_id", "heigh_lv", "rotate", "heigh"}},
    {"Vexor.MapEditor.MapPart", {"id", "heigh_lv", "rotate", "heigh"}},
};
// Kept out of kClasses because it lists member values instead of fields. The reader checks only
// that its entry is an object and does not use the numbers in it.
constexpr const char* kSceneTypeClass = "Vexor.MapEditor.SCENE_TYPE";

const ClassInfo& Info(Cls c) { return kClasses[static_cast<int>(c)]; }

// ---------------------------------------------------------------- writing

void AppendInt(std::string& out, int64_t v) {
  // The longest 64-bit value, the smallest negative one, takes 20 characters, so to_chars cannot
  // run out of room. It writes no terminating zero, hence the length taken from r.ptr.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// The shortest text that reads back to the same float; the values JSON has
// no number for as strings.
void AppendFloat(std::string& out, float v) {
  // JSON has no form for these three values, so they go out as the very texts that Reader::Float
  // recognizes.
  if (std::isnan(v)) {
    out += "\"NaN\"";
  } else if (std::isinf(v)) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else if (v == 0 && std::signbit(v)) {
    out += "-0.0";  // "-0" would read back as the integer 0
  } else {
    // The shortest text of a float is well below 32 characters. A whole value such as 5 is written
    // without a point and comes back as an integer token, which Reader::Float accepts too.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
  }
}

void AppendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // A text with nothing to escape is appended in one piece; only the others take the loop below,
  // byte by byte.
  if (std::none_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '"' || c == '\\' || c < 0x20;
      })) {
    out += s;
    out += '"';
    return;
  }
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
}

void AppendPos(std::string& out, const GridPos& p) {
  out += '[';
  AppendInt(out, p.posX);
  out += ',';
  AppendInt(out, p.posY);
  out += ']';
}

// Ends right after the "map" key with the outer object still open. The caller must append exactly
// one value and then the closing brace, as Write does.
void AppendHeader(std::string& out) {
  out += "{\"format\":\"";
  out += MapFile::kFormat;
  out += "\",\"version\":";
  AppendInt(out, MapFile::kVersion);
  out += ",\n\"classes\":{";
  bool first = true;
  for (const ClassInfo& c : kClasses) {
    if (!first) out += ',';
    first = false;
    out += "\n\"";
    out += c.name;
    out += "\":[";
    for (size_t i = 0; i < c.fields.size(); ++i) {
      if (i) out += ',';
      out += '"';
      out += c.fields[i];
      out += '"';
    }
    out += ']';
  }
  out += ",\n\"";
  out += kSceneTypeClass;
  // The first closing brace ends the scene type's entry, the second the "classes" object.
  out += "\":{\"EARTH\":1,\"UNIVERSE\":2}},\n\"map\":";
}

// ---------------------------------------------------------------- reading

// The document as a flat tape of values, filled by the JSON parser's event
// interface: a 500 x 500 map is some four million values, which a tree of
// JSON nodes would allocate one by one. A container's token knows where its
// values end, so a reader can step over it.
struct Tape {
  enum Kind : uint8_t { Null, Bool, Int, UInt, Float, Str, Arr, Obj, Key };
  // 16 bytes a value: a big map's tape is some five times its text.
  struct Tok {
    Kind kind;
    bool b = false;
    uint32_t end = 0;  // containers: the index after their last value; texts: their length
    union {
      int64_t i = 0;
      uint64_t u;
      double d;
      uint32_t off;  // texts and keys: where their bytes start in `text`
    };
  };
  static_assert(sizeof(Tok) == 16);
  std::vector<Tok> toks;
  std::string text;

  // The index of what follows the value at `at`, with a container's whole content skipped. For a
  // text, `end` is a byte length and no index, so it must not be used here.
  size_t Next(size_t at) const { return toks[at].kind == Arr || toks[at].kind == Obj ? toks[at].end : at + 1; }
  // Only for tokens of kind Str or Key. The view points into `text` and is good only as long as
  // nothing is appended there.
  std::string_view Text(size_t at) const { return std::string_view(text).substr(toks[at].off, toks[at].end); }
  // The values of an array, or the values (after their keys) of an object.
  template <class F>
  void Each(size_t at, F f) const {
    // Visits direct values only. For [[1,2],3] at 0 the inner list is token 1 with end 4, so f
    // gets 1 and then 4, not the numbers in between. f cannot stop the walk, so callers that hit
    // an error remember it and return at once for the remaining values.
    size_t j = at + 1;
    while (j < toks[at].end) {
      if (toks[j].kind == Key) ++j;
      f(j);
      j = Next(j);
    }
  }
  // Walks the direct values, so the cost grows with their number; a container's token does not
  // store a count.
  size_t Count(size_t at) const {
    size_t n = 0;
    Each(at, [&n](size_t) { ++n; });
    return n;
  }
  // The value of `key` in the object at `at`, or npos.
  size_t Find(size_t at, std::string_view key) const {
    // A key is followed directly by its value, so the next key lies behind the value at j + 1. If
    // a key occurs twice, the first one is found.
    for (size_t j = at + 1; j < toks[at].end; j = Next(j + 1))
      if (Text(j) == key) return j + 1;
    return std::string::npos;
  }
};

// Fills the tape from JSON text (RFC 8259: one value, texts of UTF-8 with
// their escapes, numbers in JSON's own form; integers beyond 64 bits read as
// floating point, as the other JSON readers of the project do). Containers
// are kept on a stack of their own, so any depth is fine.
class TapeParser {
 public:
  TapeParser(std::string_view s, Tape& t) : s_(s), t_(t) {}

  // Switches between two states. With needValue set, a value must come next; without it, a comma,
  // the closing bracket or the end of the text. A comma sets it again, so [1,] fails because ']'
  // is no value.
  platform::Status Parse() {
    bool needValue = true;
    while (true) {
      Space();
      if (needValue) {
        if (p_ >= s_.size()) return Fail("the text ends where a value should be");
        const char c = s_[p_];
        if (c == '{' || c == '[') {
          // Taken before Push, so it is the index the container's token is about to get.
          open_.push_back(t_.toks.size());
          Push(c == '{' ? Tape::Obj : Tape::Arr);
          ++p_;
          Space();
          // An empty container is closed here, since after this point a value or a key is
          // demanded.
          if (p_ < s_.size() && s_[p_] == (c == '{' ? '}' : ']')) {
            Close();
            needValue = false;
            continue;
          }
          // The first key is read here and later ones after their comma. needValue stays true, so
          // the next turn reads the value that belongs to the key, or the first value of a list.
          if (c == '{') {
            if (platform::Status k = KeyAndColon(); !k) return k;
          }
          continue;
        }
        if (platform::Status v = Scalar(); !v) return v;
        needValue = false;
        continue;
      }
      // With no container open the document's single value is complete, and only white space,
      // already skipped, may follow it.
      if (open_.empty()) {
        if (p_ != s_.size()) return Fail("more text after the document");
        return {};
      }
      if (p_ >= s_.size()) return Fail("the text ends inside a list or an object");
      const bool object = t_.toks[open_.back()].kind == Tape::Obj;
      const char c = s_[p_];
      if (c == ',') {
        ++p_;
        if (object) {
          Space();
          if (platform::Status k = KeyAndColon(); !k) return k;
        }
        needValue = true;
      } else if (c == (object ? '}' : ']')) {
        Close();
      } else {
        return Fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
      }
    }
  }

 private:
  platform::Status Fail(const std::string& what) const { return Error(what + " at byte " + std::to_string(p_)); }
  void Space() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
  }
  // The new token starts with b false and the number 0, so false and null need nothing more. The
  // reference is good only until the next Push, which may move the tokens.
  Tape::Tok& Push(Tape::Kind k) {
    t_.toks.push_back(Tape::Tok{k});
    return t_.toks.back();
  }
  void Close() {
    // The next free index is the one after the container's last value. It fits 32 bits because
    // each token takes at least one byte of text and Read limits the text's size.
    t_.toks[open_.back()].end = static_cast<uint32_t>(t_.toks.size());
    open_.pop_back();
    ++p_;
  }
  // Leaves a Key token as the last one on the tape. Parse puts the value right behind it, and Find
  // and Each depend on that.
  platform::Status KeyAndColon() {
    if (p_ >= s_.size() || s_[p_] != '"') return Fail("expected a key");
    if (platform::Status k = String(Tape::Key); !k) return k;
    Space();
    if (p_ >= s_.size() || s_[p_] != ':') return Fail("expected ':'");
    ++p_;
    return {};
  }
  // Compares only the length of the word. In "trueish" the word is taken and the rest is then
  // refused by Parse, which expects a comma or an end.
  bool Literal(std::string_view word) {
    if (s_.substr(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }
  platform::Status Scalar() {
    const char c = s_[p_];
    if (c == '"') return String(Tape::Str);
    if (Literal("true")) return Push(Tape::Bool).b = true, platform::Status{};
    if (Literal("false")) return Push(Tape::Bool), platform::Status{};
    if (Literal("null")) return Push(Tape::Null), platform::Status{};
    if (c == '-' || (c >= '0' && c <= '9')) return Number();
    return Fail("not a JSON value");
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Leaves p_ alone, so the caller moves on only after success. False also if fewer than four
  // characters are left.
  bool Hex4(size_t at, unsigned& out) const {
    if (at + 4 > s_.size()) return false;
    out = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int h = Hex(s_[at + k]);
      if (h < 0) return false;
      out = out * 16 + static_cast<unsigned>(h);
    }
    return true;
  }
  // Appends the decoded text to the shared t_.text and pushes one token for it. Runs without
  // escapes are copied in one go; only a quote, a backslash or a control character stops the scan.
  platform::Status String(Tape::Kind kind) {
    ++p_;  // the opening quote
    const size_t start = t_.text.size();
    std::string& out = t_.text;
    while (true) {
      size_t q = p_;
      while (q < s_.size() && s_[q] != '"' && s_[q] != '\\' && static_cast<unsigned char>(s_[q]) >= 0x20) ++q;
      out.append(s_.substr(p_, q - p_));
      p_ = q;
      if (p_ >= s_.size()) return Fail("a text that does not end");
      const char c = s_[p_];
      if (c == '"') break;
      if (c != '\\') return Fail("a control character inside a text");
      if (p_ + 1 >= s_.size()) return Fail("a text that does not end");
      const char e = s_[p_ + 1];
      p_ += 2;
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
          unsigned cp = 0;
          if (!Hex4(p_, cp)) return Fail("a bad \\u escape");
          p_ += 4;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("a lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (p_ + 1 >= s_.size() || s_[p_] != '\\' || s_[p_ + 1] != 'u' || !Hex4(p_ + 2, low) || low < 0xDC00 ||
                low > 0xDFFF)
              return Fail("a high surrogate without its low one");
            p_ += 6;
            // Joins the halves of a pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          platform::utf8::Append(out, cp);
          break;
        }
        default: return Fail("a bad escape");
      }
    }
    ++p_;  // the closing quote
    // Raw bytes were copied without a look at their encoding, so the finished text is checked,
    // from its own start and not from that of the earlier texts.
    if (!platform::utf8::IsUtf8(std::string_view(out).substr(start))) return Fail("a text that is not UTF-8");
    Tape::Tok& tok = Push(kind);
    // An offset and not a pointer, because `text` may move in memory as later texts are appended.
    tok.off = static_cast<uint32_t>(start);
    tok.end = static_cast<uint32_t>(out.size() - start);
    return {};
  }
  // Checks JSON's number form by hand, because from_chars is more lenient, for instance with
  // leading zeros. After a leading 0 no further digit is taken, so 012 leaves "12" behind, which
  // Parse then refuses.
  platform::Status Number() {
    const size_t start = p_;
    auto digits = [this] {
      const size_t from = p_;
      while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
      return p_ - from;
    };
    bool integral = true;
    if (s_[p_] == '-') ++p_;
    if (p_ < s_.size() && s_[p_] == '0') {
      ++p_;
    } else if (digits() == 0) {
      return Fail("a bad number");
    }
    if (p_ < s_.size() && s_[p_] == '.') {
      ++p_;
      integral = false;
      if (digits() == 0) return Fail("a bad number");
    }
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      ++p_;
      integral = false;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (digits() == 0) return Fail("a bad number");
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + p_;
    if (integral) {
      // Only numbers with a minus become Int; the others are UInt, so that the full unsigned range
      // fits. Consumers must therefore handle both kinds. A whole number too long for either falls
      // through to the double below: 18446744073709551616 becomes a Float.
      if (*first == '-') {
        int64_t v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
          Push(Tape::Int).i = v;
          return {};
        }
      } else {
        uint64_t v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
          Push(Tape::UInt).u = v;
          return {};
        }
      }
    }
    double d = 0;
    auto r = std::from_chars(first, last, d);
    if (r.ec != std::errc() || r.ptr != last) {
      // A value too small for a double reads as zero, as elsewhere; too
      // large a value has no double.
      if (r.ec == std::errc::result_out_of_range && std::fabs(d) < 1) {
        d = 0;
      } else {
        // Set back so that the message gives the byte where the number begins.
        p_ = start;
        return Fail("a number beyond the range of a double");
      }
    }
    Push(Tape::Float).d = d;
    return {};
  }

  std::string_view s_;
  Tape& t_;
  // The next byte to read, and the position that Fail reports.
  size_t p_ = 0;
  // Indices of the containers still open, the innermost last. Indices stay right while the token
  // vector grows; pointers would not.
  std::vector<size_t> open_;
};

// Which field of its class each declared position of a file's class holds.
struct Layout {
  // Kept apart from fieldAt, so that a class declared with an empty field list still differs from
  // one the file does not mention.
  bool declared = false;
  // A file that declares GridPos as posY, posX gets {1, 0} here, so its record [4,7] is read as
  // posY 4 and posX 7.
  std::vector<int> fieldAt;
};

// Where a value is, built only when something is wrong there.
struct Where {
  // Points at the caller's own Where, normally on the stack, so a chain is usable only while those
  // calls are still running.
  const Where* parent = nullptr;
  const char* name = nullptr;  // a field, or a prefix such as "cell "
  long index = -1;             // with the prefix: its number

  // Joins the names from the outermost inwards, as in "cell 3.terrian.rotate". A numbered entry is
  // its prefix and number with no dot between them.
  std::string Text() const {
    std::string s = parent ? parent->Text() : std::string();
    if (name != nullptr && index >= 0) return s + name + std::to_string(index);
    if (name != nullptr) return s.empty() ? std::string(name) : s + "." + name;
    return s;
  }
};

struct Reader {
  // Only read here. The tape must outlive the reader and must not change while it works.
  const Tape& t;
  // One entry for each Cls, undeclared until ReadClasses fills it.
  Layout layouts[static_cast<int>(Cls::Count)];

  static Error Fail(const Where& where, const std::string& what) {
    const std::string at = where.Text();
    return Error(at.empty() ? what : at + ": " + what);
  }
  Tape::Kind Kind(size_t at) const { return t.toks[at].kind; }

  // Builds the layouts from the file's own declarations, so fields may stand in an order other
  // than the editor's. An unknown class or field is an error. A known field left out is not: no
  // value arrives for it and it keeps its default. A class left out fails only when a record of it
  // is opened.
  platform::Status ReadClasses(size_t classes) {
    const Where top{nullptr, "classes"};
    if (Kind(classes) != Tape::Obj) return Fail(top, "not an object");
    for (size_t j = classes + 1; j < t.toks[classes].end; j = t.Next(j + 1)) {
      const std::string name(t.Text(j));
      const size_t value = j + 1;
      const Where here{nullptr, nullptr};
      const Where named{&here, name.c_str()};
      if (name == kSceneTypeClass) {
        if (Kind(value) != Tape::Obj) return Fail(named, "not an object of member values");
        continue;
      }
      int cls = -1;
      for (int c = 0; c < static_cast<int>(Cls::Count); ++c)
        if (name == kClasses[c].name) cls = c;
      if (cls < 0) return Fail(top, "unknown class \"" + name + "\"");
      if (Kind(value) != Tape::Arr) return Fail(named, "its fields are not a list");
      Layout& layout = layouts[cls];
      layout.declared = true;
      // A class that is declared twice ends up with its last declaration instead of both lists
      // joined.
      layout.fieldAt.clear();
      const auto& known = kClasses[cls].fields;
      std::vector<bool> seen(known.size());
      std::string problem;
      t.Each(value, [&](size_t f) {
        // Each cannot be stopped early, so the entries after the first problem are passed over and
        // that problem is the one reported.
        if (!problem.empty()) return;
        int field = -1;
        if (Kind(f) == Tape::Str)
          for (size_t k = 0; k < known.size(); ++k)
            if (t.Text(f) == known[k]) field = static_cast<int>(k);
        if (field < 0) {
          problem =
              "unknown field " + (Kind(f) == Tape::Str ? "\"" + std::string(t.Text(f)) + "\"" : "that is no text");
        } else if (seen[field]) {
          problem = "field \"" + std::string(known[field]) + "\" declared twice";
        } else {
          seen[field] = true;
          layout.fieldAt.push_back(field);
        }
      });
      if (!problem.empty()) return Fail(named, problem);
    }
    return {};
  }

  // The layout of the record of class `cls` at `at`.
  platform::Result<const Layout*> Open(Cls cls, size_t at, const Where& where) const {
    const Layout& layout = layouts[static_cast<int>(cls)];
    if (!layout.declared) return Fail(where, std::string("class ") + Info(cls).name + " is not declared");
    if (Kind(at) != Tape::Arr) return Fail(where, std::string("not a ") + Info(cls).name + " record");
    // The count must match the declaration exactly, because Fields looks up fieldAt by position
    // without checking its range.
    const size_t n = t.Count(at);
    if (n != layout.fieldAt.size()) {
      return Fail(where, "a " + std::string(Info(cls).name) + " record of " + std::to_string(n) +
                             " values, the class declares " + std::to_string(layout.fieldAt.size()));
    }
    return &layout;
  }

  // Calls read(field, value index) for each value of the record.
  template <class F>
  platform::Status Fields(Cls cls, size_t at, const Where& where, F read) const {
    auto layout = Open(cls, at, where);
    if (!layout) return layout.error();
    size_t k = 0;
    platform::Status result;
    // `read` gets the field's number in kClasses, not the value's place in the record. After a
    // failure the remaining values are skipped and the first error is returned.
    t.Each(at, [&](size_t v) {
      if (result) result = read((*layout)->fieldAt[k], v);
      ++k;
    });
    return result;
  }

  // Takes whole numbers only: 1.0 is a Float token and is refused, and so is 3000000000, which
  // does not fit 32 bits. `out` changes only on success.
  platform::Status Int(size_t at, int32_t& out, const Where& where) const {
    const Tape::Tok& tok = t.toks[at];
    if (tok.kind == Tape::Int || tok.kind == Tape::UInt) {
      const bool fits = tok.kind == Tape::Int ? tok.i >= std::numeric_limits<int32_t>::min() &&
                                                    tok.i <= std::numeric_limits<int32_t>::max()
                                              : tok.u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
      if (!fits) return Fail(where, "out of the 32-bit range");
      out = static_cast<int32_t>(tok.kind == Tape::Int ? tok.i : static_cast<int64_t>(tok.u));
      return {};
    }
    return Fail(where, "not a whole number");
  }

  platform::Status Float(size_t at, float& out, const Where& where) const {
    const Tape::Tok& tok = t.toks[at];
    if (tok.kind == Tape::Int || tok.kind == Tape::UInt || tok.kind == Tape::Float) {
      const double d = tok.kind == Tape::Int    ? static_cast<double>(tok.i)
                       : tok.kind == Tape::UInt ? static_cast<double>(tok.u)
                                                : tok.d;
      const double largest = std::numeric_limits<float>::max();
      // The shortest text of the largest float reads as a double a little
      // above it.
      if (!(std::fabs(d) <= largest * (1 + 1e-7))) return Fail(where, "beyond the range of a float");
      // A value within that small margin becomes the largest float of the same sign, so the cast
      // gets nothing above it.
      out = std::fabs(d) > largest ? static_cast<float>(std::copysign(largest, d)) : static_cast<float>(d);
      return {};
    }
    if (tok.kind == Tape::Str) {
      const std::string_view s = t.Text(at);
      // The counterparts of what AppendFloat writes; another text, even one with digits, is
      // refused.
      if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
      else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
      else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
      else
        return Fail(where, "not a number");
      return {};
    }
    return Fail(where, "not a number");
  }

  platform::Status Bool(size_t at, bool& out, const Where& where) const {
    if (Kind(at) != Tape::Bool) return Fail(where, "not true or false");
    out = t.toks[at].b;
    return {};
  }

  platform::Status String(size_t at, std::string& out, const Where& where) const {
    if (Kind(at) != Tape::Str) return Fail(where, "not a text");
    // Copied, because the view ends with the tape while the map lives on.
    out = std::string(t.Text(at));
    return {};
  }

  platform::Status Pos(size_t at, GridPos& out, const Where& where) const {
    return Fields(Cls::GridPos, at, where, [&](int f, size_t v) {
      const Where w{&where, Info(Cls::GridPos).fields[f]};
      return Int(v, f == 0 ? out.posX : out.posY, w);
    });
  }

  platform::Status Terrian(size_t at, MapTerrian& out, const Where& where) const {
    return Fields(Cls::MapTerrian, at, where, [&](int f, size_t v) {
      const Where w{&where, Info(Cls::MapTerrian).fields[f]};
      // The case numbers are positions in kClasses, whatever order the file uses.
      switch (f) {
        case 0: return Int(v, out.id, w);
        case 1: return Int(v, out.birth_id, w);
        case 2: return Int(v, out.heigh_lv, w);
        case 3: return Int(v, out.rotate, w);
        default: return Float(v, out.heigh, w);
      }
    });
  }

  platform::Status Part(size_t at, MapPart& out, const Where& where) const {
    return Fields(Cls::MapPart, at, where, [&](int f, size_t v) {
      const Where w{&where, Info(Cls::MapPart).fields[f]};
      switch (f) {
        case 0: return Int(v, out.id, w);
        case 1: return Int(v, out.heigh_lv, w);
        case 2: return Int(v, out.rotate, w);
        default: return Float(v, out.heigh, w);
      }
    });
  }

  platform::Status Grid(size_t at, MapGrid& out, const Where& where) const {
    return Fields(Cls::MapGrid, at, where, [&](int f, size_t v) -> platform::Status {
      const Where w{&where, Info(Cls::MapGrid).fields[f]};
      switch (f) {
        case 0: return Pos(v, out.pos, w);
        case 1:
          // null stands for a cell without terrain, as Write puts it out.
          if (Kind(v) == Tape::Null) {
            out.terrian.reset();
            return {};
          }
          // Created before it is filled, so that fields the file does not declare keep the
          // defaults of a new MapTerrian.
          out.terrian.emplace();
          return Terrian(v, *out.terrian, w);
        case 2: return Bool(v, out.isValid, w);
        case 3: return Int(v, out.id, w);
        case 4: return Float(v, out.heigh, w);
        case 5: return Float(v, out.flyHeigh, w);
        case 6: return Int(v, out.type, w);
        case 7: return String(v, out.typeName, w);
        default: return Float(v, out.weekHeigh, w);
      }
    });
  }

  // posX runs from 0 to gird_line - 1 and posY from 0 to gird_row - 1.
  static bool Inside(const MapData& m, const GridPos& p) {
    return p.posX >= 0 && p.posX < m.gird_line && p.posY >= 0 && p.posY < m.gird_row;
  }
  static std::string At(const GridPos& p) { return "(" + std::to_string(p.posX) + ", " + std::to_string(p.posY) + ")"; }

  // First goes through the map's own fields, then checks name and size, then reads cells and
  // parts. The lists are only noted in the first pass, since a file may declare them ahead of
  // gird_line and gird_row, which their positions are checked against.
  platform::Result<std::shared_ptr<MapData>> Map(size_t at) const {
    const Where top{nullptr, "map"};
    auto map = std::make_shared<MapData>();
    size_t grids = std::string::npos, parts = std::string::npos;
    platform::Status s = Fields(Cls::MapData, at, top, [&](int f, size_t v) -> platform::Status {
      const Where w{&top, Info(Cls::MapData).fields[f]};
      switch (f) {
        case 0: {
          int32_t type = 1;
          platform::Status r = Int(v, type, w);
          map->scene_type = static_cast<SCENE_TYPE>(type);
          return r;
        }
        case 1: return String(v, map->name, w);
        case 2: return Int(v, map->gird_line, w);
        case 3: return Int(v, map->gird_row, w);
        case 4:
          if (Kind(v) != Tape::Null && Kind(v) != Tape::Arr) return Fail(w, "not a list of cells");
          grids = v;
          return {};
        case 5:
          if (Kind(v) != Tape::Null && Kind(v) != Tape::Arr) return Fail(w, "not a list of parts");
          parts = v;
          return {};
        default:
          if (Kind(v) == Tape::Null) return {};
          return Pos(v, map->offsetPos, w);
      }
    });
    if (!s) return s.error();
    if (platform::Status name = MapData::CheckName(map->name); !name) {
      return Fail(Where{&top, "name"}, name.error().message());
    }
    // Has to come before the two numbers serve as sizes: a negative one would turn into a huge
    // size_t below.
    if (platform::Status size = MapData::CheckSize(map->gird_line, map->gird_row); !size) {
      return Fail(top, size.error().message());
    }
    const size_t rows = static_cast<size_t>(map->gird_row);
    // One flag for each place on the map, so a second cell at a position is found without
    // searching the cells read so far.
    std::vector<bool> taken(static_cast<size_t>(map->gird_line) * rows);
    if (grids != std::string::npos && Kind(grids) == Tape::Arr) {
      const size_t count = t.Count(grids);
      // More cells than places would mean a duplicate or a position outside, so this is refused
      // before memory is reserved for them. Fewer cells are accepted, and the gaps are not filled
      // here.
      if (count > taken.size()) return Fail(Where{&top, "grids"}, "more cells than the map has places");
      map->grids.reserve(count);
      long i = 0;
      platform::Status cells;
      t.Each(grids, [&](size_t v) {
        if (!cells) return;
        const Where w{nullptr, "cell ", i++};
        MapGrid g;
        cells = Grid(v, g, w);
        if (!cells) return;
        // Must precede the slot, which would otherwise index beyond the flags.
        if (!Inside(*map, g.pos)) {
          cells = Fail(w, "position " + At(g.pos) + " is outside the map");
          return;
        }
        // Counts through the rows of one line before the next: on a map of 3 lines and 4 rows, (2,
        // 1) is slot 2 * 4 + 1 = 9 of 0 to 11.
        const size_t slot = static_cast<size_t>(g.pos.posX) * rows + static_cast<size_t>(g.pos.posY);
        if (taken[slot]) {
          cells = Fail(w, "a second cell at " + At(g.pos));
          return;
        }
        taken[slot] = true;
        // Keeps flyHeigh from lying below heigh: 2 over a heigh of 5 becomes 5. A map with such a
        // cell thus differs from the original once it is written and read again.
        if (g.flyHeigh < g.heigh) g.flyHeigh = g.heigh;
        map->grids.push_back(std::move(g));
      });
      if (!cells) return cells.error();
    }
    if (parts != std::string::npos && Kind(parts) == Tape::Arr) {
      // Separate from the cells' flags, because a part and a cell may share a position; only two
      // parts at one anchor are refused.
      std::vector<bool> anchored(taken.size());
      long i = 0;
      platform::Status all;
      t.Each(parts, [&](size_t e) {
        if (!all) return;
        const Where w{nullptr, "part ", i++};
        if (Kind(e) != Tape::Arr || t.Count(e) != 2) {
          all = Fail(w, "not a pair of a position and a part");
          return;
        }
        // The position's token directly follows the pair's own, and the part lies behind the
        // position's values. In [[1,1],[12,3,0,0]] with the pair at e they are e + 1 and e + 4.
        const size_t posAt = e + 1, partAt = t.Next(e + 1);
        GridPos pos;
        MapPart part;
        const Where position{&w, "position"};
        if (all = Pos(posAt, pos, position); !all) return;
        if (all = Part(partAt, part, w); !all) return;
        if (!Inside(*map, pos)) {
          all = Fail(w, "anchor " + At(pos) + " is outside the map");
          return;
        }
        const size_t slot = static_cast<size_t>(pos.posX) * rows + static_cast<size_t>(pos.posY);
        if (anchored[slot]) {
          all = Fail(w, "a second part at " + At(pos));
          return;
        }
        anchored[slot] = true;
        map->parts.Add(pos, part);
      });
      if (!all) return all.error();
    }
    // Ids of cells and parts are taken as they stand; whether a row exists for them is not asked
    // here.
    return map;
  }
};

}  // namespace

// Puts the values out in the order of kClasses, which the header has declared; the two must agree.
// Name and size go through the same checks as in Reader::Map, so a map that reading would refuse
// for them is not written.
platform::Result<std::string> MapFile::Write(const MapData& map) {
  if (platform::Status name = MapData::CheckName(map.name); !name) return name.error();
  if (platform::Status size = MapData::CheckSize(map.gird_line, map.gird_row); !size) return size.error();
  std::string out;
  // A rough guess that only spares reallocations; the text may grow beyond it.
  out.reserve(1024 + map.grids.size() * 40 + map.parts.size() * 32);
  AppendHeader(out);
  out += '[';
  AppendInt(out, static_cast<int32_t>(map.scene_type));
  out += ',';
  AppendString(out, map.name);
  out += ',';
  AppendInt(out, map.gird_line);
  out += ',';
  AppendInt(out, map.gird_row);
  out += ",[";
  for (size_t i = 0; i < map.grids.size(); ++i) {
    const MapGrid& g = map.grids[i];
    // AppendString would copy such bytes unchanged, and the parser refuses a text that is not
    // UTF-8, so the file could be written but not read back.
    if (!platform::utf8::IsUtf8(g.typeName)) {
      return Error("the type name of cell (" + std::to_string(g.pos.posX) + ", " + std::to_string(g.pos.posY) +
                   ") is not UTF-8 text");
    }
    // The line break before each record gives every cell a line of its own, with the comma at the
    // end of the line before.
    out += i ? ",\n[" : "\n[";
    AppendPos(out, g.pos);
    out += ',';
    if (g.terrian) {
      const MapTerrian& t = *g.terrian;
      out += '[';
      AppendInt(out, t.id);
      out += ',';
      AppendInt(out, t.birth_id);
      out += ',';
      AppendInt(out, t.heigh_lv);
      out += ',';
      AppendInt(out, t.rotate);
      out += ',';
      AppendFloat(out, t.heigh);
      out += ']';
    } else {
      out += "null";
    }
    out += g.isValid ? ",true," : ",false,";
    AppendInt(out, g.id);
    out += ',';
    AppendFloat(out, g.heigh);
    out += ',';
    AppendFloat(out, g.flyHeigh);
    out += ',';
    AppendInt(out, g.type);
    out += ',';
    AppendString(out, g.typeName);
    out += ',';
    AppendFloat(out, g.weekHeigh);
    out += ']';
  }
  // Closes the list of cells and opens that of the parts. Without entries both come out as empty
  // lists, which the reader accepts.
  out += "],[";
  bool first = true;
  for (const auto& [pos, part] : map.parts) {
    // Each part is a pair of its anchor and its record, the shape that Reader::Map takes apart.
    out += first ? "\n[" : ",\n[";
    first = false;
    AppendPos(out, pos);
    out += ",[";
    AppendInt(out, part.id);
    out += ',';
    AppendInt(out, part.heigh_lv);
    out += ',';
    AppendInt(out, part.rotate);
    out += ',';
    AppendFloat(out, part.heigh);
    out += "]]";
  }
  out += "],";
  AppendPos(out, map.offsetPos);
  // Closes the map's record and then the object that AppendHeader left open.
  out += "]}\n";
  return out;
}

// Tells step by step why a text is no usable map: not JSON, another format, another version, then
// the classes and the map itself. Format comes before version, so that a foreign JSON file is not
// reported as a map of the wrong version.
platform::Result<std::shared_ptr<MapData>> MapFile::Read(std::string_view bytes) {
  // Tokens store offsets, lengths and indices in 32 bits. None of them can exceed the number of
  // bytes read, so this one check covers them.
  if (bytes.size() >= std::numeric_limits<uint32_t>::max()) return Error("too large for a map file");
  Tape tape;
  // Estimates to avoid repeated growth: one token of 16 bytes for every three bytes of text.
  tape.toks.reserve(bytes.size() / 3);
  tape.text.reserve(bytes.size() / 8);
  if (platform::Status parsed = TapeParser(bytes, tape).Parse(); !parsed)
    return Error("not a JSON document (" + parsed.error().message() + ")");
  // A successful parse leaves at least one token, so toks[0] exists; it is the document itself,
  // and the Find calls below start from it.
  if (tape.toks[0].kind != Tape::Obj) return Error("not a map file (the document is no object)");
  const size_t format = tape.Find(0, "format");
  if (format == std::string::npos || tape.toks[format].kind != Tape::Str || tape.Text(format) != kFormat)
    return Error("not a map file (no \"format\": \"" + std::string(kFormat) + "\")");
  const size_t version = tape.Find(0, "version");
  if (version == std::string::npos || (tape.toks[version].kind != Tape::Int && tape.toks[version].kind != Tape::UInt))
    return Error("the map file has no version");
  const Tape::Tok& v = tape.toks[version];
  // The parser stores numbers without a minus as UInt, so an Int here has a minus sign and is
  // refused like any other unsupported version.
  if (v.kind != Tape::UInt || v.u != static_cast<uint64_t>(kVersion)) {
    const std::string number = v.kind == Tape::Int ? std::to_string(v.i) : std::to_string(v.u);
    return Error("map file version " + number + " is not supported (this editor reads version " +
                 std::to_string(kVersion) + ")");
  }
  // Refers to the local tape. That is enough, as the finished map holds copies of its texts and
  // nothing that points into the tape.
  Reader reader{tape, {}};
  const size_t classes = tape.Find(0, "classes");
  if (classes == std::string::npos) return Error("the map file declares no classes");
  if (platform::Status s = reader.ReadClasses(classes); !s) return s.error();
  const size_t map = tape.Find(0, "map");
  if (map == std::string::npos) return Error("the map file holds no map");
  return reader.Map(map);
}

platform::Result<std::string> MapData::Serialize() const { return MapFile::Write(*this); }

platform::Result<std::shared_ptr<MapData>> MapData::Deserialize(std::string_view bytes) { return MapFile::Read(bytes); }

}  // namespace Vexor::MapEditor
