#include "framework/Tools.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/core/Transform.h"
#include "platform/crypto/Md5.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"

namespace framework_detail {

void ToolsShared::HideChild(platform::Transform* tr) {
  if (tr == nullptr) return;
  for (int i = 0; i < tr->childCount(); ++i) tr->GetChild(i)->gameObject()->SetActive(false);
}

void ToolsShared::DeleteAllChild(platform::Transform* tr) {
  if (tr == nullptr) return;
  // Destroy is deferred to the end of the frame, so the count stays put.
  for (int i = 0; i < tr->childCount(); ++i) platform::Object::Destroy(tr->GetChild(i)->gameObject());
}

std::string ToolsShared::GetFileName(std::string_view path) {
  size_t cut = path.rfind('\\');
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ToolsShared::GetPrefabName(std::string_view path) {
  constexpr std::string_view kSuffix = ".prefab";
  std::string name = GetFileName(path);
  if (!std::string_view(name).ends_with(kSuffix)) return std::string();
  name.resize(name.size() - kSuffix.size());
  return name;
}

float ToolsShared::StrToFloat(std::string_view _float_str, float default_value) {
  if (_float_str.empty()) return default_value;
  return platform::ParseFloat(_float_str).value_or(default_value);
}

int32_t ToolsShared::StrToInt(std::string_view _int_str, int32_t default_value) {
  if (_int_str.empty()) return default_value;
  return platform::ParseInt32(_int_str).value_or(default_value);
}

platform::Vector3 ToolsShared::StrToVector3(std::string_view _vector_str) {
  size_t first = _vector_str.find(',');
  if (first == std::string_view::npos) return platform::Vector3::zero();
  size_t second = _vector_str.find(',', first + 1);
  if (second == std::string_view::npos) return platform::Vector3::zero();
  return {StrToFloat(_vector_str.substr(0, first)), StrToFloat(_vector_str.substr(first + 1, second - first - 1)),
          StrToFloat(_vector_str.substr(second + 1))};
}

}  // namespace framework_detail

namespace Vexor {
namespace {

using platform::JsonData;

// Readers of numbers and booleans parse the member's compact JSON text, so
// that 5.0 (written "5.0") is not an integer and a quoted "5" is no number.
// Strings and containers are answered without writing them out: their text
// starts with a quote or a bracket, which no plain parser accepts.
template <class T, class Parse>
T ReadScalar(const JsonData* jData, Tools::Key key, T defultValue, Parse parse) {
  const JsonData* n = Tools::FixJsonData(jData, key, nullptr);
  if (platform::IsAbsent(n)) return defultValue;
  if (!n->is_primitive() || n->is_string()) return T{};
  return parse(platform::ToJson(*n)).value_or(T{});
}

template <class T, class Parse>
T Truncate(T value, int decimals, Parse parse) {
  std::string text = platform::ToText(value);
  if (size_t e = text.find('E'); e != std::string::npos) {
    // Exponent forms: a negative exponent means below 1E-04, which no
    // kept decimal can show; a positive one means no decimals are shown.
    return text[e + 1] == '-' ? std::copysign(T{0}, value) : value;
  }
  size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || text.size() <= point + decimals) return value;
  text.resize(point + decimals + 1);
  return parse(text).value_or(value);
}

}  // namespace

const JsonData* Tools::FixJsonData(const JsonData* jData, Key key, const JsonData* defaultValue) {
  if (jData == nullptr || !key || !jData->is_object()) return defaultValue;
  auto it = jData->find(*key);
  return it == jData->end() ? defaultValue : &*it;
}

std::string Tools::FixJsonDataToString(const JsonData* jData, Key key, std::string defultValue) {
  const JsonData* n = FixJsonData(jData, key, nullptr);
  if (platform::IsAbsent(n)) return defultValue;
  return platform::ToTextForm(*n);
}

int32_t Tools::FixJsonDataToInt(const JsonData* jData, Key key, int32_t defultValue) {
  return ReadScalar(jData, key, defultValue, [](std::string_view t) { return platform::ParseInt32(t); });
}

float Tools::FixJsonDataToFloat(const JsonData* jData, Key key, float defultValue) {
  return ReadScalar(jData, key, defultValue, [](std::string_view t) { return platform::ParseFloat(t); });
}

double Tools::FixJsonDataToDouble(const JsonData* jData, Key key, double defultValue) {
  return ReadScalar(jData, key, defultValue, [](std::string_view t) { return platform::ParseDouble(t); });
}

uint8_t Tools::FixJsonDataToByte(const JsonData* jData, Key key, uint8_t defultValue) {
  return ReadScalar(jData, key, defultValue, [](std::string_view t) { return platform::ParseByte(t); });
}

bool Tools::FixJsonDataToBool(const JsonData* jData, Key key, bool defultValue) {
  return ReadScalar(jData, key, defultValue, [](std::string_view t) { return platform::ParseBool(t); });
}

int64_t Tools::StrToLong(std::string_view _float_str, int64_t default_value) {
  if (_float_str.empty()) return default_value;
  return platform::ParseInt64(_float_str).value_or(default_value);
}

platform::Color Tools::StringToColor(std::string_view colorStr, platform::Color defaultColor) {
  if (colorStr.empty()) return defaultColor;
  if (colorStr.size() > 8) throw FormatError("Color text has more than 8 hexadecimal digits: " + std::string(colorStr));
  uint32_t value = 0;
  for (char c : colorStr) {
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      throw FormatError("Color text is not hexadecimal: " + std::string(colorStr));
    }
    value = value * 16 + digit;
  }
  return IntToColor(static_cast<int32_t>(value));
}

platform::Color Tools::IntToColor(int32_t colorInt) {
  auto bits = static_cast<uint32_t>(colorInt);
  auto channel = [bits](int shift) { return static_cast<float>((bits >> shift) & 0xFF) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1.0f};
}

double Tools::GetTwoDoubleValue(double value) { return Truncate(value, 2, platform::ParseDouble); }
double Tools::GetThreeDoubleValue(double value) { return Truncate(value, 3, platform::ParseDouble); }
double Tools::GetFourDoubleValue(double value) { return Truncate(value, 4, platform::ParseDouble); }
float Tools::GetTwoFloatValue(float value) { return Truncate(value, 2, platform::ParseFloat); }
float Tools::GetThreeFloatValue(float value) { return Truncate(value, 3, platform::ParseFloat); }

std::string Tools::md5(std::string_view bytes) { return platform::Md5::Hex(bytes); }

std::string Tools::md5(std::span<const uint8_t> bytes) { return platform::Md5::Hex(bytes); }

std::string Tools::md5file(const std::filesystem::path& file) {
  platform::Result<std::string> digest = platform::Md5::FileHex(file);
  if (!digest) throw std::runtime_error("md5file() fail, error:" + digest.error().message());
  return std::move(digest).value();
}

bool Tools::OrbisNetError(const platform::WebRequest* request) {
  if (request == nullptr) return false;
  if (request->responseCode() == 404) {
    Debug::LogErrorFormat("地址不存在 URL={0},responseCode={1},error={2},method={3}", platform::LogSafe(request->url()),
                          request->responseCode(), platform::LogSafe(request->error()), request->method());
    return true;
  }
  if (request->isNetworkError()) {
    Debug::LogErrorFormat("网络错误请检查网络连接 URL={0},responseCode={1},error={2},method={3}",
                          platform::LogSafe(request->url()), request->responseCode(),
                          platform::LogSafe(request->error()), request->method());
    return true;
  }
  return false;
}

std::string Tools::GetHttpQuestUrl(std::string_view baseUrl) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  size_t n = std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S", &local);
  std::string url(baseUrl);
  url += '?';
  url.append(stamp, n);
  return url;
}

void Tools::GetDir(const std::filesystem::path& path, std::vector<std::filesystem::path>& filelist,
                   std::vector<std::filesystem::path>& dirlist) {
  namespace fs = std::filesystem;
  std::vector<fs::path> subdirs;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    // A linked directory is listed as an entry, not walked: its files lie
    // outside this tree (or the walk would loop), and callers delete what
    // they are given.
    if (entry.is_directory() && !entry.is_symlink()) {
      subdirs.push_back(entry.path());
    } else {
      files.push_back(entry.path());
    }
  }
  dirlist.push_back(path);
  if (files.empty() && subdirs.empty()) return;
  filelist.insert(filelist.end(), files.begin(), files.end());
  for (const fs::path& dir : subdirs) GetDir(dir, filelist, dirlist);
}

int64_t Tools::GetTimeStamp() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Vexor
