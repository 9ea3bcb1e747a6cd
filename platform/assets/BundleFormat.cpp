/*
 * Turns bundle bytes into checked entries and builds such bytes in memory. ReadBundle walks the
 * input once with a Cursor, checks the header, then takes each entry's name, kind and payload, and
 * stops at the first problem, so a caller gets the whole list or an Error. BundleWriter runs the
 * same name, texture and tree checks before it stores an entry, and Finish joins the stored
 * payloads. Both sides share the Rules class, so a change to what a bundle may hold belongs there
 * or in the Problem helpers.
 */
#include "platform/assets/BundleFormat.h"

#include <limits>
#include <set>

#include "platform/assets/Template.h"

namespace platform {

namespace {

// Name length, name, kind and payload length make 10 bytes; ReadBundle uses this to bound the
// entry count.
constexpr size_t kMinEntryBytes = 4 + 1 + 1 + 4;  // a one-byte name, kind, empty payload

// Reads forward through bytes it does not own, so the views it hands out last as long as the
// caller's data. pos_ never passes the end, which keeps the unsigned subtraction in remaining()
// from wrapping.
class Cursor {
 public:
  explicit Cursor(std::string_view data) : data_(data) {}
  size_t pos() const { return pos_; }
  size_t remaining() const { return data_.size() - pos_; }

  bool Take(size_t n, std::string_view& out) {
    // Compares with what is left instead of adding n to pos_, a sum that could overflow. On
    // failure neither the position nor the output changes, so callers can still report where the
    // data ran out.
    if (n > remaining()) return false;
    out = data_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(uint8_t& v) {
    std::string_view b;
    if (!Take(1, b)) return false;
    v = static_cast<uint8_t>(b[0]);
    return true;
  }
  bool U32(uint32_t& v) {
    std::string_view b;
    if (!Take(4, b)) return false;
    v = 0;
    // Lowest byte first, whatever the machine's own order: the bytes 2C 01 00 00 are folded from
    // the last to the first and give 0x12C, which is 300.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return true;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

// The inverse of Cursor::U32: 300 is appended as 2C 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The Problem helpers return an empty string when nothing is wrong, and callers test for that.
std::string NameProblem(std::string_view name) {
  if (name.empty()) return "an asset name is empty";
  if (name.size() > kMaxAssetNameBytes)
    return "an asset name is longer than " + std::to_string(kMaxAssetNameBytes) + " bytes";
  if (name.find('\0') != std::string_view::npos) return "an asset name holds a NUL byte";
  return {};
}

// Must hold before a raw byte is cast to AssetKind; a new kind needs this range widened, as well
// as a case in ReadBundle.
bool IsValidKind(uint8_t k) { return k >= 1 && k <= 4; }

std::string TextureProblem(uint32_t width, uint32_t height, size_t pixelBytes) {
  if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide)
    return "texture sizes " + std::to_string(width) + " x " + std::to_string(height) + " are outside 1.." +
           std::to_string(kMaxTextureSide);
  // The sides are bounded by now, so the largest product is 16384 * 16384 * 4 = 1073741824 bytes,
  // which also fits the 32-bit payload length with the two sizes added.
  const uint64_t need = uint64_t(width) * height * 4;
  if (pixelBytes != need)
    return "texture of " + std::to_string(width) + " x " + std::to_string(height) + " holds " +
           std::to_string(pixelBytes) + " bytes of pixels, not " + std::to_string(need);
  return {};
}

std::string NestingProblem() { return "JSON nests deeper than " + std::to_string(kMaxPayloadJsonNesting) + " levels"; }

// Parses and checks a template or scene payload.
Result<std::shared_ptr<const JsonData>> ParseTree(std::string_view text, AssetKind kind) {
  // Measured on the raw text, so JSON nested deeper than 160 levels is refused before it reaches
  // the parser.
  if (!JsonNestingWithin(text, kMaxPayloadJsonNesting)) return Error(NestingProblem());
  Result<JsonData> doc = ParseJson(text);
  if (!doc) return Error("JSON does not parse: " + doc.error().message());
  if (Status valid = kind == AssetKind::Scene ? CheckSceneJson(*doc) : CheckTemplateJson(*doc); !valid)
    return valid.error();
  return std::make_shared<const JsonData>(std::move(*doc));
}

// What the names and kinds of a bundle must satisfy, shared by reader and writer.
class Rules {
 public:
  // Admits the entry, or says why not and changes nothing.
  std::string Admit(std::string_view name, AssetKind kind) {
    if (std::string p = NameProblem(name); !p.empty()) return p;
    // Names are compared in lower case, so "Icon.png" and "icon.PNG" clash; the stored entry keeps
    // its own spelling.
    std::string lower = LowerAscii(name);
    if (names_.count(lower) != 0) return "the name is given twice (names ignore case)";
    const bool scene = kind == AssetKind::Scene;
    if ((scene && assets_) || (!scene && scenes_)) return "a bundle holds either scenes or assets, not both";
    std::string sceneName = scene ? SceneNameOf(name) : std::string();
    // Different paths can still clash here: "maps/1.unity" and "old/1.unity" would both load as
    // "1".
    if (scene && sceneNames_.count(sceneName) != 0) return "two scenes are named '" + sceneName + "'";
    // The sets and flags change only after the last check, so a refused entry leaves its name free
    // and does not settle whether the bundle holds scenes or assets.
    names_.insert(std::move(lower));
    if (scene) sceneNames_.insert(std::move(sceneName));
    (scene ? scenes_ : assets_) = true;
    return {};
  }

 private:
  std::set<std::string> names_;
  std::set<std::string> sceneNames_;
  bool scenes_ = false;
  bool assets_ = false;
};

// Makes a name fit for an error message: at most 80 bytes, with control characters shown as '?'.
// ReadBundle quotes names here before Rules has checked them, so they may be long or hold
// anything.
std::string Quoted(std::string_view name) {
  std::string out = "'";
  for (char c : name.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  return out + (name.size() > 80 ? "...'" : "'");
}

}  // namespace

// The header can declare this nested class but not Rules, which is local to this file; deriving
// from it joins the two.
class BundleWriter::NameRules : public Rules {};

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text: return "text";
    case AssetKind::Texture: return "texture";
    case AssetKind::Template: return "template";
    case AssetKind::Scene: return "scene";
  }
  return "unknown";
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string SceneNameOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  // The last dot ends the name, so "maps/a.b.unity" gives "a.b". A dot in first place is kept, so
  // ".unity" does not become an empty name.
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  return std::string(base);
}

Result<std::vector<BundleEntry>> ReadBundle(std::string_view bytes) {
  std::vector<BundleEntry> entries;
  Cursor in(bytes);
  std::string_view magic;
  if (!in.Take(kBundleMagic.size(), magic) || magic != kBundleMagic)
    return Error("the bytes do not start with \"" + std::string(kBundleMagic) + "\"");
  uint32_t version = 0, count = 0;
  if (!in.U32(version)) return Error("truncated: the header ends before the version");
  if (version != kBundleVersion)
    return Error("bundle version " + std::to_string(version) + " is not supported (this reader knows version " +
                 std::to_string(kBundleVersion) + ")");
  if (!in.U32(count)) return Error("truncated: the header ends before the asset count");
  // Refuses an impossible count before the loop starts: with 25 bytes left, at most 25 / 10 = 2
  // entries fit, so a count of 3 is an error.
  if (count > in.remaining() / kMinEntryBytes)
    return Error("the asset count " + std::to_string(count) + " cannot fit in the " + std::to_string(in.remaining()) +
                 " bytes that follow the header");

  Rules rules;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string which = "entry " + std::to_string(i + 1) + " of " + std::to_string(count);
    // Remembers where the entry starts, for the message when its name length is cut off.
    const size_t at = in.pos();
    uint32_t nameLength = 0;
    std::string_view name;
    if (!in.U32(nameLength))
      return Error("truncated at byte " + std::to_string(at) + ": " + which + " ends before its name length");
    if (!in.Take(nameLength, name))
      return Error("truncated at byte " + std::to_string(in.pos()) + ": the name of " + which + " needs " +
                   std::to_string(nameLength) + " bytes, " + std::to_string(in.remaining()) + " remain");
    uint8_t kind = 0;
    if (!in.U8(kind)) return Error("truncated: " + which + " (" + Quoted(name) + ") ends before its kind");
    if (!IsValidKind(kind))
      return Error(which + " (" + Quoted(name) + ") has the unknown kind " + std::to_string(kind));
    uint32_t payloadLength = 0;
    std::string_view payload;
    if (!in.U32(payloadLength)) return Error("truncated: " + which + " (" + Quoted(name) + ") ends before its length");
    if (!in.Take(payloadLength, payload))
      return Error("truncated at byte " + std::to_string(in.pos()) + ": " + which + " (" + Quoted(name) + ") needs " +
                   std::to_string(payloadLength) + " bytes, " + std::to_string(in.remaining()) + " remain");

    BundleEntry e;
    e.name = std::string(name);
    e.kind = static_cast<AssetKind>(kind);
    // Admission comes before the payload is decoded, so a bad or repeated name is reported first,
    // without parsing its JSON.
    if (std::string p = rules.Admit(name, e.kind); !p.empty()) return Error(which + " (" + Quoted(name) + "): " + p);
    switch (e.kind) {
      case AssetKind::Text: e.bytes = std::string(payload); break;
      case AssetKind::Texture: {
        // A second cursor limits the texture to its own payload, so its sizes cannot be read from
        // the next entry.
        Cursor t(payload);
        if (!t.U32(e.width) || !t.U32(e.height))
          return Error(which + " (" + Quoted(name) + "): a texture payload starts with its two sizes");
        std::string_view pixels;
        // Taking exactly what remains cannot fail, so the result is not tested; TextureProblem
        // judges the length.
        t.Take(t.remaining(), pixels);
        if (std::string p = TextureProblem(e.width, e.height, pixels.size()); !p.empty())
          return Error(which + " (" + Quoted(name) + "): " + p);
        e.bytes = std::string(pixels);
        break;
      }
      case AssetKind::Template:
      case AssetKind::Scene: {
        Result<std::shared_ptr<const JsonData>> tree = ParseTree(payload, e.kind);
        if (!tree)
          return Error(which + " (" + Quoted(name) + "), " + std::string(AssetKindName(e.kind)) + ": " +
                       tree.error().message());
        e.tree = std::move(*tree);
        break;
      }
    }
    entries.push_back(std::move(e));
  }
  // Leftover bytes are an error even when all counted entries were good.
  if (in.remaining() != 0)
    return Error(std::to_string(in.remaining()) + " bytes follow the last entry (a count too small, or damage)");
  return entries;
}

Status BundleWriter::Admit(const std::string& name, AssetKind kind) {
  if (std::string p = rules_->Admit(name, kind); !p.empty()) return Error(Quoted(name) + ": " + p);
  return {};
}

// The constructor, destructor and moves are defined here because unique_ptr needs the complete
// NameRules to delete it. A moved-from writer has no rules, so assign a new writer to it before
// adding again.
BundleWriter::BundleWriter() : rules_(std::make_unique<NameRules>()) {}
BundleWriter::~BundleWriter() = default;
BundleWriter::BundleWriter(BundleWriter&&) noexcept = default;
BundleWriter& BundleWriter::operator=(BundleWriter&&) noexcept = default;

Status BundleWriter::AddText(std::string name, std::string_view bytes) {
  // The size first: a refused entry must leave its name free.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return Error(Quoted(name) + ": more than 4 GiB");
  if (Status admitted = Admit(name, AssetKind::Text); !admitted) return admitted;
  entries_.push_back({std::move(name), AssetKind::Text, std::string(bytes)});
  return {};
}

Status BundleWriter::AddTexture(std::string name, uint32_t width, uint32_t height, std::string_view rgba) {
  // Checked before Admit, which records the name: a texture refused for its size must not occupy
  // it.
  if (std::string p = TextureProblem(width, height, rgba.size()); !p.empty()) return Error(Quoted(name) + ": " + p);
  if (Status admitted = Admit(name, AssetKind::Texture); !admitted) return admitted;
  std::string payload;
  PutU32(payload, width);
  PutU32(payload, height);
  payload += rgba;
  entries_.push_back({std::move(name), AssetKind::Texture, std::move(payload)});
  return {};
}

Status BundleWriter::AddTemplate(std::string name, const JsonData& tree) {
  if (Status valid = CheckTemplateJson(tree); !valid)
    return Error(Quoted(name) + ", template: " + valid.error().message());
  std::string json = ToJson(tree);
  // The reader measures the serialized text, so the writer measures that same text and not the
  // tree.
  if (!JsonNestingWithin(json, kMaxPayloadJsonNesting)) return Error(Quoted(name) + ": " + NestingProblem());
  if (Status admitted = Admit(name, AssetKind::Template); !admitted) return admitted;
  entries_.push_back({std::move(name), AssetKind::Template, std::move(json)});
  return {};
}

Status BundleWriter::AddScene(std::string name, const JsonData& scene) {
  if (Status valid = CheckSceneJson(scene); !valid) return Error(Quoted(name) + ", scene: " + valid.error().message());
  std::string json = ToJson(scene);
  if (!JsonNestingWithin(json, kMaxPayloadJsonNesting)) return Error(Quoted(name) + ": " + NestingProblem());
  if (Status admitted = Admit(name, AssetKind::Scene); !admitted) return admitted;
  entries_.push_back({std::move(name), AssetKind::Scene, std::move(json)});
  return {};
}

// Changes nothing, so it can be called again after more entries are added. An empty writer gives
// 12 bytes: magic, version and a count of 0. A text "a" holding "hi" adds 4 + 1 + 1 + 4 + 2 = 12
// more.
std::string BundleWriter::Finish() const {
  std::string out(kBundleMagic);
  PutU32(out, kBundleVersion);
  PutU32(out, static_cast<uint32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    PutU32(out, static_cast<uint32_t>(e.name.size()));
    out += e.name;
    out += static_cast<char>(e.kind);
    PutU32(out, static_cast<uint32_t>(e.payload.size()));
    out += e.payload;
  }
  return out;
}

}  // namespace platform
