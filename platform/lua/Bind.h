#pragma once
// Declarative class bindings for Lua.
//
//   lua::Class<LoaderItem>(state, "com.engine.massload.LoaderItem")
//       .Constructor<>()
//       .Field("path", &LoaderItem::path)
//       .ReadOnly("state", &LoaderItem::state)
//       .Method("GetFile", &LoaderItem::GetFile)
//       .Static("build", &LoaderItem::build, lua::Defaults(LoadCompleteDelegate{}, ...));
//   lua::Enum<UnLoadType>(state, "com.engine.massload.UnLoadType",
//                         {{"No", UnLoadType::No}, {"Real", UnLoadType::Real}});
//   lua::StaticClass(state, "GameConsts").StaticProperty("osDir", &GetOsDir);
//
// A module binds its classes in a function of its Foo_lua.cpp and hands it
// to Registry::AddOnce from its explicit registration call; every LuaState
// created afterwards runs it. How Lua sees the result: README.md.

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/lua/BindTypes.h"
#include "platform/lua/Convert.h"
#include "platform/lua/LuaState.h"

namespace platform::lua {

// Values for trailing parameters that Lua may leave out.
template <class... D>
struct Defaults {
  std::tuple<D...> values;
  explicit Defaults(D... d) : values(std::move(d)...) {}
};
template <class... D>
Defaults(D...) -> Defaults<D...>;

// Picks one of several C++ overloads: lua::Select<int(int) const>(&T::F).
template <class Sig, class C>
constexpr auto Select(Sig C::*p) {
  return p;
}
template <class Sig>
constexpr Sig* Select(Sig* p) {
  return p;
}

// Bindings that later code adds; each LuaState runs them at creation, after
// the built-in ones, in the order they were added. A module's registration
// call uses AddOnce, so that calling it again binds nothing twice; a global
// reset (platform::GlobalState::Reset) forgets every binder, and the next
// registration call adds the module's binder again.
class Registry {
 public:
  using Binder = std::function<void(LuaState&)>;
  using BindFunction = void (*)(LuaState&);
  static int Add(Binder binder);
  static void Remove(int id);
  // How a module registers its bindings: its registration function may run
  // any number of times, each binder is added once (in the order of first
  // registration), and a binder taken back with Remove, or forgotten by a
  // global reset, may be added again.
  static void AddOnce(std::initializer_list<BindFunction> binders);
  // Built-ins, then every binder, once per state. LuaState's constructor
  // calls it, unless the state was made with LuaState::Bindings::ByOwner.
  static void Apply(LuaState& state);
};

namespace detail {

template <class... T>
struct TypeList {};

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R(A...)> {
  using Ret = R;
  using Params = TypeList<A...>;
};
template <class R, class... A>
struct Signature<R(A...) noexcept> : Signature<R(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...)> : Signature<R(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> : Signature<R(C&, A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R(C&, A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R(const C&, A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R(const C&, A...)> {};

template <class M>
struct CallOperator;
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const> : Signature<R(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : Signature<R(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...)> : Signature<R(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : Signature<R(A...)> {};

template <class F>
  requires requires { &F::operator(); }
struct Signature<F> : CallOperator<decltype(&F::operator())> {};

// The self parameter's class: T from T&, const T&, T*, const T*.
template <class S>
using SelfClass = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<S>>>;

template <class S>
constexpr bool kSelfShape = std::is_lvalue_reference_v<S> || std::is_pointer_v<S>;

// One converted argument, kept alive for the call.
template <class P>
class Slot {
 public:
  using D = Decay<P>;
  using R = decltype(Convert<D>::Check(std::declval<lua_State*>(), 0));
  static constexpr bool kRef = std::is_lvalue_reference_v<R>;
  using Stored = std::conditional_t<kRef, std::remove_reference_t<R>*, D>;

  // Tagged: with a plain Slot(Stored), copying a Slot<std::any> would ask
  // std::any whether it can hold a Slot, which needs Slot complete.
  struct FromValue {};
  Slot(FromValue, Stored v) : v_(std::move(v)) {}

  static Slot FromLua(lua_State* L, int i) {
    if constexpr (kRef)
      return Slot(FromValue{}, &Convert<D>::Check(L, i));
    else
      return Slot(FromValue{}, Convert<D>::Check(L, i));
  }

  decltype(auto) get() {
    if constexpr (kRef) {
      if constexpr (std::is_lvalue_reference_v<P> || std::is_pointer_v<P>)
        return static_cast<P>(*v_);
      else
        return D(*v_);  // by value: a copy, never a move out of the Lua object
    } else if constexpr (std::is_lvalue_reference_v<P>) {
      return static_cast<P>(v_);
    } else {
      return std::move(v_);
    }
  }

 private:
  Stored v_;
};

std::string BadArgument(const Callable& c, int number, const std::string& message);

template <class S>
decltype(auto) SelfArg(lua_State* L, int idx, const ClassInfo* target, const std::string& member) {
  using U = SelfClass<S>;
  U* p = CastBox<U>(ToBox(L, idx), target);
  if (p == nullptr) throw ScriptError(member + ": self is not a " + NameOf(L, typeid(U)));
  if constexpr (std::is_pointer_v<S>)
    return static_cast<S>(p);
  else
    return static_cast<S>(*p);
}

template <bool Method, class Fn, class DefTuple, class R, class... P>
class FnOverload final : public Overload {
  static constexpr int M = Method ? 1 : 0;
  static constexpr int kLua = static_cast<int>(sizeof...(P)) - M;
  static constexpr int kDefs = static_cast<int>(std::tuple_size_v<DefTuple>);
  static constexpr int kFirstDefault = kLua - kDefs;
  static_assert(kDefs <= kLua, "more defaults than parameters");
  using Params = std::tuple<P...>;
  template <size_t I>
  using LuaParam = std::tuple_element_t<I + M, Params>;

 public:
  FnOverload(lua_State* L, Fn fn, DefTuple defs, const ClassInfo* selfTarget)
      : fn_(std::move(fn)), defs_(std::move(defs)), selfTarget_(selfTarget) {
    minArgs = kFirstDefault;
    maxArgs = kLua;
    params = ParamList(L, std::make_index_sequence<kLua>{});
    CheckDefaults(std::make_index_sequence<kDefs>{});
  }

  int Score(lua_State* L, int first, int n) const override {
    return ScoreImpl(L, first, n, std::make_index_sequence<kLua>{});
  }
  int Call(lua_State* L, int first, int n, const Callable& c) const override {
    return CallImpl(L, first, n, c, std::make_index_sequence<kLua>{});
  }

 private:
  template <size_t... I>
  static std::string ParamList([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    std::string s = "(";
    ((s += (I ? ", " : "") + Convert<Decay<LuaParam<I>>>::Name(L)), ...);
    return s + ")";
  }

  template <size_t... K>
  static constexpr void CheckDefaults(std::index_sequence<K...>) {
    static_assert(
        (std::is_convertible_v<std::tuple_element_t<K, DefTuple>, typename Slot<LuaParam<K + kFirstDefault>>::Stored> &&
         ...),
        "a default does not convert to its parameter (by-reference parameters of bound classes take none)");
  }

  template <size_t... I>
  int ScoreImpl([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int n,
                std::index_sequence<I...>) const {
    int total = 1;
    bool ok = true;
    (
        [&] {
          if (!ok || static_cast<int>(I) >= n) return;
          int s = Convert<Decay<LuaParam<I>>>::Match(L, first + static_cast<int>(I));
          if (s == 0)
            ok = false;
          else
            total += s;
        }(),
        ...);
    return ok ? total : 0;
  }

  template <size_t I>
  Slot<LuaParam<I>> MakeSlot(lua_State* L, int first, int n, const Callable& c) const {
    using S = Slot<LuaParam<I>>;
    if constexpr (static_cast<int>(I) >= kFirstDefault) {
      if (static_cast<int>(I) >= n)
        return S(typename S::FromValue{}, static_cast<typename S::Stored>(std::get<I - kFirstDefault>(defs_)));
    }
    try {
      return S::FromLua(L, first + static_cast<int>(I));
    } catch (const ConversionError& e) {
      throw ScriptError(BadArgument(c, static_cast<int>(I) + 1, e.what()));
    }
  }

  template <size_t... I>
  int CallImpl(lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int n, [[maybe_unused]] const Callable& c,
               std::index_sequence<I...>) const {
    // Braces: arguments convert left to right, so the first bad one is reported.
    std::tuple<Slot<LuaParam<I>>...> slots{MakeSlot<I>(L, first, n, c)...};
    if constexpr (Method) {
      decltype(auto) self = SelfArg<std::tuple_element_t<0, Params>>(L, 1, selfTarget_, c.name);
      return Finish(L, [&]() -> decltype(auto) { return std::invoke(fn_, self, std::get<I>(slots).get()...); });
    } else {
      return Finish(L, [&]() -> decltype(auto) { return std::invoke(fn_, std::get<I>(slots).get()...); });
    }
  }

  template <class F>
  static int Finish(lua_State* L, F&& f) {
    if constexpr (std::is_void_v<R>) {
      f();
      return 0;
    } else {
      decltype(auto) r = f();
      Convert<Decay<R>>::Push(L, r);
      return 1;
    }
  }

  Fn fn_;
  DefTuple defs_;
  const ClassInfo* selfTarget_;
};

template <bool Method, class Fn, class DefTuple, class R, class... P>
std::unique_ptr<Overload> MakeOverloadFrom(lua_State* L, Fn fn, DefTuple defs, const ClassInfo* selfTarget,
                                           TypeList<P...>) {
  return std::make_unique<FnOverload<Method, Fn, DefTuple, R, P...>>(L, std::move(fn), std::move(defs), selfTarget);
}

template <bool Method, class Fn, class... D>
std::unique_ptr<Overload> MakeOverload(lua_State* L, Fn fn, Defaults<D...> defs, const ClassInfo* selfTarget) {
  using Sig = Signature<Fn>;
  return MakeOverloadFrom<Method, Fn, std::tuple<D...>, typename Sig::Ret>(L, std::move(fn), std::move(defs.values),
                                                                           selfTarget, typename Sig::Params{});
}

template <class L>
struct FirstOf;
template <class A0, class... A>
struct FirstOf<TypeList<A0, A...>> {
  using type = A0;
};

template <class L>
struct CountOf;
template <class... A>
struct CountOf<TypeList<A...>> {
  static constexpr size_t value = sizeof...(A);
};

template <class Fn>
using FirstParam = typename FirstOf<typename Signature<Fn>::Params>::type;
template <class Fn>
constexpr size_t kParamCount = CountOf<typename Signature<Fn>::Params>::value;

// ---- non-template parts (Bind.cpp)

enum class Place { Method, Static, Meta };
ClassInfo& DeclareClass(lua_State* L, std::string_view fullName, std::type_index type, Kind kind, bool* created);
Callable& ClassCallable(lua_State* L, ClassInfo& ci, Place where, std::string_view name);
Callable& FreeCallable(lua_State* L, std::string_view dottedName);
void AddAccessor(lua_State* L, ClassInfo& ci, bool isStatic, std::string_view name, std::unique_ptr<Accessor> a);
void AddBase(ClassInfo& ci, const ClassInfo& base, void* (*up)(void*));
void RegisterEnum(lua_State* L, std::string_view fullName, std::type_index type,
                  const std::vector<std::pair<std::string, double>>& values);
void PushOwnedCallable(lua_State* L, std::unique_ptr<Callable> c);
[[noreturn]] void ThrowBadValue(const Accessor& a, const char* message);

template <class R, class... A>
void PushCppFunction(lua_State* L, std::function<R(A...)> f) {
  auto c = std::make_unique<Callable>();
  c->name = "delegate";
  c->overloads.push_back(MakeOverload<false>(L, std::move(f), Defaults<>(), nullptr));
  PushOwnedCallable(L, std::move(c));
}

// Getter and setter bodies shared by fields and properties.
template <class T, class G>
auto MakeGetter(G g, const ClassInfo* target, std::string name) {
  using S = FirstParam<G>;
  static_assert(kParamCount<G> == 1 && kSelfShape<S>, "a getter takes only self (T&, const T&, T*)");
  return [g = std::move(g), target, name = std::move(name)](lua_State* L, int self) {
    decltype(auto) obj = SelfArg<S>(L, self, target, name);
    using R = typename Signature<G>::Ret;
    decltype(auto) v = std::invoke(g, obj);
    Convert<Decay<R>>::Push(L, v);
  };
}

template <class G>
struct ParamsOf;
template <class... A>
struct ParamsOf<TypeList<A...>> {
  using tuple = std::tuple<A...>;
};

}  // namespace detail

// Static members shared by Class<T> and StaticClass.
template <class Self>
class StaticMembers {
 public:
  // A static function: Class.name(...). Repeating a name adds an overload.
  template <class F>
  Self& Static(std::string_view name, F f) {
    return Static(name, std::move(f), Defaults<>());
  }
  template <class F, class... D>
  Self& Static(std::string_view name, F f, Defaults<D...> defs) {
    auto& c = detail::ClassCallable(L_, *info_, detail::Place::Static, name);
    c.overloads.push_back(detail::MakeOverload<false>(L_, std::move(f), std::move(defs), nullptr));
    return self();
  }

  // A static variable, read and written through Class.name.
  template <class V>
    requires(!std::is_function_v<V>)
  Self& StaticField(std::string_view name, V* var) {
    auto a = NewAccessor(name);
    a->get = [var](lua_State* L, int) { Convert<Decay<V>>::Push(L, *var); };
    if constexpr (!std::is_const_v<V>) {
      a->set = [var, acc = a.get()](lua_State* L, int, int value) {
        try {
          *var = Convert<Decay<V>>::Check(L, value);
        } catch (const detail::ConversionError& e) {
          detail::ThrowBadValue(*acc, e.what());
        }
      };
    }
    detail::AddAccessor(L_, *info_, true, name, std::move(a));
    return self();
  }
  // A static property from a getter () -> V and a setter (V) -> void.
  template <class G, class S>
  Self& StaticField(std::string_view name, G getter, S setter) {
    return StaticProperty(name, std::move(getter), std::move(setter));
  }
  template <class V>
    requires(!std::is_function_v<V>)
  Self& StaticReadOnly(std::string_view name, V* var) {
    return StaticReadOnly(name, [var]() -> const V& { return *var; });
  }
  template <class G>
    requires(!std::is_pointer_v<G> || std::is_function_v<std::remove_pointer_t<G>>)
  Self& StaticReadOnly(std::string_view name, G getter) {
    auto a = NewAccessor(name);
    a->get = StaticGetter(std::move(getter));
    detail::AddAccessor(L_, *info_, true, name, std::move(a));
    return self();
  }
  template <class G>
  Self& StaticProperty(std::string_view name, G getter) {
    return StaticReadOnly(name, std::move(getter));
  }
  template <class G, class S>
  Self& StaticProperty(std::string_view name, G getter, S setter) {
    auto a = NewAccessor(name);
    a->get = StaticGetter(std::move(getter));
    using V = Decay<std::tuple_element_t<0, typename detail::ParamsOf<typename detail::Signature<S>::Params>::tuple>>;
    a->set = [setter = std::move(setter), acc = a.get()](lua_State* L, int, int value) {
      std::optional<V> v;
      try {
        v.emplace(Convert<V>::Check(L, value));
      } catch (const detail::ConversionError& e) {
        detail::ThrowBadValue(*acc, e.what());
      }
      std::invoke(setter, std::move(*v));
    };
    detail::AddAccessor(L_, *info_, true, name, std::move(a));
    return self();
  }

  const detail::ClassInfo& info() const { return *info_; }

 protected:
  StaticMembers(LuaState& state) : L_(state.L()) {}
  Self& self() { return static_cast<Self&>(*this); }

  std::unique_ptr<detail::Accessor> NewAccessor(std::string_view name) {
    auto a = std::make_unique<detail::Accessor>();
    a->name = info_->name + "." + std::string(name);
    return a;
  }
  template <class G>
  static auto StaticGetter(G getter) {
    static_assert(detail::kParamCount<G> == 0, "a static getter takes no parameters");
    return [getter = std::move(getter)](lua_State* L, int) {
      using R = typename detail::Signature<G>::Ret;
      decltype(auto) v = std::invoke(getter);
      Convert<Decay<R>>::Push(L, v);
    };
  }

  lua_State* L_;
  detail::ClassInfo* info_ = nullptr;
};

// A class table with static members only (Util, GameConsts). `type` is the
// C++ class it stands for, as FindBoundClass reports it.
class StaticClass : public StaticMembers<StaticClass> {
 public:
  StaticClass(LuaState& state, std::string_view fullName, std::type_index type = typeid(void)) : StaticMembers(state) {
    info_ = &detail::DeclareClass(L_, fullName, type, detail::Kind::Static, nullptr);
  }
};

// A class bound in a state, as scripts name it: every Class<T> and
// StaticClass declares itself, so lookups by name (LuaHelper.GetType) need
// no list of their own.
struct BoundClass {
  std::string fullName;
  std::type_index type;  // typeid(void) for a static class declared without one
};
std::optional<BoundClass> FindBoundClass(LuaState& state, std::string_view fullName);
// Every bound class's full name, sorted.
std::vector<std::string> BoundClassNames(LuaState& state);

// A bound class. Its kind follows from T: engine objects (derived from
// platform::Object) cross as weak handles, value types (Convert<T> derives
// from ValueConvert<T>) as copies, everything else as shared records.
template <class T>
class Class : public StaticMembers<Class<T>> {
  using Base_ = StaticMembers<Class<T>>;
  using Base_::info_;
  using Base_::L_;

 public:
  static constexpr detail::Kind kKind = detail::kEngine<T> ? detail::Kind::Engine
                                        : kIsValueType<T>  ? detail::Kind::Value
                                                           : detail::Kind::Shared;

  Class(LuaState& state, std::string_view fullName) : Base_(state) {
    bool created = false;
    info_ = &detail::DeclareClass(L_, fullName, typeid(T), kKind, &created);
    if (created) Declared();
  }

  // Registers a C++ base class, bound earlier, whose members T inherits.
  template <class B>
  Class& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base class of T");
    const detail::ClassInfo* b = detail::ClassOf<B>(L_);
    if (b == nullptr) throw std::logic_error("bind " + ShortTypeName(typeid(B)) + " before " + info_->fullName);
    detail::AddBase(*info_, *b, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
    return *this;
  }

  // Class.New(...): a shared record (make_shared) or a value.
  template <class... A>
  Class& Constructor() {
    return Constructor<A...>(Defaults<>());
  }
  template <class... A, class... D>
  Class& Constructor(Defaults<D...> defs) {
    static_assert(kKind != detail::Kind::Engine,
                  "engine objects come from their factories: bind one with Static(\"New\", ...)");
    if constexpr (kKind == detail::Kind::Value) {
      return this->Static(
          "New", [](A... a) -> T { return Make(std::forward<A>(a)...); }, std::move(defs));
    } else {
      return this->Static(
          "New", [](A... a) -> std::shared_ptr<T> { return std::make_shared<T>(std::forward<A>(a)...); },
          std::move(defs));
    }
  }

  // obj.name, read and written.
  template <class V, class C>
  Class& Field(std::string_view name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "Field: the member belongs to another class");
    const detail::ClassInfo* target = Target<C>();
    auto a = this->NewAccessor(name);
    a->get = detail::MakeGetter<T>([member](const C& c) -> const V& { return c.*member; }, target, a->name);
    if constexpr (!std::is_const_v<V>) {
      a->set = [member, target, acc = a.get()](lua_State* L, int self, int value) {
        C& c = detail::SelfArg<C&>(L, self, target, acc->name);
        try {
          c.*member = Convert<Decay<V>>::Check(L, value);
        } catch (const detail::ConversionError& e) {
          detail::ThrowBadValue(*acc, e.what());
        }
      };
    }
    detail::AddAccessor(L_, *info_, false, name, std::move(a));
    return *this;
  }

  // obj.name, read only: a data member or a getter.
  template <class V, class C>
    requires(!std::is_function_v<V>)
  Class& ReadOnly(std::string_view name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "ReadOnly: the member belongs to another class");
    return Property(name, [member](const C& c) -> const V& { return c.*member; });
  }
  template <class G>
    requires(!std::is_member_object_pointer_v<G>)
  Class& ReadOnly(std::string_view name, G getter) { return Property(name, std::move(getter)); }

  // obj.name through a getter (self) -> V and optionally a setter (self, V).
  // Member functions work as both.
  template <class G>
  Class& Property(std::string_view name, G getter) {
    auto a = this->NewAccessor(name);
    a->get = detail::MakeGetter<T>(std::move(getter), Target<detail::SelfClass<detail::FirstParam<G>>>(), a->name);
    detail::AddAccessor(L_, *info_, false, name, std::move(a));
    return *this;
  }
  template <class G, class S>
  Class& Property(std::string_view name, G getter, S setter) {
    using Params = typename detail::ParamsOf<typename detail::Signature<S>::Params>::tuple;
    static_assert(std::tuple_size_v<Params> == 2, "a setter takes self and the value");
    using SS = std::tuple_element_t<0, Params>;
    using V = Decay<std::tuple_element_t<1, Params>>;
    static_assert(detail::kSelfShape<SS>, "a setter's first parameter is self (T&, T*)");
    auto a = this->NewAccessor(name);
    a->get = detail::MakeGetter<T>(std::move(getter), Target<detail::SelfClass<detail::FirstParam<G>>>(), a->name);
    const detail::ClassInfo* target = Target<detail::SelfClass<SS>>();
    a->set = [setter = std::move(setter), target, acc = a.get()](lua_State* L, int self, int value) {
      decltype(auto) obj = detail::SelfArg<SS>(L, self, target, acc->name);
      std::optional<V> v;
      try {
        v.emplace(Convert<V>::Check(L, value));
      } catch (const detail::ConversionError& e) {
        detail::ThrowBadValue(*acc, e.what());
      }
      std::invoke(setter, obj, std::move(*v));
    };
    detail::AddAccessor(L_, *info_, false, name, std::move(a));
    return *this;
  }

  // obj:name(...): a member function, or a callable whose first parameter is
  // self. Repeating a name adds an overload.
  template <class F>
  Class& Method(std::string_view name, F f) {
    return Method(name, std::move(f), Defaults<>());
  }
  template <class F, class... D>
  Class& Method(std::string_view name, F f, Defaults<D...> defs) {
    using S = detail::FirstParam<F>;
    static_assert(detail::kSelfShape<S> && std::is_base_of_v<detail::SelfClass<S>, T>,
                  "a method's first parameter is self (T&, const T&, T*, or a base of T)");
    auto& c = detail::ClassCallable(L_, *info_, detail::Place::Method, name);
    c.overloads.push_back(
        detail::MakeOverload<true>(L_, std::move(f), std::move(defs), Target<detail::SelfClass<S>>()));
    return *this;
  }

  // A metamethod ("__add", "__eq", "__lt", "__tostring", ...), called with the
  // operands as they come.
  template <class F>
  Class& Meta(std::string_view event, F f) {
    auto& c = detail::ClassCallable(L_, *info_, detail::Place::Meta, event);
    c.overloads.push_back(detail::MakeOverload<false>(L_, std::move(f), Defaults<>(), nullptr));
    return *this;
  }
  // tostring(obj).
  template <class F>
  Class& ToString(F f) {
    return Meta("__tostring", std::move(f));
  }

 private:
  template <class... A>
  static T Make(A&&... a) {
    if constexpr (std::is_constructible_v<T, A...>)
      return T(std::forward<A>(a)...);
    else
      return T{std::forward<A>(a)...};
  }

  // The class a self pointer must be cast to; engine classes need none.
  template <class C>
  const detail::ClassInfo* Target() {
    if constexpr (detail::kEngine<C>) {
      return nullptr;
    } else {
      const detail::ClassInfo* c = detail::ClassOf<C>(L_);
      if (c == nullptr)
        throw std::logic_error(info_->fullName + ": bind the base " + ShortTypeName(typeid(C)) + " first");
      return c;
    }
  }

  void Declared() {
    auto& pushers = detail::Runtime::Of(L_).anyPushers;
    if constexpr (kKind == detail::Kind::Engine) {
      pushers[typeid(T*)] = [](lua_State* L, const std::any& v) { Convert<T*>::Push(L, std::any_cast<T*>(v)); };
      pushers[typeid(const T*)] = [](lua_State* L, const std::any& v) {
        Convert<const T*>::Push(L, std::any_cast<const T*>(v));
      };
      pushers[typeid(Ref<T>)] = [](lua_State* L, const std::any& v) {
        Convert<Ref<T>>::Push(L, std::any_cast<const Ref<T>&>(v));
      };
    } else if constexpr (kKind == detail::Kind::Value) {
      pushers[typeid(T)] = [](lua_State* L, const std::any& v) { Convert<T>::Push(L, std::any_cast<const T&>(v)); };
      if constexpr (std::equality_comparable<T>) Meta("__eq", [](const T& a, const T& b) { return a == b; });
    }
    if constexpr (kKind != detail::Kind::Value) {
      pushers[typeid(std::shared_ptr<T>)] = [](lua_State* L, const std::any& v) {
        Convert<std::shared_ptr<T>>::Push(L, std::any_cast<const std::shared_ptr<T>&>(v));
      };
      pushers[typeid(std::weak_ptr<T>)] = [](lua_State* L, const std::any& v) {
        Convert<std::weak_ptr<T>>::Push(L, std::any_cast<const std::weak_ptr<T>&>(v));
      };
    }
  }
};

// An enumeration: a table of its named values (plain numbers, so pairs()
// lists them), IntToEnum(n) (n when it names a value, else an error) and
// NameOf(v) (the name or nil). Reading or adding an unknown name is an error.
template <class E>
  requires std::is_enum_v<E>
void Enum(LuaState& state, std::string_view fullName, std::initializer_list<std::pair<std::string_view, E>> values) {
  std::vector<std::pair<std::string, double>> v;
  for (const auto& [name, e] : values)
    v.emplace_back(std::string(name), static_cast<double>(static_cast<std::underlying_type_t<E>>(e)));
  detail::RegisterEnum(state.L(), fullName, typeid(E), v);
}

// A free function at a dotted name ("WaitForSeconds", "Corvane.Util.Log").
template <class F, class... D>
void Function(LuaState& state, std::string_view dottedName, F f, Defaults<D...> defs) {
  auto& c = detail::FreeCallable(state.L(), dottedName);
  c.overloads.push_back(detail::MakeOverload<false>(state.L(), std::move(f), std::move(defs), nullptr));
}
template <class F>
void Function(LuaState& state, std::string_view dottedName, F f) {
  Function(state, dottedName, std::move(f), Defaults<>());
}

}  // namespace platform::lua
