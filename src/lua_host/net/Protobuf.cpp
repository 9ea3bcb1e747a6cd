#include "lua_host/net/Protobuf.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Quellnet {

using platform::JsonData;

namespace {

enum class Rule { Required, Optional, Repeated };
enum class Kind { UInt32, SInt32, Double, Float, String, Message, Unresolved };

constexpr int kMaxDepth = 64;
constexpr uint32_t kMaxTag = (1u << 29) - 1;

int WireType(Kind k) {
  switch (k) {
    case Kind::UInt32:
    case Kind::SInt32: return 0;
    case Kind::Double: return 1;
    case Kind::Float: return 5;
    default: return 2;
  }
}

bool Packable(Kind k) { return k == Kind::UInt32 || k == Kind::SInt32 || k == Kind::Double || k == Kind::Float; }

}  // namespace

struct Protobuf::Def {
  struct Field {
    std::string name;
    Rule rule = Rule::Optional;
    Kind kind = Kind::Unresolved;
    std::string typeName;
    const Def* message = nullptr;
    uint32_t tag = 0;
  };
  std::string where;  // the route, then the message path, for error texts
  std::vector<Field> fields;
  std::map<std::string, size_t, std::less<>> byName;
  std::map<uint32_t, size_t> byTag;
  std::map<std::string, std::unique_ptr<Def>, std::less<>> nested;

  const Field* Named(std::string_view n) const {
    auto it = byName.find(n);
    return it == byName.end() ? nullptr : &fields[it->second];
  }
  const Field* Tagged(uint32_t t) const {
    auto it = byTag.find(t);
    return it == byTag.end() ? nullptr : &fields[it->second];
  }
};

struct Protobuf::Protos {
  std::map<std::string, std::unique_ptr<Def>, std::less<>> routes;
  std::map<std::string, std::unique_ptr<Def>, std::less<>> messages;  // "message X" at the top

  const Def* Route(std::string_view r) const {
    auto it = routes.find(r);
    return it == routes.end() ? nullptr : it->second.get();
  }
};

namespace {

using Def = Protobuf::Def;
using Protos = Protobuf::Protos;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ProtocolError("protobuf " + where + ": " + what);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::unique_ptr<Def> ParseDef(const JsonData& node, const std::string& where) {
  if (!node.is_object()) Fail(where, "the definition is not an object");
  auto def = std::make_unique<Def>();
  def->where = where;
  auto addField = [&](Def::Field f, const JsonData& tag) {
    if (!tag.is_number_integer() || tag.get<int64_t>() < 1 || tag.get<int64_t>() > kMaxTag)
      Fail(where, "the tag of '" + f.name + "' is not a whole number from 1 to 2^29-1");
    f.tag = static_cast<uint32_t>(tag.get<int64_t>());
    if (def->byName.count(f.name)) Fail(where, "the field '" + f.name + "' is defined twice");
    if (def->byTag.count(f.tag)) Fail(where, "the tag of '" + f.name + "' is used twice");
    def->byName[f.name] = def->fields.size();
    def->byTag[f.tag] = def->fields.size();
    def->fields.push_back(std::move(f));
  };
  auto rule = [&](std::string_view r, const std::string& name) {
    if (r == "required") return Rule::Required;
    if (r == "optional") return Rule::Optional;
    if (r == "repeated") return Rule::Repeated;
    Fail(where, "the rule of '" + name + "' is not required, optional or repeated");
  };
  for (const auto& [key, value] : node.items()) {
    // The parsed form the server publishes in its handshake: nested messages
    // under "__messages", fields as {"option", "type", "tag"}, "__tags" an index.
    if (key == "__tags") continue;
    if (key == "__messages") {
      if (!value.is_object()) Fail(where, "\"__messages\" is not an object");
      for (const auto& [name, nested] : value.items()) def->nested[name] = ParseDef(nested, where + "." + name);
      continue;
    }
    if (value.is_object() && value.contains("option") && value.contains("type") && value.contains("tag")) {
      if (!value["option"].is_string() || !value["type"].is_string())
        Fail(where, "the field '" + key + "' has no text option or type");
      Def::Field f;
      f.name = key;
      f.rule = rule(value["option"].get<std::string>(), key);
      f.typeName = value["type"].get<std::string>();
      addField(std::move(f), value["tag"]);
      continue;
    }
    // The source form: "<rule> <type> <name>": tag, "message <Name>": definition.
    auto words = Words(key);
    if (words.size() == 2 && words[0] == "message") {
      std::string name(words[1]);
      def->nested[name] = ParseDef(value, where + "." + name);
      continue;
    }
    if (words.size() != 3) Fail(where, "the key '" + key + "' is not '<rule> <type> <name>'");
    Def::Field f;
    f.rule = rule(words[0], key);
    f.typeName = std::string(words[1]);
    f.name = std::string(words[2]);
    addField(std::move(f), value);
  }
  return def;
}

void Resolve(Def& def, const Protos& protos) {
  for (auto& f : def.fields) {
    const std::string& t = f.typeName;
    if (t == "uInt32")
      f.kind = Kind::UInt32;
    else if (t == "int32" || t == "sInt32")
      f.kind = Kind::SInt32;
    else if (t == "double")
      f.kind = Kind::Double;
    else if (t == "float")
      f.kind = Kind::Float;
    else if (t == "string")
      f.kind = Kind::String;
    else if (auto it = def.nested.find(t); it != def.nested.end())
      f.kind = Kind::Message, f.message = it->second.get();
    else if (auto r = protos.messages.find(t); r != protos.messages.end())
      f.kind = Kind::Message, f.message = r->second.get();
    else
      f.kind = Kind::Unresolved;
  }
  for (auto& [name, nested] : def.nested) Resolve(*nested, protos);
}

std::unique_ptr<Protos> Compile(const JsonData& node) {
  auto protos = std::make_unique<Protos>();
  if (node.is_null()) return protos;
  if (!node.is_object()) Fail("protos", "not an object");
  for (const auto& [key, value] : node.items()) {
    auto words = Words(key);
    if (words.size() == 2 && words[0] == "message")
      protos->messages[std::string(words[1])] = ParseDef(value, std::string(words[1]));
    else
      protos->routes[key] = ParseDef(value, key);
  }
  for (auto& [k, d] : protos->messages) Resolve(*d, *protos);
  for (auto& [k, d] : protos->routes) Resolve(*d, *protos);
  return protos;
}

// ---- Encoding

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

template <class T>
void PutLittle(std::vector<uint8_t>& out, T v) {
  auto bits = std::bit_cast<std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>>(v);
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

double NumberOf(const JsonData& v, const Def& def, const Def::Field& f) {
  if (!v.is_number()) Fail(def.where, "the field '" + f.name + "' needs a number");
  return v.get<double>();
}

void EncodeMessage(const Def& def, const JsonData& msg, std::vector<uint8_t>& out, int depth);

void EncodeValue(const Def& def, const Def::Field& f, const JsonData& v, std::vector<uint8_t>& out, int depth) {
  switch (f.kind) {
    case Kind::UInt32: {
      double d = std::trunc(NumberOf(v, def, f));
      if (!(d >= 0 && d <= 4294967295.0)) Fail(def.where, "the field '" + f.name + "' is outside the uInt32 range");
      PutVarint(out, static_cast<uint64_t>(d));
      return;
    }
    case Kind::SInt32: {
      double d = std::trunc(NumberOf(v, def, f));
      if (!(d >= -2147483648.0 && d <= 2147483647.0))
        Fail(def.where, "the field '" + f.name + "' is outside the 32-bit range");
      auto n = static_cast<int32_t>(d);
      PutVarint(out, static_cast<uint32_t>((static_cast<uint32_t>(n) << 1) ^ static_cast<uint32_t>(n >> 31)));
      return;
    }
    case Kind::Double: PutLittle(out, NumberOf(v, def, f)); return;
    case Kind::Float: PutLittle(out, static_cast<float>(NumberOf(v, def, f))); return;
    case Kind::String: {
      if (!v.is_string()) Fail(def.where, "the field '" + f.name + "' needs a string");
      const auto& s = v.get_ref<const std::string&>();
      PutVarint(out, s.size());
      out.insert(out.end(), s.begin(), s.end());
      return;
    }
    case Kind::Message: {
      if (depth >= kMaxDepth) Fail(def.where, "messages nest deeper than 64");
      std::vector<uint8_t> inner;
      EncodeMessage(*f.message, v, inner, depth + 1);
      PutVarint(out, inner.size());
      out.insert(out.end(), inner.begin(), inner.end());
      return;
    }
    case Kind::Unresolved: break;
  }
  Fail(def.where, "the type '" + f.typeName + "' of '" + f.name + "' names no message");
}

void PutKey(std::vector<uint8_t>& out, const Def::Field& f, int wireType) {
  PutVarint(out, (static_cast<uint64_t>(f.tag) << 3) | static_cast<uint64_t>(wireType));
}

void EncodeMessage(const Def& def, const JsonData& msg, std::vector<uint8_t>& out, int depth) {
  if (!msg.is_object()) Fail(def.where, "the message is not an object");
  for (const auto& f : def.fields) {
    if (f.rule != Rule::Required) continue;
    auto it = msg.find(f.name);
    if (it == msg.end() || it->is_null()) Fail(def.where, "the required field '" + f.name + "' is missing");
  }
  for (const auto& [name, value] : msg.items()) {
    const Def::Field* f = def.Named(name);
    if (f == nullptr || value.is_null()) continue;
    if (f->rule != Rule::Repeated) {
      PutKey(out, *f, WireType(f->kind));
      EncodeValue(def, *f, value, out, depth);
      continue;
    }
    if (!value.is_array()) Fail(def.where, "the repeated field '" + f->name + "' needs an array");
    if (value.empty()) continue;
    if (Packable(f->kind)) {
      PutKey(out, *f, WireType(f->kind));
      PutVarint(out, value.size());
      for (const auto& e : value) EncodeValue(def, *f, e, out, depth);
    } else {
      for (const auto& e : value) {
        PutKey(out, *f, WireType(f->kind));
        EncodeValue(def, *f, e, out, depth);
      }
    }
  }
}

// ---- Decoding

class Reader {
 public:
  Reader(std::span<const uint8_t> b, const Def& def) : b_(b), def_(def) {}
  bool done() const { return pos_ >= b_.size(); }
  size_t left() const { return b_.size() - pos_; }

  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (done()) Fail(def_.where, "the body ends inside a number");
      uint8_t c = b_[pos_++];
      v |= static_cast<uint64_t>(c & 0x7F) << shift;
      if ((c & 0x80) == 0) return v;
    }
    Fail(def_.where, "a number is longer than 10 bytes");
  }
  std::span<const uint8_t> Take(uint64_t n) {
    if (n > left()) Fail(def_.where, "the body ends inside a field");
    auto s = b_.subspan(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  template <class T>
  T Little() {
    auto s = Take(sizeof(T));
    std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t> bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<decltype(bits)>(s[i]) << (8 * i);
    return std::bit_cast<T>(bits);
  }
  void Skip(int wireType) {
    switch (wireType) {
      case 0: Varint(); return;
      case 1: Take(8); return;
      case 2: Take(Varint()); return;
      case 5: Take(4); return;
      default: Fail(def_.where, "unknown wire type " + std::to_string(wireType));
    }
  }

 private:
  std::span<const uint8_t> b_;
  const Def& def_;
  size_t pos_ = 0;
};

JsonData DecodeMessage(const Def& def, std::span<const uint8_t> bytes, int depth);

JsonData DecodeValue(const Def& def, const Def::Field& f, Reader& r, int depth) {
  switch (f.kind) {
    case Kind::UInt32: return JsonData(r.Varint());
    case Kind::SInt32: {
      uint64_t z = r.Varint();
      return JsonData(static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1));
    }
    case Kind::Double: return JsonData(r.Little<double>());
    case Kind::Float: return JsonData(static_cast<double>(r.Little<float>()));
    case Kind::String: {
      auto s = r.Take(r.Varint());
      return JsonData(std::string(reinterpret_cast<const char*>(s.data()), s.size()));
    }
    case Kind::Message: {
      if (depth >= kMaxDepth) Fail(def.where, "messages nest deeper than 64");
      return DecodeMessage(*f.message, r.Take(r.Varint()), depth + 1);
    }
    case Kind::Unresolved: break;
  }
  Fail(def.where, "the type '" + f.typeName + "' of '" + f.name + "' names no message");
}

JsonData DecodeMessage(const Def& def, std::span<const uint8_t> bytes, int depth) {
  JsonData out = JsonData::object();
  Reader r(bytes, def);
  while (!r.done()) {
    uint64_t key = r.Varint();
    const int wt = static_cast<int>(key & 7);
    const uint64_t tag = key >> 3;
    const Def::Field* f = tag <= kMaxTag ? def.Tagged(static_cast<uint32_t>(tag)) : nullptr;
    if (f == nullptr) {
      r.Skip(wt);
      continue;
    }
    if (f->rule != Rule::Repeated) {
      if (wt != WireType(f->kind)) Fail(def.where, "the field '" + f->name + "' has the wrong wire type");
      out[f->name] = DecodeValue(def, *f, r, depth);
      continue;
    }
    JsonData& list = out[f->name];
    if (!list.is_array()) list = JsonData::array();
    if (Packable(f->kind) && wt == 2) {
      // Standard packed form: the elements' byte length, then the elements.
      auto packed = r.Take(r.Varint());
      Reader pr(packed, def);
      while (!pr.done()) list.push_back(DecodeValue(def, *f, pr, depth));
    } else if (Packable(f->kind)) {
      if (wt != WireType(f->kind)) Fail(def.where, "the field '" + f->name + "' has the wrong wire type");
      uint64_t count = r.Varint();
      if (count > r.left()) Fail(def.where, "the field '" + f->name + "' counts more elements than the body holds");
      for (uint64_t i = 0; i < count; ++i) list.push_back(DecodeValue(def, *f, r, depth));
    } else {
      if (wt != 2) Fail(def.where, "the field '" + f->name + "' has the wrong wire type");
      list.push_back(DecodeValue(def, *f, r, depth));
    }
  }
  return out;
}

}  // namespace

Protobuf::Protobuf(const JsonData& encodeProtos, const JsonData& decodeProtos)
    : encode_(Compile(encodeProtos)), decode_(Compile(decodeProtos)) {}

Protobuf::~Protobuf() = default;

bool Protobuf::CanEncode(std::string_view route) const { return encode_->Route(route) != nullptr; }
bool Protobuf::CanDecode(std::string_view route) const { return decode_->Route(route) != nullptr; }

std::vector<uint8_t> Protobuf::encode(std::string_view route, const JsonData& msg) const {
  const Def* def = encode_->Route(route);
  if (def == nullptr) Fail(std::string(route), "no definition for this route");
  std::vector<uint8_t> out;
  EncodeMessage(*def, msg, out, 0);
  return out;
}

JsonData Protobuf::decode(std::string_view route, std::span<const uint8_t> bytes) const {
  const Def* def = decode_->Route(route);
  if (def == nullptr) Fail(std::string(route), "no definition for this route");
  return DecodeMessage(*def, bytes, 0);
}

}  // namespace Quellnet
