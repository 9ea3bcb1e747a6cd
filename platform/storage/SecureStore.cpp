#include "platform/storage/SecureStore.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/SecretBytes.h"
#include "platform/storage/FileHelpers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "secure.json";
constexpr size_t kCheckSize = Md5::kSize;

struct Entry {
  std::string iv;      // 16 bytes
  std::string cipher;  // AES-128-CBC of check + value
};

struct LogLine {
  LogType type;
  std::string text;
};

// Enciphered in front of the value. CBC padding alone lets a wrong key through
// one time in 256 with garbage; the digest also catches a damaged block and an
// entry copied under another name.
std::string Check(std::string_view name, std::string_view value) {
  Md5 md5;
  md5.Update(std::to_string(name.size())).Update(":").Update(name).Update(value);
  auto d = md5.Digest();
  return std::string(d.begin(), d.end());
}

bool IsJsonText(std::string_view s) {
  try {
    (void)Json(std::string(s)).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

bool FromDocument(const Json& doc, std::map<std::string, Entry, std::less<>>& out, std::string& why) {
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
    why = "no format version " + std::to_string(kFormatVersion);
    return false;
  }
  auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_object()) {
    why = "no entries object";
    return false;
  }
  for (const auto& item : entries->items()) {
    const std::string& name = item.key();
    const auto& e = item.value();
    auto hexField = [&](const char* field) -> std::optional<std::string> {
      if (!e.is_object()) return std::nullopt;
      auto f = e.find(field);
      if (f == e.end() || !f->is_string()) return std::nullopt;
      return FromHex(f->get_ref<const std::string&>());
    };
    auto iv = hexField("iv");
    auto cipher = hexField("data");
    if (!iv || iv->size() != Aes128Cbc::kIvSize || !cipher || cipher->empty() ||
        cipher->size() % Aes128Cbc::kBlockSize != 0) {
      why = "entry " + Quoted(name) + " is not an IV and whole cipher blocks";
      return false;
    }
    out[name] = Entry{std::move(*iv), std::move(*cipher)};
  }
  return true;
}

class Store {
 public:
  // Runs f under the lock; log lines go out after it is released, so that a
  // log listener may call the store.
  template <class F>
  auto Locked(F&& f) {
    std::vector<LogLine> logs;
    struct Flush {
      std::vector<LogLine>& logs;
      ~Flush() {
        for (const auto& l : logs) LogSink::Write(l.type, l.text);
      }
    } flush{logs};
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded(logs);
    return f(logs);
  }

  void SetKey(std::string_view key) {
    if (!key.empty() && key.size() != Aes128Cbc::kKeySize)
      throw std::invalid_argument("SecureStore: the key must be 16 bytes, got " + std::to_string(key.size()));
    std::lock_guard<std::mutex> lock(mutex_);
    Wipe(key_);
    key_.assign(key);
  }

  bool KeyIsSet() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !key_.empty();
  }

  bool Set(std::vector<LogLine>& logs, std::string_view name, std::string_view value) {
    if (key_.empty()) {
      logs.push_back({LogType::Error, "SecureStore: no key is set; " + Quoted(name) + " is not stored"});
      return false;
    }
    if (!IsJsonText(name)) {
      logs.push_back({LogType::Error, "SecureStore: an entry name that is not UTF-8 text is not stored"});
      return false;
    }
    Entry e;
    std::string plain = Check(name, value);
    plain.append(value);
    try {
      e.iv.resize(Aes128Cbc::kIvSize);
      RandomBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(e.iv.data()), e.iv.size()));
      e.cipher = Aes128Cbc(key_, e.iv).Encipher(plain);
    } catch (const CryptoError& error) {
      Wipe(plain);
      logs.push_back({LogType::Error, "SecureStore: " + Quoted(name) + " is not stored: " + error.what()});
      return false;
    }
    Wipe(plain);
    entries_[std::string(name)] = std::move(e);
    return Commit(logs);
  }

  std::optional<std::string> Get(std::vector<LogLine>& logs, std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    if (key_.empty()) {
      logs.push_back({LogType::Error, "SecureStore: no key is set; " + Quoted(name) + " cannot be read"});
      return std::nullopt;
    }
    std::string plain;
    try {
      plain = Aes128Cbc(key_, it->second.iv).Decipher(it->second.cipher);
    } catch (const CryptoError&) {
      plain.clear();
    }
    std::optional<std::string> value;
    if (plain.size() >= kCheckSize) {
      std::string_view clear = std::string_view(plain).substr(kCheckSize);
      if (Check(name, clear) == std::string_view(plain).substr(0, kCheckSize)) value.emplace(clear);
    }
    Wipe(plain);
    if (!value)
      logs.push_back({LogType::Error, "SecureStore: " + Quoted(name) +
                                          " does not decipher (wrong key or damaged entry) and reads as absent"});
    return value;
  }

  bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

  void Delete(std::vector<LogLine>& logs, std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    entries_.erase(it);
    Commit(logs);
  }

  void DeleteAll(std::vector<LogLine>& logs) {
    if (entries_.empty()) return;
    entries_.clear();
    Commit(logs);
  }

  void Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    entries_.clear();
  }

  static std::string CurrentPath() {
    if (Application::persistentDataPath.empty()) return {};
    return (fs::path(Application::persistentDataPath) / kFileName).string();
  }

 private:
  bool Commit(std::vector<LogLine>& logs) {
    if (path_.empty()) return true;
    if (!writable_) {
      logs.push_back({LogType::Error, "SecureStore: " + path_ + " could not be set aside; the change is kept in memory only"});
      return false;
    }
    Json entries = Json::object();
    for (const auto& [name, e] : entries_) entries[name] = Json{{"iv", ToHex(e.iv)}, {"data", ToHex(e.cipher)}};
    std::string text = Json{{"version", kFormatVersion}, {"entries", std::move(entries)}}.dump(2) + "\n";
    std::string why;
    if (WriteFileAtomically(path_, text, why, FileAccess::OwnerOnly)) return true;
    logs.push_back({LogType::Error, "SecureStore: cannot write " + path_ + " (" + why +
                                        "); the change is kept in memory and written with the next one"});
    return false;
  }

  // The store belongs to the persistent folder: it is read on first use and
  // again when the folder changes.
  void EnsureLoaded(std::vector<LogLine>& logs) {
    std::string path = CurrentPath();
    if (loaded_ && path == path_) return;
    loaded_ = true;
    path_ = path;
    entries_.clear();
    writable_ = true;
    if (path_.empty()) {
      logs.push_back({LogType::Warning, "SecureStore: no persistent data folder; credentials live in memory only"});
      return;
    }
    Json doc;
    std::string why;
    switch (ReadJsonDocument(path_, doc, why)) {
      case DocumentResult::Missing: return;
      case DocumentResult::Unusable:
        SetAside(logs, why);
        return;
      case DocumentResult::Read: break;
    }
    std::map<std::string, Entry, std::less<>> read;
    if (!FromDocument(doc, read, why)) {
      SetAside(logs, "is not a credential store (" + why + ")");
    } else {
      entries_ = std::move(read);
    }
  }

  void SetAside(std::vector<LogLine>& logs, const std::string& problem) {
    std::string aside, why;
    if (MoveAside(path_, aside, why)) {
      logs.push_back({LogType::Error, "SecureStore: " + path_ + " " + problem + "; kept as " + aside +
                                          ", its credentials read as absent"});
    } else {
      writable_ = false;
      logs.push_back({LogType::Error, "SecureStore: " + path_ + " " + problem + " and cannot be moved aside (" + why +
                                          "); credentials live in memory only until restart"});
    }
  }

  std::mutex mutex_;
  std::string key_;
  bool loaded_ = false;
  bool writable_ = true;
  std::string path_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Never destroyed: a static destructor elsewhere may still reach the store.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

}  // namespace

void SecureStore::SetKey(std::string_view key) { TheStore().SetKey(key); }

bool SecureStore::KeyIsSet() { return TheStore().KeyIsSet(); }

bool SecureStore::Set(std::string_view name, std::string_view value) {
  return TheStore().Locked([&](std::vector<LogLine>& logs) { return TheStore().Set(logs, name, value); });
}

std::optional<std::string> SecureStore::Get(std::string_view name) {
  return TheStore().Locked([&](std::vector<LogLine>& logs) { return TheStore().Get(logs, name); });
}

bool SecureStore::Has(std::string_view name) {
  return TheStore().Locked([&](std::vector<LogLine>&) { return TheStore().Has(name); });
}

void SecureStore::Delete(std::string_view name) {
  TheStore().Locked([&](std::vector<LogLine>& logs) { TheStore().Delete(logs, name); });
}

void SecureStore::DeleteAll() {
  TheStore().Locked([&](std::vector<LogLine>& logs) { TheStore().DeleteAll(logs); });
}

std::string SecureStore::FilePath() { return Store::CurrentPath(); }

void SecureStore::Reload() { TheStore().Forget(); }

// A reset forgets memory and the key, as a restart does; the file stays.
[[maybe_unused]] static const bool kResetRegistered = GlobalState::Register("SecureStore", [] {
  TheStore().SetKey({});
  TheStore().Forget();
});

}  // namespace platform
