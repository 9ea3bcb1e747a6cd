/*
 * Converts text to numbers and vectors and back, reads values from XML and JSON nodes, and
 * computes small pieces of geometry and hierarchy changes. Most parsers are lenient and give zero
 * or a default for absent or bad text; GetFileID and ParseVector3 throw a FormatError instead. The
 * lenient vector parsers share CutAtCommas and Float, the UTF-8 helpers share ForEachCodePoint,
 * and the typed JSON readers first go through FixJsonData, which decides what counts as absent.
 */
#include "framework/Utility.h"

#include <cmath>
#include <limits>

#include "framework/Tools.h"
#include "platform/core/Parse.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"

namespace framework_detail {

using platform::Vector2;
using platform::Vector3;

namespace {

// The pieces between commas, at most `parts` of them: the last one takes
// the rest of the text. nullopt when there are fewer commas than parts - 1.
std::optional<std::vector<std::string_view>> CutAtCommas(std::string_view text, size_t parts) {
  // The pieces are views into `text`, which must outlive them. "1,2,3,4" cut into 3 gives "1", "2"
  // and "3,4".
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i + 1 < parts; ++i) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return std::nullopt;
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

// Lenient: empty or unreadable text counts as 0, so one bad component does not spoil the rest of a
// vector.
float Float(std::string_view text) {
  if (text.empty()) return 0;
  return platform::ParseFloat(text).value_or(0.0f);
}

// Code points of well-formed UTF-8; bad bytes read as U+FFFD, one each.
template <class F>
void ForEachCodePoint(std::string_view s, F&& f) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 0 one byte, 110 two, 1110 three, 11110 four. A
    // continuation byte or any other lead gets 0 and is rejected below.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // A sequence cut off at the end of the text is bad, and this test also keeps s[i + k] in
    // range.
    bool ok = len != 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
      cp = (cp << 6) | (cont & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // `kMin` is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
    // and is refused.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      // The empty view marks a bad byte for the callback. Only one byte is skipped, so a good
      // character right behind it is still read.
      f(0xFFFDu, std::string_view());
      ++i;
      continue;
    }
    f(cp, s.substr(i, len));
    i += len;
  }
}

}  // namespace

// "a_b_c" with "_" gives "a". The whole name comes back when the separator is empty, not found or
// at the very start, so the result is empty only for an empty name.
template <class Copy>
std::string Utility<Copy>::GetPrefix(std::string_view _filename, std::string_view _char) {
  const size_t at = _char.empty() ? std::string_view::npos : _filename.find(_char);
  if (at == std::string_view::npos || at == 0) return std::string(_filename);
  return std::string(_filename.substr(0, at));
}

// Reads the number behind the first underscore, or the whole name if there is none: "ui_12" and
// "12" both give 12. An underscore at the start is not cut off. Callers must expect the throw.
template <class Copy>
int32_t Utility<Copy>::GetFileID(std::string_view name) {
  const size_t cut = name.find('_');
  const std::string_view digits = (cut != std::string_view::npos && cut > 0) ? name.substr(cut + 1) : name;
  std::optional<int32_t> id = platform::ParseInt32(digits);
  if (!id) throw Vexor::FormatError("GetFileID: \"" + std::string(name) + "\" holds no whole number in range");
  return *id;
}

template <class Copy>
bool Utility<Copy>::IsCotainChinese(Text _str) {
  if (!_str) return false;
  bool found = false;
  // Counts only this range. A bad byte arrives as U+FFFD, which lies outside it.
  ForEachCodePoint(*_str, [&](uint32_t cp, std::string_view) { found = found || (cp >= 0x4E00 && cp <= 0x9FBB); });
  return found;
}

// Reads up to the first zero byte, or to the end of the array if there is none.
template <class Copy>
std::string Utility<Copy>::ToString(std::span<const uint8_t> array) {
  size_t end = 0;
  while (end < array.size() && array[end] != 0) ++end;
  const std::string_view bytes(reinterpret_cast<const char*>(array.data()), end);
  std::string out;
  out.reserve(end);
  // Good characters are copied byte for byte. A bad byte grows to the three bytes of U+FFFD, so
  // the result can be longer than `end`.
  ForEachCodePoint(bytes, [&](uint32_t, std::string_view raw) { out += raw.empty() ? "\xEF\xBF\xBD" : raw; });
  return out;
}

// Each byte of `_mark` is a separator by itself: "a,b;c" with ",;" gives three pieces. Multi-byte
// characters do not work as marks. Empty pieces are kept, so "a,,b" also gives three, and an empty
// text gives one empty piece.
template <class Copy>
std::optional<std::vector<std::string>> Utility<Copy>::GetArrayString(Text _str, Text _mark) {
  if (!_str || !_mark) {
    Debug::LogError("_str:" + std::string(_str.value_or("")) + "   _mark" + std::string(_mark.value_or("")));
    Debug::LogError(std::string("GetArrayString: ") + (!_str ? "the text" : "the marks") + " to split by are absent");
    return std::nullopt;
  }
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < _str->size(); ++i) {
    if (_mark->find((*_str)[i]) == std::string_view::npos) continue;
    pieces.emplace_back(_str->substr(start, i - start));
    start = i + 1;
  }
  // The rest behind the last mark, added even when empty.
  pieces.emplace_back(_str->substr(start));
  return pieces;
}

// A second path that starts with a slash replaces the first: "a" and "/b" give "/b". "a" and "b",
// or "a/" and "b", give "a/b", and an empty second path gives "a/".
template <class Copy>
std::string Utility<Copy>::PathCombine(std::string_view _path1, std::string_view _path2) {
  if (_path1.empty() || _path2.starts_with('/')) return std::string(_path2);
  if (_path1.ends_with('/')) return std::string(_path1) + std::string(_path2);
  return std::string(_path1) + "/" + std::string(_path2);
}

template <class Copy>
float Utility<Copy>::StrToFloat(Text _float_str) {
  return _float_str ? Float(*_float_str) : 0.0f;
}

// Absent, empty and unreadable text all give the default, where StrToFloat gives 0.
template <class Copy>
int32_t Utility<Copy>::StrToInt(Text _int_str, int32_t _default_vale) {
  if (!_int_str || _int_str->empty()) return _default_vale;
  return platform::ParseInt32(*_int_str).value_or(_default_vale);
}

// The fraction is cut, not rounded, and the sign is taken from the value before that: 0.001 gives
// "+0%". Only an exact 0 gives nullopt.
template <class Copy>
std::optional<std::string> Utility<Copy>::GetPercentStr(float _value) {
  if (_value == 0) return std::nullopt;
  // In single precision, as the numbers come: 0.29 shows as "+28%".
  const auto whole = static_cast<int64_t>(std::fabs(_value) * 100.0f);
  return std::string(_value > 0 ? "+" : "-") + std::to_string(whole) + "%";
}

// Follows platform::Time::time() and drops fractions of a millisecond.
template <class Copy>
int64_t Utility<Copy>::CurrentTimeMillis() {
  return static_cast<int64_t>(platform::Time::time() * 1000.0);
}

// Fewer than two commas make the whole result zero, while an unreadable part is zero only by
// itself: "1,x,3" gives (1, 0, 3).
template <class Copy>
Vector3 Utility<Copy>::StrToVector3(Text _vector_str) {
  if (!_vector_str) return Vector3::zero();
  auto parts = CutAtCommas(*_vector_str, 3);
  if (!parts) return Vector3::zero();
  return {Float((*parts)[0]), Float((*parts)[1]), Float((*parts)[2])};
}

template <class Copy>
Vector2 Utility<Copy>::StrToVector2(Text _vector_str) {
  if (!_vector_str) return {};
  auto parts = CutAtCommas(*_vector_str, 2);
  if (!parts) return {};
  return {Float((*parts)[0]), Float((*parts)[1])};
}

// Falls back to the identity and not to zeros, because a quaternion of four zeros is not a
// rotation.
template <class Copy>
platform::Quaternion Utility<Copy>::StrToQuaternion(Text _str) {
  if (!_str) return platform::Quaternion::identity();
  auto parts = CutAtCommas(*_str, 4);
  if (!parts) return platform::Quaternion::identity();
  return {Float((*parts)[0]), Float((*parts)[1]), Float((*parts)[2]), Float((*parts)[3])};
}

// The strict counterpart of StrToVector3: only absent or empty text gives zero. Text behind a
// third comma is ignored, so "1,2,3,4" gives (1, 2, 3).
template <class Copy>
Vector3 Utility<Copy>::ParseVector3(Text _str) {
  if (!_str || _str->empty()) return Vector3::zero();
  float v[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // `start` passes the size only when the previous piece had no comma behind it. Equal to the
    // size is still allowed: the text ended with a comma and the next piece is empty.
    if (start > _str->size())
      throw Vexor::FormatError("ParseVector3: \"" + std::string(*_str) + "\" has fewer than three parts");
    const size_t comma = _str->find(',', start);
    const std::string_view piece =
        _str->substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::optional<float> f = platform::ParseFloat(piece);
    if (!f) throw Vexor::FormatError("ParseVector3: \"" + std::string(piece) + "\" is not a number");
    v[i] = *f;
    start = comma == std::string_view::npos ? _str->size() + 1 : comma + 1;
  }
  return {v[0], v[1], v[2]};
}

// Vectors shorter than 0.00001 become "", which both vector parsers read back as zero. The squared
// lengths are compared, which saves the root.
template <class Copy>
std::string Utility<Copy>::ToStringVector3(Vector3 _v3) {
  if (Vector3::Dot(_v3, _v3) < 0.00001f * 0.00001f) return std::string();
  return platform::ToText(_v3.x) + "," + platform::ToText(_v3.y) + "," + platform::ToText(_v3.z);
}

// If the bounds are reversed the upper one wins, as it is tested last: 5 within 10 and 3 gives 3.
template <class Copy>
int32_t Utility<Copy>::Bound(int32_t _value, int32_t _min, int32_t _max) {
  if (_value < _min) _value = _min;
  if (_value > _max) _value = _max;
  return _value;
}

// The upper bound is exclusive, as the index draw in GetNumberArrayFromRange relies on. Reversed
// bounds log and return `_min`.
template <class Copy>
int32_t Utility<Copy>::Random(int32_t _min, int32_t _max) {
  if (_max < _min) {
    Debug::LogError("");
    return _min;
  }
  return platform::Random::Range(_min, _max);
}

// Rounds up with the chance of the fraction: 0.3 gives 1 in about 30% of the calls and 0
// otherwise, and 2.3 gives 2 or 3.
template <class Copy>
int32_t Utility<Copy>::RandomInt(float rate) {
  return static_cast<int32_t>(platform::Random::Range(0.0f, 1.0f) + rate);
}

// Draws `_count` different numbers from `_min` to `_max`, both included. A count larger than the
// range gives nullopt, and a count of 0 an empty list.
template <class Copy>
std::optional<std::vector<int32_t>> Utility<Copy>::GetNumberArrayFromRange(int32_t _min, int32_t _max, int32_t _count) {
  if (_count < 0) {
    Debug::LogError("GetNumberArrayFromRange: a negative count " + std::to_string(_count));
    return std::nullopt;
  }
  // In 64 bits, because the width of a range from a large negative to a large positive number
  // overflows 32.
  if (_max < _min || static_cast<int64_t>(_max) - _min + 1 < _count) return std::nullopt;
  std::vector<int32_t> pool;
  // The pool holds the whole range, so memory grows with the range and not with the count.
  pool.reserve(static_cast<size_t>(static_cast<int64_t>(_max) - _min + 1));
  // A 32-bit counter could never pass a `_max` of INT32_MAX.
  for (int64_t v = _min; v <= _max; ++v) pool.push_back(static_cast<int32_t>(v));
  std::vector<int32_t> out;
  out.reserve(static_cast<size_t>(_count));
  for (int32_t i = 0; i < _count; ++i) {
    const int pick = platform::Random::Range(0, static_cast<int>(pool.size()));
    out.push_back(pool[static_cast<size_t>(pick)]);
    // Taking the number out of the pool is what keeps the results distinct.
    pool.erase(pool.begin() + pick);
  }
  return out;
}

// Position under constant acceleration: from 0 with speed 2 and acceleration 4, after 3 s it is 6
// + 18 = 24. Times up to 0 give the start.
template <class Copy>
float Utility<Copy>::GetTargetPos(float _s0, float _v0, float _a, float _t) {
  if (_t <= 0) return _s0;
  return _s0 + _v0 * _t + _a * _t * _t / 2;
}

// Places index 1 at the tip and fills rows of 1, 2, 3 and more points, with `_len` between
// neighbours. Index 5 is in row d = 2 with k = 5 - 3 = 2, so x is 1.732 * _len and y is 0, the
// middle of the third row.
template <class Copy>
Vector2 Utility<Copy>::GetEquilateralTriangleOffset(int32_t _index, float _len) {
  if (_index < 1 || _len <= 0) return {};
  // Row d holds the indices d(d+1)/2 + 1 to (d+1)(d+2)/2.
  int64_t d = 0;
  while ((d + 1) * (d + 2) / 2 < _index) ++d;
  const int64_t k = _index - d * (d + 1) / 2;
  // Rows of an equilateral grid lie sqrt(3) / 2 of the side apart.
  const float x = static_cast<float>(d) * 0.8660254f * _len;
  // Centres the row on the axis: for d = 2 the three points get y = 1, 0 and -1 times `_len`.
  const float y = (static_cast<float>(d) / 2 + 1 - static_cast<float>(k)) * _len;
  return {x, y};
}

// Degrees between the vector and straight up, from -180 to 180. (1, 0) gives 90 clockwise and -90
// otherwise; a zero vector gives 0.
template <class Copy>
float Utility<Copy>::GetAngleTweenVectorUp(Vector2 _vct, bool _is_clockwise) {
  const float len = std::sqrt(_vct.x * _vct.x + _vct.y * _vct.y);
  float a = 0;
  if (len >= 1e-15f) {
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cos = std::fmax(-1.0f, std::fmin(1.0f, _vct.y / len));
    a = std::acos(cos) * 57.29578f;
  }
  // acos knows only 0 to 180, so the side comes from the sign of x.
  if (_vct.x < 0) a = -a;
  return _is_clockwise ? a : -a;
}

// Bounds are clockwise degrees from -180 to 180, both included, and the start must not exceed the
// end. A sector across straight down has to be tested in two halves, since the angle jumps from
// 180 to -180 there.
template <class Copy>
bool Utility<Copy>::IsVectorInAngleArea(Vector2 _vct, float _angle_areaStart, float _angle_areaEnd) {
  const float a = GetAngleTweenVectorUp(_vct, true);
  return a >= _angle_areaStart && a <= _angle_areaEnd;
}

// All four edges belong to the area; width and height must not be negative.
template <class Copy>
bool Utility<Copy>::IsPosInArea2d(Vector2 _pos, platform::Rect _area) {
  return _pos.x >= _area.x && _pos.x <= _area.x + _area.width && _pos.y >= _area.y && _pos.y <= _area.y + _area.height;
}

// Pulls position1 back onto the circle around position2: (10, 0, 0) with radius 3 around the
// origin gives (3, 0, 0). A point within the radius is returned unchanged.
template <class Copy>
Vector3 Utility<Copy>::GetIntersectionByPosition(Vector3 position1, Vector3 position2, float radius) {
  if (radius == 0) return position2;
  // This distance includes the height, while the direction below ignores it.
  if ((position1 - position2).magnitude() <= radius) return position1;
  Vector3 dir = position1 - position2;
  dir.y = 0;
  const float m = dir.magnitude();
  // A point straight above or below has no horizontal direction; the result is then the centre
  // with y = 0.
  dir = m > 1e-5f ? dir / m : Vector3::zero();
  Vector3 out = position2 + dir * radius;
  out.y = 0;
  return out;
}

// Unit vector for degrees clockwise from up: 0 gives (0, 1) and 90 gives (1, 0), the same sense as
// GetAngleTweenVectorUp with its flag set.
template <class Copy>
Vector2 Utility<Copy>::Get2DMoveNormalByAngle(int32_t _angle) {
  const float r = static_cast<float>(_angle % 360) * 0.017453292f;
  return {std::sin(r), std::cos(r)};
}

// Gives the anchored position that puts the rect flush against one screen edge, measured from the
// centre: 200 wide on a screen of 1000, Left gives -400, so the left side lies at -500. This holds
// for a centred anchor and pivot.
template <class Copy>
Vector2 Utility<Copy>::GetRectTransformCentreAnchorePos(const platform::gui::RectTransform* _rectTr,
                                                        platform::gui::RectTransform::Edge _edge, Vector2 _screenSize,
                                                        Vector2 _offset) {
  using Edge = platform::gui::RectTransform::Edge;
  if (_rectTr == nullptr) return _offset;
  Vector2 pos = _rectTr->anchoredPosition();
  const Vector2 size = _rectTr->sizeDelta;
  switch (_edge) {
    case Edge::Left: pos = {(size.x - _screenSize.x) / 2, 0}; break;
    case Edge::Right: pos = {(_screenSize.x - size.x) / 2, 0}; break;
    case Edge::Top: pos = {0, (_screenSize.y - size.y) / 2}; break;
    case Edge::Bottom: pos = {0, (size.y - _screenSize.y) / 2}; break;
    // Another edge value keeps the current position and adds only the offset.
    default: break;
  }
  return pos + _offset;
}

// Tests the node before its children, so of two matches on one branch the upper one wins.
template <class Copy>
platform::Transform* Utility<Copy>::FindChild(platform::Transform* _root, std::string_view _name) {
  if (_root == nullptr) return nullptr;
  if (_root->gameObject()->name() == _name) return _root;
  for (int i = 0; i < _root->childCount(); ++i)
    if (platform::Transform* found = FindChild(_root->GetChild(i), _name)) return found;
  return nullptr;
}

// Reaches the object and its direct children; deeper descendants keep their layer.
template <class Copy>
void Utility<Copy>::SetLayer(platform::Transform* _tran, int _layer) {
  if (_tran == nullptr) return;
  for (int i = 0; i < _tran->childCount(); ++i) _tran->GetChild(i)->gameObject()->set_layer(_layer);
  _tran->gameObject()->set_layer(_layer);
}

template <class Copy>
void Utility<Copy>::SetTransformToNewParent(platform::Transform* _tr, std::string _str_parentName, Vector3 _parentPos,
                                            Vector3 _localPos) {
  if (_tr == nullptr) return;
  platform::GameObject* parent = platform::GameObject::Create(std::move(_str_parentName));
  _tr->SetParent(parent->transform());
  parent->transform()->set_position(_parentPos);
  // Set last, so the offset from the new parent is exactly `_localPos`, whatever the attaching and
  // the parent's move did before.
  _tr->set_localPosition(_localPos);
}

template <class Copy>
void Utility<Copy>::SetRectTransformToParent(platform::gui::RectTransform* _rectTr, platform::Transform* _tr_parent) {
  if (_rectTr == nullptr) return;
  platform::Transform* t = _rectTr->transform();
  t->SetParent(_tr_parent);
  // Position, rotation and scale are reset after the attaching, so nothing of the old parent's
  // frame remains. The size is not touched.
  _rectTr->set_anchoredPosition({0, 0});
  t->set_localRotation(platform::Quaternion::identity());
  t->set_localScale(Vector3::one());
}

// Turns a slash path into the node path syntax, taking the first match on each level: "a/b"
// becomes "a>0>b>0".
template <class Copy>
XMLNode<Copy>* Utility<Copy>::SelectSingleNode(const Node* xn, std::string_view url) {
  if (xn == nullptr) return nullptr;
  std::string path;
  path.reserve(url.size() + 8);
  for (char c : url) {
    if (c == '/')
      path += ">0>";
    else
      path += c;
  }
  path += ">0";
  return xn->GetNode(path);
}

template <class Copy>
std::optional<std::string> Utility<Copy>::Attribute(const Node* node, std::string_view name) {
  if (node == nullptr) return std::nullopt;
  // Attributes are stored under their name with "@" in front.
  return node->GetValue("@" + std::string(name));
}

// The default replaces only an absent attribute; an empty one is returned as "".
template <class Copy>
std::string Utility<Copy>::Attribute(const Node* node, std::string_view name, std::string str_default) {
  std::optional<std::string> v = Attribute(node, name);
  return v ? std::move(*v) : std::move(str_default);
}

// Stricter than Attribute: an empty value counts as not there.
template <class Copy>
bool Utility<Copy>::HasAttribute(const Node* node, std::string_view name) {
  std::optional<std::string> v = Attribute(node, name);
  return v && !v->empty();
}

// ---------------------------------------------------------------- JSON

namespace {

bool IsInt32Node(const platform::JsonData& n) {
  // Tested first because unsigned numbers also count as integers, and a very large one read as
  // int64_t could turn negative.
  if (n.is_number_unsigned()) return n.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (!n.is_number_integer()) return false;
  const int64_t v = n.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

// The result points into `jData` and is valid only as long as that node lives unchanged. A JSON
// null and a parent that is not an object count as absent.
template <class Copy>
const platform::JsonData* Utility<Copy>::FixJsonData(const JsonData* jData, Key key, const JsonData* defaultValue) {
  if (jData == nullptr || !key || !jData->is_object()) return defaultValue;
  auto it = jData->find(*key);
  if (it == jData->end() || it->is_null()) return defaultValue;
  return &*it;
}

template <class Copy>
std::string Utility<Copy>::FixJsonDataToString(const JsonData* jData, Key key, std::string defaultValue) {
  const JsonData* n = FixJsonData(jData, key);
  if (n == nullptr) return defaultValue;
  return platform::ToTextForm(*n);
}

// The default is for absent keys only: "abc" with a default of 5 gives 0.
template <class Copy>
int32_t Utility<Copy>::FixJsonDataToInt(const JsonData* jData, Key key, int32_t defaultValue) {
  const JsonData* n = FixJsonData(jData, key);
  if (n == nullptr) return defaultValue;
  if (n->is_string()) return platform::ParseInt32(n->get_ref<const std::string&>()).value_or(0);
  if (IsInt32Node(*n)) return static_cast<int32_t>(n->get<int64_t>());
  // Other kinds, such as fractions, are tried through their text form and give 0 when that is no
  // whole number.
  return platform::ParseInt32(platform::ToTextForm(*n)).value_or(0);
}

// The string "1.5" gives 1.5, but the number 1.5 gives the default; 3000000000 is outside the
// 32-bit range and is converted.
template <class Copy>
float Utility<Copy>::FixJsonDataToFloat(const JsonData* jData, Key key, float defaultValue) {
  const JsonData* n = FixJsonData(jData, key);
  if (n == nullptr) return defaultValue;
  if (n->is_string()) return platform::ParseFloat(n->get_ref<const std::string&>()).value_or(0.0f);
  // Only an integer beyond the 32-bit range counts; smaller ones and
  // fractions are of another kind here.
  if (n->is_number_unsigned() && !IsInt32Node(*n)) return static_cast<float>(n->get<uint64_t>());
  if (n->is_number_integer() && !IsInt32Node(*n)) return static_cast<float>(n->get<int64_t>());
  return defaultValue;
}

// Takes numbers written with a fraction, such as 2.0. A plain 2 gives the default, while the
// string "2" is parsed.
template <class Copy>
double Utility<Copy>::FixJsonDataToDouble(const JsonData* jData, Key key, double defaultValue) {
  const JsonData* n = FixJsonData(jData, key);
  if (n == nullptr) return defaultValue;
  if (n->is_string()) return platform::ParseDouble(n->get_ref<const std::string&>()).value_or(0.0);
  if (n->is_number_float()) return n->get<double>();
  return defaultValue;
}

// A string outside the byte range gives 0, but a number is cut to its low 8 bits: 300 gives 44 and
// -1 gives 255.
template <class Copy>
uint8_t Utility<Copy>::FixJsonDataToByte(const JsonData* jData, Key key, uint8_t defaultValue) {
  const JsonData* n = FixJsonData(jData, key);
  if (n == nullptr) return defaultValue;
  if (n->is_string()) return platform::ParseByte(n->get_ref<const std::string&>()).value_or(uint8_t{0});
  if (IsInt32Node(*n)) return static_cast<uint8_t>(static_cast<uint32_t>(n->get<int64_t>()) & 0xFF);
  return defaultValue;
}

// No conversion: the string "true" and the number 1 both give the default.
template <class Copy>
bool Utility<Copy>::FixJsonDataToBool(const JsonData* jData, Key key, bool defaultValue) {
  const JsonData* n = FixJsonData(jData, key);
  if (n == nullptr || !n->is_boolean()) return defaultValue;
  return n->get<bool>();
}

template class Utility<FrameworkCopy>;
template class Utility<MapEditorCopy>;

}  // namespace framework_detail
