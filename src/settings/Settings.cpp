#include "settings/Settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/core/GlobalState.h"
#include "platform/json/Json.h"
#include "settings/Debug.h"

namespace {

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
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

BuildSettings::LoadResult Fail(const std::string& path, std::string_view cause) {
  BuildSettings::LoadResult r;
  r.error = "settings file \"" + path + "\": " + std::string(cause);
  return r;
}

}  // namespace

BuildSettings::LoadResult BuildSettings::Load(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(path, ec)) return Fail(path, "not found");
  if (!fs::is_regular_file(path, ec)) return Fail(path, "not a regular file");

  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(path, "cannot be read");

  std::string parseError;
  auto doc = platform::ParseJson(text, &parseError);
  if (!doc) return Fail(path, "malformed JSON: " + parseError);
  if (!doc->is_object()) return Fail(path, "the top level is not a JSON object");

  std::lock_guard lock(StoreMutex());
  Store() = std::move(*doc);
  return LoadResult{true, {}};
}

void BuildSettings::Reset() {
  std::lock_guard lock(StoreMutex());
  Store() = platform::JsonData::object();
}

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("BuildSettings", &BuildSettings::Reset);
}  // namespace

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
