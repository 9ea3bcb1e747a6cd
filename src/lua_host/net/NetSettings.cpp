#include "lua_host/net/NetSettings.h"

#include "settings/Settings.h"

namespace Quellnet {

namespace {
constexpr size_t kDefaultInflated = 4u << 20;
constexpr size_t kDefaultFrame = 16u << 20;

size_t PositiveSize(std::string_view key, size_t fallback) {
  int64_t v = BuildSettings::GetInt(key, static_cast<int64_t>(fallback));
  return v > 0 ? static_cast<size_t>(v) : fallback;
}
}  // namespace

std::optional<std::string> NetSettings::AesKey(std::string* why) {
  std::string key = BuildSettings::GetText("aeskey", "");
  std::string problem;
  if (key.empty())
    problem = "the setting 'aeskey' is not set";
  else if (key.size() != 16)
    problem = "the setting 'aeskey' is " + std::to_string(key.size()) + " bytes long, not 16";
  else
    for (char c : key)
      if (static_cast<unsigned char>(c) >= 0x80) problem = "the setting 'aeskey' holds characters other than ASCII";
  if (problem.empty()) return key;
  if (why != nullptr) *why = problem;
  return std::nullopt;
}

size_t NetSettings::MaxInflatedBytes() { return PositiveSize("netMaxInflatedBytes", kDefaultInflated); }
size_t NetSettings::MaxFrameBytes() { return PositiveSize("netMaxFrameBytes", kDefaultFrame); }

}  // namespace Quellnet
