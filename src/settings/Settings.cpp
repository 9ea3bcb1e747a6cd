#include "settings/Settings.h"

#include <atomic>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/GlobalState.h"
#include "platform/json/Json.h"
#include "settings/Debug.h"

namespace {

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::atomic<uint64_t>& StoreGeneration() {
  static std::atomic<uint64_t> generation{1};
  return generation;
}

// Always an object; empty until a load succeeds.
platform::JsonData& Store() {
  static platform::JsonData store = platform::JsonData::object();
  return store;
}

// The member under `key`, or nullptr when absent or null. Caller holds the lock.
const platform::JsonData* Find(std::string_view key) {
  const platform::JsonData& store = Store();
  auto it = store.find(key);
  if (it == store.end() || it->is_null()) return nullptr;
  return &*it;
}

void ReportWrongKind(std::string_view key, std::string_view expected) {
  Debug::LogErrorFormat("settings: \"{0}\" should be {1}; using its default", key, expected);
}

platform::Error Fail(const std::string& path, std::string_view cause) {
  return platform::Error("settings file \"" + path + "\": " + std::string(cause));
}

}  // namespace

platform::Status BuildSettings::Load(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(path, ec)) return Fail(path, "not found");
  if (!fs::is_regular_file(path, ec)) return Fail(path, "not a regular file");

  platform::Result<std::string> text = platform::ReadWholeFile(path);
  if (!text) return Fail(path, "cannot be read");

  // The reader's own message quotes the text around the fault, which may be
  // a key: the place is named, never the text.
  platform::Result<platform::JsonData> doc = platform::ParseJson(*text);
  if (!doc) {
    const platform::TextPosition at = platform::JsonErrorPosition(*text);
    return Fail(path, "malformed JSON at line " + std::to_string(at.line) + ", column " + std::to_string(at.column));
  }
  if (!doc->is_object()) return Fail(path, "the top level is not a JSON object");

  std::lock_guard lock(StoreMutex());
  Store() = std::move(*doc);
  StoreGeneration().fetch_add(1);
  return {};
}

void BuildSettings::Reset() {
  std::lock_guard lock(StoreMutex());
  Store() = platform::JsonData::object();
  StoreGeneration().fetch_add(1);
}

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("BuildSettings", &BuildSettings::Reset);
}  // namespace

uint64_t BuildSettings::Generation() { return StoreGeneration().load(); }

bool BuildSettings::Has(std::string_view key) {
  std::lock_guard lock(StoreMutex());
  return Find(key) != nullptr;
}

std::string BuildSettings::GetText(std::string_view key, std::string_view defaultValue) {
  {
    std::lock_guard lock(StoreMutex());
    const platform::JsonData* v = Find(key);
    if (v == nullptr) return std::string(defaultValue);
    if (v->is_string()) return v->get<std::string>();
  }
  ReportWrongKind(key, "a text");
  return std::string(defaultValue);
}

bool BuildSettings::GetBool(std::string_view key, bool defaultValue) {
  {
    std::lock_guard lock(StoreMutex());
    const platform::JsonData* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
  }
  ReportWrongKind(key, "true or false");
  return defaultValue;
}

int64_t BuildSettings::GetInt(std::string_view key, int64_t defaultValue) {
  {
    std::lock_guard lock(StoreMutex());
    const platform::JsonData* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<int64_t>();
    if (v->is_number_unsigned()) {
      uint64_t u = v->get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
    }
  }
  ReportWrongKind(key, "an integer");
  return defaultValue;
}
