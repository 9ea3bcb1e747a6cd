#pragma once
// Static helpers of the studio framework: tolerant JSON readers, text-to-value
// conversions, display truncation, MD5, web-request error reports, a
// directory walk, and operations on the children of a scene object.
//
// The map editor carries its own class of the same name with a subset of the
// members. Both expose the shared members of one base, so the two classes
// cannot drift apart.
//
// JSON nodes are `const platform::JsonData*` (see platform/json/Json.h): a
// nullptr or a pointer to a null value is an absent node. A key is optional;
// std::nullopt is the absent key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/EditorAssets.h"
#include "platform/core/Math.h"
#include "platform/json/Json.h"

namespace platform {
class Transform;
class WebRequest;
}  // namespace platform

namespace Vexor {

// A text that should hold a number in a given notation does not.
class FormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace Vexor

namespace framework_detail {

// The members that the game's and the map editor's tools share.
class ToolsShared {
 protected:
  // Null transforms are ignored. Children deactivated or destroyed, each
  // direct child once; destroyed children go at the end of the frame.
  static void HideChild(platform::Transform* tr);
  static void DeleteAllChild(platform::Transform* tr);

  // The last piece of the path split at backslashes only ("a\\b\\c.prefab"
  // gives "c.prefab"; "a/b/c.txt" comes back whole); "" for an empty path.
  static std::string GetFileName(std::string_view path);
  // The file name without ".prefab", or "" when it does not end so.
  static std::string GetPrefabName(std::string_view path);

  // Empty text or text the plain parser rejects gives default_value.
  static float StrToFloat(std::string_view _float_str, float default_value = 0);
  static int32_t StrToInt(std::string_view _int_str, int32_t default_value = 0);
  // "x,y,z": up to the first comma, up to the second, and the rest (where
  // further commas read as group separators). Fewer than two commas give
  // the zero vector; a part that does not parse reads as 0.
  static platform::Vector3 StrToVector3(std::string_view _vector_str);

  // Development-environment hooks (platform::EditorAssets): the shipped
  // client loads nothing by project path, refreshes nothing and shows no
  // dialog (it is kept, for the tools and tests that read it); a tool's host
  // or a test installs the asset source.
  template <class T>
  static T* LoadAssetAtPath(std::string_view assetPath) {
    return platform::EditorAssets::LoadAssetAtPath<T>(assetPath);
  }
  static void AssetRefresh() { platform::EditorAssets::Refresh(); }
  static void DisplayDialog(std::string_view title, std::string_view message, std::string_view ok) {
    platform::EditorAssets::DisplayDialog(title, message, ok);
  }
};

}  // namespace framework_detail

namespace Vexor {

class Tools : private framework_detail::ToolsShared {
 public:
  using JsonData = platform::JsonData;
  using Key = std::optional<std::string_view>;

  // ---- Tolerant JSON readers. None throws. A missing key, a member holding
  // JSON null, an absent key or an absent or non-object document gives the
  // default. The number readers parse the member's compact JSON text with
  // the plain parser of their type; a present value that does not parse
  // (a quoted number, a float for the integer readers, a number out of
  // range, an object...) gives 0, not the default.

  // The member itself, which may be a JSON null (an absent node, not the default).
  static const JsonData* FixJsonData(const JsonData* jData, Key key, const JsonData* defaultValue = nullptr);
  // A string's text, or the text form of any other present member.
  static std::string FixJsonDataToString(const JsonData* jData, Key key, std::string defultValue = "");
  static int32_t FixJsonDataToInt(const JsonData* jData, Key key, int32_t defultValue = 0);
  static float FixJsonDataToFloat(const JsonData* jData, Key key, float defultValue = 0);
  static double FixJsonDataToDouble(const JsonData* jData, Key key, double defultValue = 0);
  static uint8_t FixJsonDataToByte(const JsonData* jData, Key key, uint8_t defultValue = 0);
  // True only for a JSON true; the quoted text "true" gives false.
  static bool FixJsonDataToBool(const JsonData* jData, Key key, bool defultValue = false);

  // ---- Conversions.
  using ToolsShared::StrToFloat;
  using ToolsShared::StrToInt;
  static int64_t StrToLong(std::string_view _float_str, int64_t default_value = 0);
  using ToolsShared::StrToVector3;

  // Hexadecimal "RRGGBB" (up to 8 digits, no prefix, no white space); an
  // empty text gives defaultColor; anything else throws FormatError.
  static platform::Color StringToColor(std::string_view colorStr, platform::Color defaultColor);
  // Red from bits 16-23, green 8-15, blue 0-7; alpha is always 1.
  static platform::Color IntToColor(int32_t colorInt);

  // ---- Truncation toward zero to N decimals, for display. Values whose
  // text form has an exponent: below 1E-04 in magnitude give 0 (with the
  // value's sign), large ones show no decimals and come back unchanged.
  static double GetTwoDoubleValue(double value);
  static double GetThreeDoubleValue(double value);
  static double GetFourDoubleValue(double value);
  static float GetTwoFloatValue(float value);
  static float GetThreeFloatValue(float value);

  // ---- Digests: 32 lowercase hexadecimal digits.
  static std::string md5(std::string_view bytes);
  static std::string md5(std::span<const uint8_t> bytes);
  // Throws std::runtime_error "md5file() fail, error:" + reason when the file
  // cannot be opened or read.
  static std::string md5file(const std::filesystem::path& file);

  // ---- Web requests.
  // True, with an error logged through the gate, for a finished request
  // answered 404 or ended by a network error; false for anything else,
  // other HTTP errors included, and for nullptr.
  static bool OrbisNetError(const platform::WebRequest* request);
  // baseUrl + "?" + local time "MM/dd/yyyy HH:mm:ss", changing every second
  // so that caches on the way cannot answer with an older copy.
  static std::string GetHttpQuestUrl(std::string_view baseUrl);

  // ---- Files and time.
  // Adds `path` and then, in pre-order, every directory below it to dirlist,
  // and each directory's files to filelist before those of its
  // subdirectories, in the order the file system lists them. File-system
  // errors (a missing path...) are thrown as std::filesystem::filesystem_error.
  static void GetDir(const std::filesystem::path& path, std::vector<std::filesystem::path>& filelist,
                     std::vector<std::filesystem::path>& dirlist);
  // Unix time in milliseconds.
  static int64_t GetTimeStamp();

  // ---- Scene objects, file names and development hooks.
  using ToolsShared::AssetRefresh;
  using ToolsShared::DeleteAllChild;
  using ToolsShared::DisplayDialog;
  using ToolsShared::GetFileName;
  using ToolsShared::GetPrefabName;
  using ToolsShared::HideChild;
  using ToolsShared::LoadAssetAtPath;
};

namespace MapEditor {

class Tools : private framework_detail::ToolsShared {
 public:
  using ToolsShared::AssetRefresh;
  using ToolsShared::DeleteAllChild;
  using ToolsShared::DisplayDialog;
  using ToolsShared::GetFileName;
  using ToolsShared::GetPrefabName;
  using ToolsShared::HideChild;
  using ToolsShared::LoadAssetAtPath;
  using ToolsShared::StrToFloat;
  using ToolsShared::StrToInt;
  using ToolsShared::StrToVector3;
};

}  // namespace MapEditor
}  // namespace Vexor
