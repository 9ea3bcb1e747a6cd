#pragma once
// One list of field descriptors per record class: the key, the kind, the
// value a new record holds and the value a reader takes when the key is
// missing. The reader, the writer, the copy and the comparison of every
// record walk the same list, so a field cannot be read but not written,
// copied but not compared, or take another key in one of them.
//
//   struct DialogFields {
//     int32_t sjType{}; std::string pilotLH;
//     static std::span<const Field<DialogFields>> List();
//   };
//   constexpr Field<DialogFields> kDialog[] = {Int("sjType", &DialogFields::sjType, 1, 1),
//                                              Text("pilotLH", &DialogFields::pilotLH)};
//
// Texts start empty and read as empty when missing; curves start and read
// as none. Values are read with the studio framework's tolerant readers: an
// integer key holding 1.5 or "2" reads 0, a boolean only JSON true is true,
// a text key holding 5 reads "5".

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "framework/Tools.h"
#include "platform/json/Json.h"

namespace Vexor::BattleAniEditor {

class BAEvent_AniCure;
using CurvePtr = std::shared_ptr<BAEvent_AniCure>;

// The curve operations the lists need; defined with the curve records.
namespace curve_fields {
CurvePtr Read(const platform::JsonData* node);
CurvePtr Copy(const CurvePtr& curve);
bool Same(const CurvePtr& a, const CurvePtr& b);
platform::JsonData Write(const CurvePtr& curve);
}  // namespace curve_fields

template <class R, class T>
struct ValueMember {
  T R::*member;
  T constructed;
  T read;
};
template <class R>
struct TextMember {
  std::string R::*member;
};
template <class R>
struct CurveMember {
  CurvePtr R::*member;
};

template <class R>
struct Field {
  std::string_view name;
  std::variant<ValueMember<R, bool>, ValueMember<R, int32_t>, ValueMember<R, float>, TextMember<R>, CurveMember<R>>
      member;
};

template <class R>
constexpr Field<R> Bool(std::string_view name, bool R::*m, bool constructed = false, bool read = false) {
  return {name, ValueMember<R, bool>{m, constructed, read}};
}
template <class R>
constexpr Field<R> Int(std::string_view name, int32_t R::*m, int32_t constructed, int32_t read) {
  return {name, ValueMember<R, int32_t>{m, constructed, read}};
}
template <class R>
constexpr Field<R> Float(std::string_view name, float R::*m, float constructed, float read) {
  return {name, ValueMember<R, float>{m, constructed, read}};
}
template <class R>
constexpr Field<R> Text(std::string_view name, std::string R::*m) {
  return {name, TextMember<R>{m}};
}
template <class R>
constexpr Field<R> Curve(std::string_view name, CurvePtr R::*m) {
  return {name, CurveMember<R>{m}};
}

// The fields of a record without fields of its own.
struct NoFields {
  static std::span<const Field<NoFields>> List() { return {}; }
};

namespace fields {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

template <class R>
void SetConstructed(R& r, std::span<const Field<R>> list) {
  for (const Field<R>& f : list) {
    std::visit(Overload{[&](const auto& v) { r.*v.member = v.constructed; },
                        [&](const TextMember<R>& t) { (r.*t.member).clear(); },
                        [&](const CurveMember<R>& c) { (r.*c.member).reset(); }},
               f.member);
  }
}

template <class R>
void Read(R& r, const platform::JsonData* jData, std::span<const Field<R>> list) {
  for (const Field<R>& f : list) {
    const Tools::Key key = f.name;
    std::visit(
        Overload{[&](const ValueMember<R, bool>& v) { r.*v.member = Tools::FixJsonDataToBool(jData, key, v.read); },
                 [&](const ValueMember<R, int32_t>& v) { r.*v.member = Tools::FixJsonDataToInt(jData, key, v.read); },
                 [&](const ValueMember<R, float>& v) { r.*v.member = Tools::FixJsonDataToFloat(jData, key, v.read); },
                 [&](const TextMember<R>& t) { r.*t.member = Tools::FixJsonDataToString(jData, key, ""); },
                 [&](const CurveMember<R>& c) { r.*c.member = curve_fields::Read(Tools::FixJsonData(jData, key)); }},
        f.member);
  }
}

// Adds the fields to a JSON object, in list order.
template <class R>
void Write(const R& r, platform::JsonData& out, std::span<const Field<R>> list) {
  for (const Field<R>& f : list) {
    std::visit(Overload{[&](const auto& v) { out[std::string(f.name)] = r.*v.member; },
                        [&](const CurveMember<R>& c) { out[std::string(f.name)] = curve_fields::Write(r.*c.member); }},
               f.member);
  }
}

// Curves are copied deeply; a missing one stays missing.
template <class R>
void Copy(R& to, const R& from, std::span<const Field<R>> list) {
  for (const Field<R>& f : list) {
    std::visit(Overload{[&](const auto& v) { to.*v.member = from.*v.member; },
                        [&](const CurveMember<R>& c) { to.*c.member = curve_fields::Copy(from.*c.member); }},
               f.member);
  }
}

// Numbers and booleans exactly, texts by content, curves as curves compare.
template <class R>
bool Equal(const R& a, const R& b, std::span<const Field<R>> list) {
  for (const Field<R>& f : list) {
    const bool same =
        std::visit(Overload{[&](const auto& v) { return a.*v.member == b.*v.member; },
                            [&](const CurveMember<R>& c) { return curve_fields::Same(a.*c.member, b.*c.member); }},
                   f.member);
    if (!same) return false;
  }
  return true;
}

}  // namespace fields
}  // namespace Vexor::BattleAniEditor
