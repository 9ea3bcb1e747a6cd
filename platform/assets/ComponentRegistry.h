#pragma once
// Components by class name: the factory, the saved fields and, from those,
// the copy that instantiation makes and the JSON that templates hold.
//
// Registration is explicit, one call per class at start-up, on the main
// thread (nothing registers itself during static initialisation):
//
//   ComponentRegistry::Register<Click>("Click")
//       .Field("sound", &Click::sound)
//       .Field("cooldown", &Click::cooldown);
//
// Saved field types: std::string, bool, int32_t, float, double, enums
// (saved as integers), Vector2, Vector3, Quaternion, Color and std::vector of
// any of them. A Behaviour's enabled flag is saved without a field.
//
// References to other engine objects (Ref<T> members: objects and components
// of the same tree, assets) are registered with Reference(). A copy made by
// Instantiate points to the copy's own objects where the original pointed
// into its own tree, and to the same object elsewhere; a reference into the
// tree whose target was not copied (an unregistered component) reads null.
// References are not part of the template JSON.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/json/Json.h"

namespace platform {

// JSON form of one saved field type. Read returns false, leaving the value
// as it was, when the JSON value is not of the type's form.
template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<std::string> {
  static std::string Kind() { return "text"; }
  static JsonData Write(const std::string& v) { return v; }
  [[nodiscard]] static bool Read(const JsonData& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
};

template <>
struct FieldCodec<bool> {
  static std::string Kind() { return "bool"; }
  static JsonData Write(bool v) { return v; }
  [[nodiscard]] static bool Read(const JsonData& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  }
};

template <>
struct FieldCodec<int32_t> {
  static std::string Kind() { return "int"; }
  static JsonData Write(int32_t v) { return v; }
  [[nodiscard]] static bool Read(const JsonData& j, int32_t& v) {
    if (j.is_number_unsigned()) {
      if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      v = static_cast<int32_t>(j.get<uint64_t>());
      return true;
    }
    if (!j.is_number_integer()) return false;
    int64_t n = j.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    v = static_cast<int32_t>(n);
    return true;
  }
};

template <>
struct FieldCodec<double> {
  static std::string Kind() { return "number"; }
  static JsonData Write(double v) { return v; }
  [[nodiscard]] static bool Read(const JsonData& j, double& v) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    v = d;
    return true;
  }
};

template <>
struct FieldCodec<float> {
  static std::string Kind() { return "float"; }
  static JsonData Write(float v) { return static_cast<double>(v); }
  [[nodiscard]] static bool Read(const JsonData& j, float& v) {
    double d = 0;
    // Beyond the float range the conversion itself would be undefined.
    if (!FieldCodec<double>::Read(j, d) || std::fabs(d) > FLT_MAX) return false;
    v = static_cast<float>(d);
    return true;
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Kind() { return "int"; }
  static JsonData Write(E v) { return static_cast<int64_t>(v); }
  [[nodiscard]] static bool Read(const JsonData& j, E& v) {
    int32_t n = 0;
    if (!FieldCodec<int32_t>::Read(j, n)) return false;
    v = static_cast<E>(n);
    return true;
  }
};

namespace detail {
// A fixed-length array of floats: [x, y, ...].
template <size_t N>
[[nodiscard]] inline bool ReadFloats(const JsonData& j, float (&out)[N]) {
  if (!j.is_array() || j.size() != N) return false;
  float tmp[N];
  for (size_t i = 0; i < N; ++i)
    if (!FieldCodec<float>::Read(j[i], tmp[i])) return false;
  for (size_t i = 0; i < N; ++i) out[i] = tmp[i];
  return true;
}
inline JsonData WriteFloats(std::initializer_list<float> values) {
  JsonData a = JsonData::array();
  for (float f : values) a.push_back(static_cast<double>(f));
  return a;
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static std::string Kind() { return "Vector2"; }
  static JsonData Write(Vector2 v) { return detail::WriteFloats({v.x, v.y}); }
  [[nodiscard]] static bool Read(const JsonData& j, Vector2& v) {
    float f[2];
    if (!detail::ReadFloats(j, f)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vector3> {
  static std::string Kind() { return "Vector3"; }
  static JsonData Write(Vector3 v) { return detail::WriteFloats({v.x, v.y, v.z}); }
  [[nodiscard]] static bool Read(const JsonData& j, Vector3& v) {
    float f[3];
    if (!detail::ReadFloats(j, f)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
};

template <>
struct FieldCodec<Quaternion> {
  static std::string Kind() { return "Quaternion"; }
  static JsonData Write(Quaternion q) { return detail::WriteFloats({q.x, q.y, q.z, q.w}); }
  [[nodiscard]] static bool Read(const JsonData& j, Quaternion& q) {
    float f[4];
    if (!detail::ReadFloats(j, f)) return false;
    q = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <>
struct FieldCodec<Color> {
  static std::string Kind() { return "Color"; }
  static JsonData Write(Color c) { return detail::WriteFloats({c.r, c.g, c.b, c.a}); }
  [[nodiscard]] static bool Read(const JsonData& j, Color& c) {
    float f[4];
    if (!detail::ReadFloats(j, f)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string Kind() { return "list of " + FieldCodec<E>::Kind(); }
  static JsonData Write(const std::vector<E>& v) {
    JsonData a = JsonData::array();
    for (const E& e : v) a.push_back(FieldCodec<E>::Write(e));
    return a;
  }
  [[nodiscard]] static bool Read(const JsonData& j, std::vector<E>& v) {
    if (!j.is_array()) return false;
    std::vector<E> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<E>::Read(j[i], out[i])) return false;
    v = std::move(out);
    return true;
  }
};

// std::vector<bool> hands out proxies, not references.
template <>
struct FieldCodec<std::vector<bool>> {
  static std::string Kind() { return "list of bool"; }
  static JsonData Write(const std::vector<bool>& v) {
    JsonData a = JsonData::array();
    for (bool b : v) a.push_back(b);
    return a;
  }
  [[nodiscard]] static bool Read(const JsonData& j, std::vector<bool>& v) {
    if (!j.is_array()) return false;
    std::vector<bool> out;
    for (const JsonData& e : j) {
      if (!e.is_boolean()) return false;
      out.push_back(e.get<bool>());
    }
    v = std::move(out);
    return true;
  }
};

struct SavedField {
  std::string name;
  std::string kind;  // "int", "list of text", ... for messages
  std::function<JsonData(const Component&)> write;
  std::function<bool(Component&, const JsonData&)> read;
  std::function<void(const Component&, Component&)> copy;
};

// Maps an object of the tree being copied to its copy; objects outside the
// tree map to themselves.
using ReferenceMap = std::function<Object*(const Object*)>;

struct SavedReference {
  std::string name;
  std::function<const Object*(const Component&)> get;
  std::function<void(const Component& from, Component& to, const ReferenceMap& map)> copy;
};

// One registered component class.
class ComponentClass {
 public:
  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const std::vector<SavedField>& fields() const { return fields_; }
  // In registration order.
  const std::vector<SavedReference>& references() const { return references_; }
  const SavedField* FindField(std::string_view name) const;

  // Adds a new component of this class (Awake runs at once on an active
  // object, as with AddComponent<T>).
  Component* AddTo(GameObject& go) const { return factory_(go); }
  // True when `c` is of this class or derives from it.
  bool Matches(const Component& c) const { return matches_(c); }

  // Saved fields (and the enabled flag) from one component to another of
  // this class; false when either is not of it.
  bool CopyFields(const Component& from, Component& to) const;
  // The references from one component to another of this class, mapped.
  void CopyReferences(const Component& from, Component& to, const ReferenceMap& map) const;
  // {"field": value, ...} in registration order.
  JsonData WriteFields(const Component& c) const;
  // Sets the saved fields named in `fields` (a JSON object). A member naming
  // no saved field, or a value not of the field's form, is logged with
  // `context` and skipped; the other members still apply.
  void ReadFields(Component& c, const JsonData& fields, std::string_view context) const;

 private:
  friend class ComponentRegistry;
  template <class T>
  friend class ComponentClassBuilder;
  ComponentClass(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  void AddField(SavedField field);
  void AddReference(SavedReference reference);

  std::string name_;
  // Run-time state that instantiation copies after the fields and that no
  // template holds (clips added by code, for one).
  std::vector<std::function<void(const Component&, Component&)>> stateCopies_;
  std::type_index type_;
  std::function<Component*(GameObject&)> factory_;
  std::function<bool(const Component&)> matches_;
  std::vector<SavedField> fields_;
  std::vector<SavedReference> references_;
};

template <class T>
class ComponentClassBuilder {
 public:
  explicit ComponentClassBuilder(ComponentClass* cls) : cls_(cls) {}

  // A saved field; a second field of the same name replaces the first.
  template <class M, class C>
  ComponentClassBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class or a base of it");
    using Codec = FieldCodec<std::remove_cv_t<M>>;
    SavedField f;
    f.name = std::move(name);
    f.kind = Codec::Kind();
    f.write = [member](const Component& c) { return Codec::Write(static_cast<const T&>(c).*member); };
    f.read = [member](Component& c, const JsonData& j) { return Codec::Read(j, static_cast<T&>(c).*member); };
    f.copy = [member](const Component& from, Component& to) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    cls_->AddField(std::move(f));
    return *this;
  }

  // A reference to another engine object; a second one of the same name
  // replaces the first.
  template <class X, class C>
  ComponentClassBuilder& Reference(std::string name, Ref<X> C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class or a base of it");
    static_assert(std::is_base_of_v<Object, X>, "references point to engine objects");
    SavedReference r;
    r.name = std::move(name);
    r.get = [member](const Component& c) -> const Object* { return (static_cast<const T&>(c).*member).get(); };
    r.copy = [member](const Component& from, Component& to, const ReferenceMap& map) {
      Object* target = map((static_cast<const T&>(from).*member).get());
      static_cast<T&>(to).*member = Ref<X>(dynamic_cast<X*>(target));
    };
    cls_->AddReference(std::move(r));
    return *this;
  }

  // Run-time state that a copy made by Instantiate takes over after the
  // saved fields, and that templates never hold. Called in registration order.
  ComponentClassBuilder& CopyState(std::function<void(const T& from, T& to)> copy) {
    cls_->stateCopies_.push_back([copy = std::move(copy)](const Component& from, Component& to) {
      copy(static_cast<const T&>(from), static_cast<T&>(to));
    });
    return *this;
  }

 private:
  ComponentClass* cls_;
};

class ComponentRegistry {
 public:
  // Registers T under `className`. Registering a name again starts its entry
  // afresh (earlier pointers to it stay valid); giving a name another class
  // logs a warning and moves the name.
  template <class T>
  static ComponentClassBuilder<T> Register(std::string className) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>,
                  "registered classes are components other than Transform");
    static_assert(std::is_default_constructible_v<T>, "the factory makes components with their defaults");
    ComponentClass* cls = Entry(std::move(className), std::type_index(typeid(T)));
    cls->factory_ = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    cls->matches_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return ComponentClassBuilder<T>(cls);
  }

  static const ComponentClass* Find(std::string_view className);
  // The class registered for exactly the dynamic type of `c` (a subclass
  // that was not registered itself has none: copying it as its base would
  // lose what it adds).
  static const ComponentClass* ClassOf(const Component& c);

 private:
  static ComponentClass* Entry(std::string name, std::type_index type);
};

// The first component of `go` whose class is `className`: a registered class
// (or a subclass of it), otherwise a component whose C++ class has that name
// ("Transform"). nullptr when there is none.
Component* GetComponent(const GameObject* go, std::string_view className);
std::vector<Component*> GetComponents(const GameObject* go, std::string_view className);
// Adds a component of a registered class; nullptr with an error log when the
// class is not registered.
Component* AddComponent(GameObject* go, std::string_view className);

}  // namespace platform
