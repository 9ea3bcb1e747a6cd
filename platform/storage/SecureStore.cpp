/*
 * Keeps named values enciphered in memory and, through JsonFileStore, in a JSON file. Set puts a
 * digest of name and value in front of the value, enciphers the two together and hands the records
 * to Commit for writing. Get runs the same path backwards and gives the value out only if the
 * digest, computed again, matches. Entries and key sit in one process-wide Store, which the calls
 * that use it reach through a Session. Set and Get need a key set beforehand; looking up and
 * deleting entries do not.
 */
#include "platform/storage/SecureStore.h"

#include <optional>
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
#include "platform/storage/JsonFileStore.h"

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr size_t kCheckSize = Md5::kSize;

struct Entry {
  std::string iv;      // 16 bytes
  std::string cipher;  // AES-128-CBC of check + value
};

// Enciphered in front of the value. CBC padding alone lets a wrong key through
// one time in 256 with garbage; the digest also catches a damaged block and an
// entry copied under another name.
std::string Check(std::string_view name, std::string_view value) {
  Md5 md5;
  // The length in front fixes where the name ends. Without it, name "ab" with value "c" and name
  // "a" with value "bc" would both digest "abc"; with it they digest "2:abc" and "1:abc".
  md5.Update(std::to_string(name.size())).Update(":").Update(name).Update(value);
  auto d = md5.Digest();
  return std::string(d.begin(), d.end());
}

// Building a Json string accepts any bytes; it is dump() that throws on invalid UTF-8. Testing the
// name this way catches it before it joins the records that are written out as JSON.
bool IsJsonText(std::string_view s) {
  try {
    (void)Json(std::string(s)).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Tells JsonFileStore how to name, protect and describe this file, and how an Entry becomes JSON
// and back. It handles ciphertext only and never touches the key, so entries load and save without
// one.
struct CredentialCodec {
  using Record = Entry;
  static constexpr const char* kStore = "SecureStore";
  static constexpr const char* kFileName = "secure.json";
  static constexpr FileAccess kAccess = FileAccess::OwnerOnly;
  static constexpr const char* kContents = "credentials";
  static constexpr const char* kKind = "credential store";
  static constexpr const char* kAsideOutcome = "its credentials read as absent";
  static constexpr const char* kFailedWriteOutcome = "the change is kept in memory and written with the next one";

  // Names are checked when they are stored: every one is JSON text.
  static std::optional<Json> Encode(const std::string&, const Entry& e, std::vector<LogLine>&) {
    // IV and ciphertext are arbitrary bytes, which a JSON string cannot hold as they are, hence
    // the hex: a 16-byte IV becomes 32 digits.
    return Json{{"iv", ToHex(e.iv)}, {"data", ToHex(e.cipher)}};
  }

  static Result<Entry> Decode(const std::string& name, const Json& e) {
    // A wrong type, a missing field and bad hex all end as nullopt, so the one test below covers
    // every malformed shape.
    auto hexField = [&](const char* field) -> std::optional<std::string> {
      if (!e.is_object()) return std::nullopt;
      auto f = e.find(field);
      if (f == e.end() || !f->is_string()) return std::nullopt;
      Result<std::string> bytes = FromHex(f->get_ref<const std::string&>());
      return bytes ? std::optional(std::move(*bytes)) : std::nullopt;
    };
    auto iv = hexField("iv");
    auto cipher = hexField("data");
    // Checked on loading, so that Get hands Aes128Cbc an IV of the right size and whole blocks. An
    // IV of "00" is a single byte and is refused here.
    if (!iv || iv->size() != Aes128Cbc::kIvSize || !cipher || cipher->empty() ||
        cipher->size() % Aes128Cbc::kBlockSize != 0)
      return Error("entry " + Quoted(name) + " is not an IV and whole cipher blocks");
    return Entry{std::move(*iv), std::move(*cipher)};
  }
};

using File = JsonFileStore<CredentialCodec>;
using Session = File::Session;

// The entries hold ciphertexts only; the key lives beside them, under the
// same lock.
struct Store {
  File file;
  std::string key;
};

// Never destroyed: a static destructor elsewhere may still reach the store.
Store& TheStore() {
  // Built on first use, so the order in which static objects of other files are initialised does
  // not matter.
  static Store* store = new Store;
  return *store;
}

// True when the records are on disk, or when there is no file to write because the store lives in
// memory only. The caller has already changed the records, and a false result does not undo that
// change.
bool Commit(Session& s) {
  switch (s->Write(s)) {
    case File::Written::Yes:
    case File::Written::NoFile: return true;
    case File::Written::NotAllowed:
      s.logs.push_back(
          {LogType::Error, "SecureStore: " + s->path() + " could not be set aside; the change is kept in memory only"});
      return false;
    case File::Written::Failed: break;
  }
  return false;
}

}  // namespace

void SecureStore::SetKey(std::string_view key) {
  // Tested before anything is touched: a key of the wrong length throws and leaves the present key
  // in force.
  if (!key.empty() && key.size() != Aes128Cbc::kKeySize)
    throw std::invalid_argument("SecureStore: the key must be 16 bytes, got " + std::to_string(key.size()));
  Store& store = TheStore();
  Session s(store.file, /*load=*/false);
  // The old key is wiped before the new one goes in. Entries are not enciphered again, so those
  // made under the old key read as absent until it is set again.
  Wipe(store.key);
  store.key.assign(key);
}

bool SecureStore::KeyIsSet() {
  Store& store = TheStore();
  Session s(store.file, /*load=*/false);
  return !store.key.empty();
}

bool SecureStore::Set(std::string_view name, std::string_view value) {
  Store& store = TheStore();
  Session s(store.file);
  if (store.key.empty()) {
    s.logs.push_back({LogType::Error, "SecureStore: no key is set; " + Quoted(name) + " is not stored"});
    return false;
  }
  if (!IsJsonText(name)) {
    s.logs.push_back({LogType::Error, "SecureStore: an entry name that is not UTF-8 text is not stored"});
    return false;
  }
  Entry e;
  std::string plain = Check(name, value);
  // The digest comes first even for an empty value, so an empty string is stored as a real entry
  // and Get can tell it from a missing one.
  plain.append(value);
  try {
    e.iv.resize(Aes128Cbc::kIvSize);
    // Drawn anew on each Set, also when a name is overwritten, and before the cipher object that
    // takes it is built.
    RandomBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(e.iv.data()), e.iv.size()));
    e.cipher = Aes128Cbc(store.key, e.iv).Encipher(plain);
  } catch (const CryptoError& error) {
    Wipe(plain);
    s.logs.push_back({LogType::Error, "SecureStore: " + Quoted(name) + " is not stored: " + error.what()});
    return false;
  }
  Wipe(plain);
  // Reached only once enciphering has succeeded, so a CryptoError leaves an earlier entry under
  // this name as it was.
  s->records[std::string(name)] = std::move(e);
  return Commit(s);
}

std::optional<std::string> SecureStore::Get(std::string_view name) {
  Store& store = TheStore();
  Session s(store.file);
  auto it = s->records.find(name);
  // Looked up before the key is tested: an unknown name is an ordinary miss and logs nothing, even
  // without a key.
  if (it == s->records.end()) return std::nullopt;
  if (store.key.empty()) {
    s.logs.push_back({LogType::Error, "SecureStore: no key is set; " + Quoted(name) + " cannot be read"});
    return std::nullopt;
  }
  std::string plain;
  try {
    plain = Aes128Cbc(store.key, it->second.iv).Decipher(it->second.cipher);
  } catch (const CryptoError&) {
    // An empty plaintext fails the size test below, so a cipher error and a wrong digest end in
    // the same log line.
    plain.clear();
  }
  std::optional<std::string> value;
  if (plain.size() >= kCheckSize) {
    std::string_view clear = std::string_view(plain).substr(kCheckSize);
    // The digest is computed over the name asked for, not one kept in the entry. The clear part is
    // a view into plain, so it must be copied into value before plain is wiped.
    if (Check(name, clear) == std::string_view(plain).substr(0, kCheckSize)) value.emplace(clear);
  }
  Wipe(plain);
  if (!value)
    s.logs.push_back({LogType::Error, "SecureStore: " + Quoted(name) +
                                          " does not decipher (wrong key or damaged entry) and reads as absent"});
  return value;
}

bool SecureStore::Has(std::string_view name) {
  Session s(TheStore().file);
  return s->records.find(name) != s->records.end();
}

void SecureStore::Delete(std::string_view name) {
  Session s(TheStore().file);
  auto it = s->records.find(name);
  // Nothing to remove means no rewrite of the file.
  if (it == s->records.end()) return;
  s->records.erase(it);
  Commit(s);
}

void SecureStore::DeleteAll() {
  Session s(TheStore().file);
  if (s->records.empty()) return;
  s->records.clear();
  Commit(s);
}

std::string SecureStore::FilePath() { return File::PathIn(Application::persistentDataPath); }

void SecureStore::Reload() {
  // Opened without loading, since entries read now would be dropped at once.
  Session s(TheStore().file, /*load=*/false);
  s->Forget();
}

// A reset forgets memory and the key, as a restart does; the file stays.
[[maybe_unused]] static const bool kResetRegistered = GlobalState::Register("SecureStore", [] {
  // An empty key passes the length check in SetKey and clears the stored one. Neither call writes,
  // which is why the file is left alone.
  SecureStore::SetKey({});
  SecureStore::Reload();
});

}  // namespace platform
