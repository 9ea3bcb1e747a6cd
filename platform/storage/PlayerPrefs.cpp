#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <mutex>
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

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "prefs.json";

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
    if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
  }
  return false;
}

// ---- The document.

struct LogLine {
  LogType type;
  std::string text;
};

Json ToDocument(const std::map<std::string, Value, std::less<>>& values, std::vector<LogLine>& logs) {
  Json entries = Json::object();
  for (const auto& [key, value] : values) {
    if (!IsValidUtf8(key)) {
      // A key is the program's own name for a setting; one that is not text
      // cannot be a JSON member name. It lives in memory for this run only.
      logs.push_back({LogType::Error, "PlayerPrefs: key '" + ToHex(key) +
                                          "' (hex) is not UTF-8 text and is not saved to the file"});
      continue;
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
      if (IsValidUtf8(s)) e["value"] = s;
      else e["hex"] = ToHex(s);
    }
    entries[key] = std::move(e);
  }
  return Json{{"version", kFormatVersion}, {"entries", std::move(entries)}};
}

// Reads the whole document or nothing: a store that keeps only the entries it
// understands would drop the others on its next write.
bool FromDocument(const Json& doc, std::map<std::string, Value, std::less<>>& out, std::string& why) {
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) {
    why = "no format version";
    return false;
  }
  if (version->get<int64_t>() != kFormatVersion) {
    why = "format version " + version->dump() + ", this build reads " + std::to_string(kFormatVersion);
    return false;
  }
  auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_object()) {
    why = "no entries object";
    return false;
  }
  for (const auto& item : entries->items()) {
    // Named references, not a structured binding: clang 14 cannot capture those.
    const std::string& key = item.key();
    const auto& e = item.value();
    auto bad = [&](const char* what) {
      why = "entry '" + key + "': " + what;
      return false;
    };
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
      out[key] = static_cast<int32_t>(v);
    } else if (t == "float") {
      float f = 0;
      if (value == e.end() || !FloatFromJson(*value, f)) return bad("float value is not a number");
      out[key] = f;
    } else if (t == "string") {
      auto hex = e.find("hex");
      std::string text;
      if (value != e.end()) {
        if (!value->is_string()) return bad("string value is not text");
        text = value->get<std::string>();
      } else {
        std::optional<std::string> decoded;
        if (hex == e.end() || !hex->is_string() || !(decoded = FromHex(hex->get_ref<const std::string&>())))
          return bad("string value is not text");
        text = std::move(*decoded);
      }
      out[key] = std::move(text);
    } else {
      return bad("unknown type");
    }
  }
  return true;
}

// ---- The store.

class Store {
 public:
  // Everything runs under the store's lock; log lines are written after it is
  // released, so a log listener that reads a preference cannot deadlock.
  class Session {
   public:
    explicit Session(Store& s, bool load = true) : store_(s), lock_(s.mutex_) {
      if (load) store_.EnsureLoaded(*this);
    }
    ~Session() {
      lock_.unlock();
      for (const auto& l : logs) LogSink::Write(l.type, l.text);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Store* operator->() { return &store_; }
    std::vector<LogLine> logs;

   private:
    Store& store_;
    std::unique_lock<std::mutex> lock_;
  };

  std::map<std::string, Value, std::less<>> values;

  const Value* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  void Set(Session& s, std::string_view key, Value v) {
    auto it = values.find(key);
    if (it != values.end()) {
      if (it->second == v && !dirty_) return;
      it->second = std::move(v);
    } else {
      values.emplace(std::string(key), std::move(v));
    }
    Commit(s);
  }

  void Erase(Session& s, std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    Commit(s);
  }

  void Clear(Session& s) {
    values.clear();
    Commit(s);
  }

  // Writes memory through to the file. A failed write keeps memory as it is
  // and marks the store dirty: the next change or Save writes it again.
  void Commit(Session& s) {
    if (path_.empty() || !writable_) return;
    std::string text = ToDocument(values, s.logs).dump(2) + "\n";
    std::string why;
    if (WriteFileAtomically(path_, text, why)) {
      dirty_ = false;
    } else {
      dirty_ = true;
      s.logs.push_back({LogType::Error, "PlayerPrefs: cannot write " + path_ + " (" + why +
                                            "); the change is kept in memory and written again on the next change or Save"});
    }
  }

  void Save(Session& s) {
    if (dirty_) Commit(s);
  }

  void Forget() {
    loaded_ = false;
    values.clear();
  }

  static std::string CurrentPath() {
    if (Application::persistentDataPath.empty()) return {};
    return (fs::path(Application::persistentDataPath) / kFileName).string();
  }

 private:
  // Loads on first use, and again when the persistent folder has moved (the
  // store belongs to the folder, not to the process).
  void EnsureLoaded(Session& s) {
    std::string path = CurrentPath();
    if (loaded_ && path == path_) return;
    Load(s, path);
  }

  void Load(Session& s, const std::string& path) {
    loaded_ = true;
    path_ = path;
    values.clear();
    writable_ = true;
    dirty_ = false;
    if (path_.empty()) {
      s.logs.push_back({LogType::Warning, "PlayerPrefs: no persistent data folder; preferences live in memory only"});
      return;
    }
    Json doc;
    std::string why;
    switch (ReadJsonDocument(path_, doc, why)) {
      case DocumentResult::Missing: return;
      case DocumentResult::Unusable:
        SetAside(s, why);
        return;
      case DocumentResult::Read: break;
    }
    std::map<std::string, Value, std::less<>> read;
    if (!FromDocument(doc, read, why)) {
      SetAside(s, "is not a preference store (" + why + ")");
      return;
    }
    values = std::move(read);
  }

  void SetAside(Session& s, const std::string& problem) {
    std::string aside, why;
    if (MoveAside(path_, aside, why)) {
      s.logs.push_back({LogType::Error, "PlayerPrefs: " + path_ + " " + problem + "; kept as " + aside +
                                            ", starting with an empty store"});
    } else {
      // Writing now would replace the only copy: stay in memory for this run.
      writable_ = false;
      s.logs.push_back({LogType::Error, "PlayerPrefs: " + path_ + " " + problem + " and cannot be moved aside (" + why + "); preferences live in memory only until restart"});
    }
  }

  std::mutex mutex_;
  bool loaded_ = false;
  std::string path_;
  bool writable_ = true;
  bool dirty_ = false;
};

// Never destroyed: a static destructor elsewhere may still read a preference.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

template <class T>
T GetAs(std::string_view key, T defaultValue) {
  Store::Session s(TheStore());
  const Value* v = s->Find(key);
  if (v == nullptr) return defaultValue;
  if (auto* t = std::get_if<T>(v)) return *t;
  return defaultValue;  // the key holds another type
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Store::Session s(TheStore());
  s->Set(s, key, value);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return GetAs<int32_t>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store::Session s(TheStore());
  s->Set(s, key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetAs<float>(key, defaultValue); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store::Session s(TheStore());
  s->Set(s, key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetAs<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  Store::Session s(TheStore());
  return s->Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store::Session s(TheStore());
  s->Erase(s, key);
}

void PlayerPrefs::DeleteAll() {
  Store::Session s(TheStore());
  s->Clear(s);
}

void PlayerPrefs::Save() {
  Store::Session s(TheStore());
  s->Save(s);
}

std::string PlayerPrefs::FilePath() { return Store::CurrentPath(); }

void PlayerPrefs::Reload() {
  Store::Session s(TheStore(), /*load=*/false);
  s->Forget();
}

// A reset forgets memory, as a restart does; the file stays.
[[maybe_unused]] static const bool kResetRegistered = GlobalState::Register("PlayerPrefs", &PlayerPrefs::Reload);

}  // namespace platform
