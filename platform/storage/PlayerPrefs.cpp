#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hex.h"
#include "platform/storage/FileHelpers.h"
#include "platform/storage/JsonFileStore.h"

namespace platform {
namespace {

using Json = nlohmann::json;

using Value = std::variant<int32_t, float, std::string>;

// ---- Text encoding of values the JSON text cannot hold as they are.

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are what the JSON
    // reader rejects too.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

Json FloatToJson(float f) {
  // A float widens to a double exactly and the writer prints doubles in a form
  // that reads back to the same double, so finite values round-trip bit for bit.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

bool FloatFromJson(const Json& j, float& out) {
  if (j.is_number()) {
    double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
      out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

// ---- The record codec.

struct PrefsCodec {
  using Record = Value;
  static constexpr const char* kStore = "PlayerPrefs";
  static constexpr const char* kFileName = "prefs.json";
  static constexpr FileAccess kAccess = FileAccess::Default;
  static constexpr const char* kContents = "preferences";
  static constexpr const char* kKind = "preference store";
  static constexpr const char* kAsideOutcome = "starting with an empty store";
  static constexpr const char* kFailedWriteOutcome =
      "the change is kept in memory and written again on the next change or Save";

  static std::optional<Json> Encode(const std::string& key, const Value& value, std::vector<LogLine>& logs) {
    if (!IsValidUtf8(key)) {
      // A key is the program's own name for a setting; one that is not text
      // cannot be a JSON member name. It lives in memory for this run only.
      logs.push_back({LogType::Error,
                      "PlayerPrefs: key '" + ToHex(key) + "' (hex) is not UTF-8 text and is not saved to the file"});
      return std::nullopt;
    }
    Json e = Json::object();
    if (auto* i = std::get_if<int32_t>(&value)) {
      e["type"] = "int";
      e["value"] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
      e["type"] = "float";
      e["value"] = FloatToJson(*f);
    } else {
      const auto& s = std::get<std::string>(value);
      e["type"] = "string";
      if (IsValidUtf8(s))
        e["value"] = s;
      else
        e["hex"] = ToHex(s);
    }
    return e;
  }

  static Result<Value> Decode(const std::string& key, const Json& e) {
    auto bad = [&](const char* what) { return Error("entry '" + key + "': " + what); };
    if (!e.is_object()) return bad("not an object");
    auto type = e.find("type");
    if (type == e.end() || !type->is_string()) return bad("no type");
    const auto& t = type->get_ref<const std::string&>();
    auto value = e.find("value");
    if (t == "int") {
      if (value == e.end() || !value->is_number_integer()) return bad("int value is not an integer");
      if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
        return bad("int value out of range");
      int64_t v = value->get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return bad("int value out of range");
      return Value(static_cast<int32_t>(v));
    }
    if (t == "float") {
      float f = 0;
      if (value == e.end() || !FloatFromJson(*value, f)) return bad("float value is not a number");
      return Value(f);
    }
    if (t == "string") {
      if (value != e.end()) {
        if (!value->is_string()) return bad("string value is not text");
        return Value(value->get<std::string>());
      }
      auto hex = e.find("hex");
      if (hex == e.end() || !hex->is_string()) return bad("string value is not text");
      Result<std::string> decoded = FromHex(hex->get_ref<const std::string&>());
      if (!decoded) return bad("string value is not text");
      return Value(std::move(*decoded));
    }
    return bad("unknown type");
  }
};

// ---- The store.

using Store = JsonFileStore<PrefsCodec>;
using Session = Store::Session;

// Never destroyed: a static destructor elsewhere may still read a preference.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

const Value* Find(Session& s, std::string_view key) {
  auto it = s->records.find(key);
  return it == s->records.end() ? nullptr : &it->second;
}

// Every change is written through at once. A failed write keeps memory as it
// is and leaves the store dirty: the next change or Save writes it again.
void Set(Session& s, std::string_view key, Value v) {
  auto it = s->records.find(key);
  if (it != s->records.end()) {
    if (it->second == v && !s->dirty()) return;
    it->second = std::move(v);
  } else {
    s->records.emplace(std::string(key), std::move(v));
  }
  s->Write(s);
}

template <class T>
T GetAs(std::string_view key, T defaultValue) {
  Session s(TheStore());
  const Value* v = Find(s, key);
  if (v == nullptr) return defaultValue;
  if (auto* t = std::get_if<T>(v)) return *t;
  return defaultValue;  // the key holds another type
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Session s(TheStore());
  Set(s, key, value);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return GetAs<int32_t>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Session s(TheStore());
  Set(s, key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetAs<float>(key, defaultValue); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Session s(TheStore());
  Set(s, key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetAs<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  Session s(TheStore());
  return Find(s, key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Session s(TheStore());
  auto it = s->records.find(key);
  if (it == s->records.end()) return;
  s->records.erase(it);
  s->Write(s);
}

void PlayerPrefs::DeleteAll() {
  Session s(TheStore());
  s->records.clear();
  s->Write(s);
}

void PlayerPrefs::Save() {
  Session s(TheStore());
  if (s->dirty()) s->Write(s);
}

std::string PlayerPrefs::FilePath() { return Store::PathIn(Application::persistentDataPath); }

void PlayerPrefs::Reload() {
  Session s(TheStore(), /*load=*/false);
  s->Forget();
}

// A reset forgets memory, as a restart does; the file stays.
[[maybe_unused]] static const bool kResetRegistered = GlobalState::Register("PlayerPrefs", &PlayerPrefs::Reload);

}  // namespace platform
