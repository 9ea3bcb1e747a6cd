#pragma once
// The studio framework's second class of small static operations: bit
// flags, text and number parsing, vectors in text, clamping and random
// picks, plane geometry for formations and angles, scene-object and layout
// operations, collection checks, the XML path accessors and a second family
// of JSON readers (which nothing in the client calls).
//
// One template for the framework and the map editor's copy; both have every
// member. Scene objects are touched on the main thread only.
//
// Absent texts: a parameter that the callers may pass as "no text" takes
// std::optional<std::string_view> (std::nullopt is absent), a result that
// may be "no text" is std::optional<std::string>.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CopySettings.h"
#include "framework/Dictionary.h"
#include "framework/XMLParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Transform.h"
#include "platform/gui/RectTransform.h"
#include "platform/json/Json.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
class Utility {
 public:
  using Text = std::optional<std::string_view>;
  using JsonData = platform::JsonData;
  using Key = std::optional<std::string_view>;
  using Node = XMLNode<Copy>;

  // ---- Bit flags (32-bit signed sets; a flag is any mask).
  static bool IsBit(int32_t state, int32_t flag) { return (state & flag) != 0; }
  static void SetBit(int32_t& state, int32_t flag, bool value) { state = value ? (state | flag) : (state & ~flag); }
  static void SetBit(int32_t& state, int32_t flag) { state |= flag; }
  static void ClearBit(int32_t& state, int32_t flag) { state &= ~flag; }

  // ---- Text, numbers and time.
  static bool IsValidStr(Text _value) { return _value && !_value->empty(); }
  // The part before the first `_char`; the whole name when it does not occur
  // or occurs at the start.
  static std::string GetPrefix(std::string_view _filename, std::string_view _char);
  // The number after the first '_' (when one stands after the start), else
  // the whole name as a number. Vexor::FormatError for text that is not a
  // whole number in range.
  static int32_t GetFileID(std::string_view name);
  // Some character lies in U+4E00..U+9FBB.
  static bool IsCotainChinese(Text _str);
  // The bytes up to the first zero, as UTF-8 (bad sequences become U+FFFD).
  static std::string ToString(std::span<const uint8_t> array);
  // Split at every character of `_mark`, empty pieces kept. An absent
  // argument logs two error lines and gives nothing.
  static std::optional<std::vector<std::string>> GetArrayString(Text _str, Text _mark);
  // "/" joins; a rooted `_path2` or an empty `_path1` gives `_path2`.
  static std::string PathCombine(std::string_view _path1, std::string_view _path2);
  static float StrToFloat(Text _float_str);
  static int32_t StrToInt(Text _int_str, int32_t _default_vale = -1);
  // "+25%" / "-50%" (the magnitude times 100, truncated); nothing for 0.
  static std::optional<std::string> GetPercentStr(float _value);
  // Scaled game time since start in milliseconds, truncated.
  static int64_t CurrentTimeMillis();

  // ---- Vectors in text. Parts that do not parse read as 0.
  // Up to the first comma, up to the second, the rest; fewer than two
  // commas give the zero vector.
  static platform::Vector3 StrToVector3(Text _vector_str);
  static platform::Vector2 StrToVector2(Text _vector_str);
  // x, y, z, w; fewer than three commas give the identity.
  static platform::Quaternion StrToQuaternion(Text _str);
  // Strict: the first three comma-separated pieces must be numbers
  // (Vexor::FormatError otherwise); an absent or empty text is zero.
  static platform::Vector3 ParseVector3(Text _str);
  // "" for a zero vector, else "x,y,z" in the floats' text form.
  static std::string ToStringVector3(platform::Vector3 _v3);

  // ---- Numbers and random picks.
  static int32_t Max(int32_t _num1, int32_t _num2) { return _num1 > _num2 ? _num1 : _num2; }
  static int32_t Min(int32_t _num1, int32_t _num2) { return _num1 < _num2 ? _num1 : _num2; }
  // Raised to `_min`, then lowered to `_max`: `_max` wins a reversed range.
  static int32_t Bound(int32_t _value, int32_t _min, int32_t _max);
  // From `_min` up to, not including, `_max`; a reversed range logs an
  // empty error line and gives `_min`.
  static int32_t Random(int32_t _min, int32_t _max);
  // The integer part of `rate`, plus 1 with the probability of its fraction.
  static int32_t RandomInt(float rate);
  // `_count` distinct integers of [_min, _max] in random order; nothing when
  // the range is reversed or too small (or the count negative, with an error line).
  static std::optional<std::vector<int32_t>> GetNumberArrayFromRange(int32_t _min, int32_t _max, int32_t _count);

  // ---- Geometry.
  static float GetTargetPos(float _s0, float _v0, float _a, float _t);
  // Place `_index` (from 1) of a triangle formation opening along x.
  static platform::Vector2 GetEquilateralTriangleOffset(int32_t _index, float _len);
  // Degrees from up to `_vct`, positive on the right when clockwise.
  static float GetAngleTweenVectorUp(platform::Vector2 _vct, bool _is_clockwise);
  static bool IsVectorInAngleArea(platform::Vector2 _vct, float _angle_areaStart, float _angle_areaEnd);
  static bool IsPosInArea2d(platform::Vector2 _pos, platform::Rect _area);
  // Where the way from position2 to position1 leaves the circle of `radius`
  // around position2, on the ground plane.
  static platform::Vector3 GetIntersectionByPosition(platform::Vector3 position1, platform::Vector3 position2,
                                                     float radius);
  static platform::Vector2 Get2DMoveNormalByAngle(int32_t _angle);
  // Other edge values than the four keep the anchored position.
  static platform::Vector2 GetRectTransformCentreAnchorePos(const platform::gui::RectTransform* _rectTr,
                                                            platform::gui::RectTransform::Edge _edge,
                                                            platform::Vector2 _screenSize, platform::Vector2 _offset);

  // ---- Scene objects and layout. Null objects are ignored (nullptr results).
  template <class T>
  static T* AddComponent(platform::GameObject* _obj) {
    if (_obj == nullptr) return nullptr;
    if (T* t = _obj->GetComponent<T>()) return t;
    return _obj->AddComponent<T>();
  }
  // The T of the descendant at the relative path ("a/b").
  template <class T>
  static T* GetComponentInChild(platform::GameObject* _root, std::string_view _name) {
    if (_root == nullptr) return nullptr;
    platform::Transform* found = _root->transform()->Find(_name);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
  }
  // `_root` and every descendant, inactive ones included, depth first.
  static platform::Transform* FindChild(platform::Transform* _root, std::string_view _name);
  // The direct children, then the object itself.
  static void SetLayer(platform::Transform* _tran, int _layer);
  static void SetTransformToNewParent(platform::Transform* _tr, std::string _str_parentName,
                                      platform::Vector3 _parentPos, platform::Vector3 _localPos);
  static void SetRectTransformToParent(platform::gui::RectTransform* _rectTr, platform::Transform* _tr_parent);
  static void DoAction(const std::function<void()>& _action) {
    if (_action) _action();
  }

  // ---- Collections.
  template <class T>
  static bool IsValidList(const std::vector<T>* _list) {
    return _list != nullptr && !_list->empty();
  }
  // False for an index inside the list; otherwise an error line ("array ==
  // null" for no list, "array out!!!") and true.
  template <class T>
  static bool IsArrayOut(const std::vector<T>* array, int index) {
    if (array == nullptr) {
      Debug::LogError("array == null");
      return true;
    }
    if (index >= 0 && static_cast<size_t>(index) < array->size()) return false;
    Debug::LogError("array out!!!");
    return true;
  }
  // Rebuilt so that it enumerates by ascending key.
  template <class T>
  static void DictionarySort(Vexor::Dictionary<int32_t, T>& _dic);

  // ---- XML path accessors.
  // "a/b": the first "b" of the first "a".
  static Node* SelectSingleNode(const Node* xn, std::string_view url);
  static std::optional<std::string> Attribute(const Node* node, std::string_view name);
  static std::string Attribute(const Node* node, std::string_view name, std::string str_default);
  static bool HasAttribute(const Node* node, std::string_view name);

  // ---- JSON readers. A missing key, a JSON null, an absent or non-object
  // document gives the default. A string member is parsed (0 when it does
  // not parse); other members count only when their kind matches.
  static const JsonData* FixJsonData(const JsonData* jData, Key key, const JsonData* defaultValue = nullptr);
  static std::string FixJsonDataToString(const JsonData* jData, Key key, std::string defaultValue = "");
  static int32_t FixJsonDataToInt(const JsonData* jData, Key key, int32_t defaultValue = 0);
  static float FixJsonDataToFloat(const JsonData* jData, Key key, float defaultValue = 0);
  static double FixJsonDataToDouble(const JsonData* jData, Key key, double defaultValue = 0);
  static uint8_t FixJsonDataToByte(const JsonData* jData, Key key, uint8_t defaultValue = 0);
  static bool FixJsonDataToBool(const JsonData* jData, Key key, bool defaultValue = false);
};

template <class Copy>
template <class T>
void Utility<Copy>::DictionarySort(Vexor::Dictionary<int32_t, T>& _dic) {
  if (_dic.Count() == 0) return;
  std::vector<std::pair<int32_t, T>> entries(_dic.begin(), _dic.end());
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  _dic.Clear();
  for (auto& [k, v] : entries) _dic.Add(k, std::move(v));
}

}  // namespace framework_detail

namespace Vexor {
using Utility = framework_detail::Utility<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using Utility = framework_detail::Utility<framework_detail::MapEditorCopy>;
}
