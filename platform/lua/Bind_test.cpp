/*
 * Checks the C++ to Lua binding layer by exposing a small set of C++ types to a Lua state and
 * driving them from both sides. Most tests push a value with SetGlobal, run a Lua chunk whose
 * asserts check the script's view, then check what the chunk changed in C++; error cases compare
 * the message text instead. The fixture gives each test its own state, while the globals in arena
 * are shared by the whole process and are put back around each test. Several tests end by
 * requiring an empty Lua stack, since a conversion that leaves a value behind would disturb later
 * calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/Bind.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"

namespace lua = platform::lua;
using lua::LuaException;
using platform::Color;
using platform::GameObject;
using platform::Vector3;
using platform::Vector4;
using ::testing::HasSubstr;

// A small mecha world for the tests.
namespace arena {

// The numbers matter as well as the names: the enum test compares Dash with a plain 2 and looks up
// Walk by 1.
enum class Stance : int32_t { Idle = 0, Walk = 1, Dash = 2 };

// Engine objects: a component and a derived one.
class Frame : public platform::MonoBehaviour {
 public:
  std::string label = "part";
  // Starts at 10 so that the identity test can call Hit(3) from Lua and find 7 here, which proves
  // the call reached this very object.
  int armor = 10;
  int Armor() const { return armor; }
  void Hit(int damage) { armor -= damage; }
  // Bound once, on Frame. The virtual call is what makes the same binding answer "weapon lance"
  // when the object is a Weapon.
  virtual std::string Describe() const { return "part " + label; }
};

class Weapon : public Frame {
 public:
  // Declared on the derived class only, so reading it through a handle pushed as Frame* shows that
  // the binding looks at the object's run-time type.
  float range = 5;
  std::string Describe() const override { return "weapon " + label; }
  // Puts every argument into the result, so a test can see which value a missing one took:
  // Fire("tank") on "gun" gives "gun->tank x1".
  std::string Fire(const std::string& target, int shots) {
    return label + "->" + target + " x" + std::to_string(shots);
  }
};

// Shared records: an order several holders keep, and a derived one.
struct Order {
  explicit Order(std::string r) : route(std::move(r)) {}
  virtual ~Order() = default;

  std::string route;
  int priority = 5;
  Stance stance = Stance::Idle;
  int64_t ticket = 0;
  std::string payload;
  std::vector<int> slots;
  // Starts with three different non-zero values, so a test can tell an untouched field from one
  // changed through a copy.
  Vector3 target{1, 2, 3};
  Vector4 edges;
  Color tint;
  std::optional<std::string> note;
  // Holds whatever Lua assigns, in the form ToAny chooses: a number becomes a double and a table
  // becomes a Lua reference. C++ may also store types that have no Lua form, and reading those is
  // an error.
  std::any data;
  // Takes the record as a shared_ptr, so a Lua handler receives the same userdata that the script
  // already holds for it.
  std::function<void(const std::shared_ptr<Order>&)> onDone;
  // Being const is enough to make the bound field read-only, although Bind registers it with the
  // ordinary Field call.
  const std::string id = "fixed";
  // Writable in C++ but registered with ReadOnly, the other way to refuse assignment from a
  // script.
  int state = 0;

  const std::string& label() const { return label_; }
  // Adds angle brackets so that a test can tell the setter ran: assigning "front" must read back
  // as "<front>", not as the raw text.
  void set_label(std::string l) { label_ = "<" + l + ">"; }
  virtual std::string Describe() const { return route + "#" + std::to_string(priority); }

  // Counts calls to Make, not constructions, so a record created with Order.New leaves it
  // unchanged. SetUp puts it back to 0.
  static inline int made = 0;
  static std::shared_ptr<Order> Make(std::string route, int priority, bool urgent);

 private:
  std::string label_;
};

// Reaches Lua only as a shared_ptr<Order> from Make, so a script can read urgent only if the
// run-time type is used when the pointer is pushed.
struct Rush : Order {
  using Order::Order;
  bool urgent = true;
  // The qualified call runs the base version without virtual dispatch, which would recurse. For
  // route "c" and priority 1 the result is "rush c#1".
  std::string Describe() const override { return "rush " + Order::Describe(); }
};

// Both branches return the same static type. With urgent set the object is a Rush behind an Order
// pointer, which is the case the binding has to recognise.
std::shared_ptr<Order> Order::Make(std::string route, int priority, bool urgent) {
  ++made;
  std::shared_ptr<Order> o = urgent ? std::make_shared<Rush>(route) : std::make_shared<Order>(route);
  o->priority = priority;
  return o;
}

std::string g_osDir = "Android";
const int g_build = 42;
// Lets a script hand ownership to C++ through Keep. A record held here outlives the Lua handle, so
// the fixture clears it before and after each test.
std::shared_ptr<Order> g_kept;
// The number of Tracker objects alive. Anything but 0 after a failed call means that a C++ frame
// was left without running its destructors.
int g_trackers = 0;

struct Tracker {
  Tracker() { ++g_trackers; }
  ~Tracker() { --g_trackers; }
};

// Five overloads under one name. They differ in argument count and type, and each returns the name
// of its choice so a test can read which one ran.
struct Probe {
  static std::string Pick(int) { return "int"; }
  static std::string Pick(double) { return "number"; }
  static std::string Pick(const std::string&) { return "string"; }
  static std::string Pick(int, const std::string&) { return "int,string"; }
  static std::string Pick(Frame*) { return "part"; }
};

// Must run once per state, because binding a name or a type a second time throws std::logic_error.
void Bind(lua::LuaState& s) {
  lua::Enum<Stance>(s, "arena.Stance", {{"Idle", Stance::Idle}, {"Walk", Stance::Walk}, {"Dash", Stance::Dash}});

  // The label is bound by member pointer, armor by a getter alone and name by a getter and setter
  // inherited from the engine's Object, so one class covers three ways to expose a value.
  lua::Class<Frame>(s, "arena.Frame")
      .Field("label", &Frame::label)
      .Property("armor", &Frame::Armor)
      .Property("name", &platform::Object::name, &platform::Object::set_name)
      .Method("Hit", &Frame::Hit)
      .Method("Describe", &Frame::Describe)
      .Static("Find", [](const std::string& name) -> Frame* {
        // An unknown name and an object without a Frame both give null, which a script sees as
        // nil.
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Frame>() : nullptr;
      });
  // Defaults fill parameters from the right, so the single 1 belongs to shots and target stays
  // required.
  lua::Class<Weapon>(s, "arena.Weapon")
      .Base<Frame>()
      .Field("range", &Weapon::range)
      .Method("Fire", &Weapon::Fire, lua::Defaults(1));

  // The two defaults of Make line up with priority and urgent. Make("b", 2) therefore replaces the
  // 5 and still gets false for urgent, while Make() is refused because route has no default.
  lua::Class<Order>(s, "arena.Order")
      .Constructor<std::string>()
      .Field("route", &Order::route)
      .Field("priority", &Order::priority)
      .Field("stance", &Order::stance)
      .Field("ticket", &Order::ticket)
      .Field("payload", &Order::payload)
      .Field("slots", &Order::slots)
      .Field("target", &Order::target)
      .Field("edges", &Order::edges)
      .Field("tint", &Order::tint)
      .Field("note", &Order::note)
      .Field("data", &Order::data)
      .Field("onDone", &Order::onDone)
      .Field("id", &Order::id)
      .ReadOnly("state", &Order::state)
      .Property("label", &Order::label, &Order::set_label)
      .Property("size", [](const Order& o) { return o.slots.size(); })
      .Method("Describe", &Order::Describe)
      .Static("Make", &Order::Make, lua::Defaults(5, false))
      .StaticField("made", &Order::made);
  lua::Class<Rush>(s, "arena.Rush").Base<Order>().Field("urgent", &Rush::urgent);

  // The directory goes through a getter and a setter function, the build number through a pointer
  // to a constant; the script reads both like plain fields.
  lua::StaticClass(s, "GameConsts")
      .StaticField(
          "osDir", [] { return g_osDir; }, [](std::string v) { g_osDir = std::move(v); })
      .StaticReadOnly("build", &g_build);

  // Select names one signature each time, since the bare address of an overloaded function is
  // ambiguous in C++. Repeating the Lua name adds a candidate instead of replacing the previous
  // one.
  lua::StaticClass(s, "arena.Probe")
      .Static("Pick", lua::Select<std::string(int)>(&Probe::Pick))
      .Static("Pick", lua::Select<std::string(double)>(&Probe::Pick))
      .Static("Pick", lua::Select<std::string(const std::string&)>(&Probe::Pick))
      .Static("Pick", lua::Select<std::string(int, const std::string&)>(&Probe::Pick))
      .Static("Pick", lua::Select<std::string(Frame*)>(&Probe::Pick))
      .Static("IsNull", [](Frame* p) { return p == nullptr; })
      .Static("Next64", [](int64_t v) { return v + 1; })
      .Static("SameU64", [](uint64_t v) { return v; })
      .Static("Take32", [](int32_t v) { return v; })
      .Static("Echo", [](const std::string& bytes) { return bytes; })
      .Static("Length", [](std::string_view bytes) { return bytes.size(); })
      .Static("Sum",
              [](const std::vector<int>& v) {
                int t = 0;
                for (int x : v) t += x;
                return t;
              })
      .Static("Keep", [](std::shared_ptr<Order> o) { g_kept = std::move(o); })
      .Static("Kept", [] { return g_kept; })
      .Static("Adder", [](int k) { return std::function<int(int)>([k](int x) { return x + k; }); })
      .Static("Thrower", [] { return std::function<void()>([] { throw std::runtime_error("inner C++ failure"); }); })
      .Static("Apply",
              [](const std::function<int(int)>& f, int x) {
                Tracker t;  // must be destroyed when a Lua error passes through
                return f(x);
              })
      .Static("Bytes", [](const lua::LuaByteBuffer& b) { return lua::LuaByteBuffer{b.buffer + '\0'}; })
      .Static("Doubled",
              [](std::map<std::string, int> m) {
                // The map is the function's own copy, so the caller's Lua table keeps its values
                // and a new table carries the doubled ones: {a = 1, b = 2} gives 2 and 4.
                for (auto& [k, v] : m) v *= 2;
                return m;
              })
      .Static("Same", [](const lua::LuaValue& v) { return v; })
      .Static(
          "Carry", [](std::any v, std::any fallback) { return v.has_value() ? v : fallback; },
          lua::Defaults(std::any(std::string("none"))))
      .Static("Fail", [](const std::string& why) -> int { throw std::runtime_error(why); })
      .Static("FailOddly", [] { throw 42; });
}

}  // namespace arena

namespace {

class BindTest : public ::testing::Test {
 protected:
  // The Lua state is a member and so exists before this runs. The reset clears process-wide state
  // left by an earlier test, including registered binders, and only then are the arena types
  // bound.
  void SetUp() override {
    platform::GlobalState::Reset();
    arena::Bind(lua);
    arena::g_kept.reset();
    arena::Order::made = 0;
    arena::g_osDir = "Android";
  }
  // Runs while the Lua state still exists, because members are destroyed after it. A record kept
  // by a script is therefore released before its state goes away.
  void TearDown() override {
    arena::g_kept.reset();
    platform::GlobalState::Reset();
  }

  template <class T>
  void SetGlobal(const char* name, const T& v) {
    // The static type T picks the conversion: a cast to Frame* tests pushing by base, and a
    // weak_ptr pushes a borrowed record. Push leaves one value, which lua_setglobal takes off
    // again. If Push throws, the global is not set.
    lua::Convert<T>::Push(lua.L(), v);
    lua_setglobal(lua.L(), name);
  }
  // A failed assert inside the chunk comes out as a C++ exception, so the test fails at this call
  // and not at a later expectation.
  void Run(std::string_view code) { lua.DoString(code); }
  std::string ErrorOf(std::string_view code) { return platform::lua::testing::ErrorOf(lua, code); }
  // Uses the name twice, for the game object and for the label. They are separate afterwards:
  // assigning name from Lua renames the object and leaves the label alone. The caller does not own
  // the returned pointer.
  arena::Weapon* MakeWeapon(const char* name) {
    auto* w = GameObject::Create(name)->AddComponent<arena::Weapon>();
    w->label = name;
    return w;
  }

  lua::LuaState lua;
  platform::LogCapture log;
};

TEST_F(BindTest, RecordMembersReadWriteAndCall) {
  auto order = std::make_shared<arena::Order>("gate.queryEntry");
  // Lua counts from 1, so slots[2] in the chunk is the 5 here.
  order->slots = {4, 5};
  SetGlobal("order", order);
  Run(R"lua(
    assert(order.route == "gate.queryEntry" and order.priority == 5 and order.id == "fixed")
    order.priority = 7
    order.label = "front"
    assert(order.label == "<front>", order.label)
    assert(order:Describe() == "gate.queryEntry#7")
    assert(order.size == 2 and order.slots[2] == 5)
    order.slots = {1, 2, 3}
    local fresh = arena.Order.New("battle.move")
    assert(fresh.route == "battle.move" and fresh.priority == 5)
    made = arena.Order.made
    GameConsts.osDir = GameConsts.osDir .. "/hdlq"
    assert(GameConsts.build == 42)
  )lua");
  EXPECT_EQ(order->priority, 7);
  // Assigning a Lua table replaces the whole vector: the two old elements are gone, not merged.
  EXPECT_EQ(order->slots, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(arena::g_osDir, "Android/hdlq");
  // Three routes to a refused write: a field registered as read-only, a const C++ member, and a
  // read-only static of a class without instances.
  EXPECT_THAT(ErrorOf("order.state = 1"), HasSubstr("Order.state is read-only"));
  EXPECT_THAT(ErrorOf("order.id = 'x'"), HasSubstr("Order.id is read-only"));
  EXPECT_THAT(ErrorOf("GameConsts.build = 1"), HasSubstr("GameConsts.build is read-only"));
  // Neither the successful chunk nor the three failed ones may leave a value on the stack.
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(BindTest, EnumsCrossAsTheirIntegers) {
  auto order = std::make_shared<arena::Order>("r");
  order->stance = arena::Stance::Dash;
  SetGlobal("order", order);
  // The loop counts only number entries because the enum table also offers helpers such as NameOf.
  // An unknown number makes NameOf return nil, while IntToEnum raises an error.
  Run(R"lua(
    assert(order.stance == arena.Stance.Dash and arena.Stance.Dash == 2)
    assert(arena.Stance.IntToEnum(1) == arena.Stance.Walk)
    assert(arena.Stance.NameOf(order.stance) == "Dash" and arena.Stance.NameOf(7) == nil)
    local names = {}
    for k, v in pairs(arena.Stance) do if type(v) == "number" then names[#names + 1] = k end end
    assert(#names == 3)
    order.stance = arena.Stance.Walk
  )lua");
  EXPECT_EQ(order->stance, arena::Stance::Walk);
  EXPECT_THAT(ErrorOf("arena.Stance.IntToEnum(9)"), HasSubstr("9 is not a Stance value"));
  // A misspelt enumerator is an error and not nil, so a typing mistake cannot pass silently as a
  // missing value.
  EXPECT_THAT(ErrorOf("local x = arena.Stance.Run"), HasSubstr("Stance has no value 'Run'"));
  EXPECT_THAT(ErrorOf("arena.Stance.Run = 3"), HasSubstr("cannot add 'Run' to the enumeration Stance"));
}

TEST_F(BindTest, OverloadsAreChosenByCountThenType) {
  // Pushed as the base so that it fits the Frame* overload of Pick by its static type as well.
  SetGlobal("weapon", static_cast<arena::Frame*>(MakeWeapon("w")));
  struct Case {
    const char* call;
    const char* picked;
  };
  // 3 and 2.5 are both Lua numbers and are told apart by having a fraction. '3' stays a string
  // although Lua itself would convert it in arithmetic, and nil fits only the pointer overload.
  const Case cases[] = {
      {"arena.Probe.Pick(3)", "int"},       {"arena.Probe.Pick(2.5)", "number"},
      {"arena.Probe.Pick('3')", "string"},  {"arena.Probe.Pick(1, 'a')", "int,string"},
      {"arena.Probe.Pick(weapon)", "part"}, {"arena.Probe.Pick(nil)", "part"},
  };
  for (const Case& c : cases) {
    // The result goes into a global because a local would be gone once the chunk ends.
    lua.DoString(std::string("picked = ") + c.call);
    lua_getglobal(lua.L(), "picked");
    // The text belongs to the Lua value, so it is compared before the pop that could let the
    // collector free it.
    EXPECT_STREQ(lua_tostring(lua.L(), -1), c.picked) << c.call;
    lua_pop(lua.L(), 1);
  }
  // Candidates are listed in the order they were registered, under the type names used in other
  // messages, so a double appears as "number" and an int as "int32".
  EXPECT_THAT(ErrorOf("arena.Probe.Pick(true)"),
              HasSubstr("no overload of 'Probe.Pick' takes (boolean); candidates: (int32) (number) (string) "
                        "(int32, string) (Frame)"));
  EXPECT_THAT(ErrorOf("arena.Probe.Pick(1, 2, 3)"),
              HasSubstr("no overload of 'Probe.Pick' takes (number, number, number)"));
}

TEST_F(BindTest, TrailingArgumentsFallBackToDefaults) {
  SetGlobal("weapon", MakeWeapon("gun"));
  // Each call leaves out a different number of arguments. The last line checks the same rule on
  // built-ins, where a missing coordinate is 0 but a missing alpha is 1.
  Run(R"lua(
    local a = arena.Order.Make("a")
    assert(a.priority == 5 and a:Describe() == "a#5")
    local b = arena.Order.Make("b", 2)
    assert(b.priority == 2)
    local c = arena.Order.Make("c", 1, true)
    assert(c.urgent and c:Describe() == "rush c#1", "a derived record is seen as itself")
    assert(weapon:Fire("tank") == "gun->tank x1" and weapon:Fire("tank", 3) == "gun->tank x3")
    assert(Vector3.New(1).y == 0 and Color.New(1, 0, 0).a == 1)
  )lua");
  // One for each of the three Make calls in the chunk, which also shows that choosing defaults
  // does not call the function twice.
  EXPECT_EQ(arena::Order::made, 3);
}

TEST_F(BindTest, Int64BeyondDoublePrecisionRoundTrips) {
  auto order = std::make_shared<arena::Order>("r");
  // This is 2^63 - 1, which a double would round up to 2^63, so it can reach Lua intact only as a
  // boxed integer.
  order->ticket = std::numeric_limits<int64_t>::max();
  SetGlobal("order", order);
  // Values switch form as they change. 2^53 + 1 is boxed, adding 1 gives an even number that fits
  // a double, and adding 1 again needs a box. Two boxes made separately for 2^53 + 1 are different
  // userdata and still compare equal.
  Run(R"lua(
    local big = Int64.New("9007199254740993")          -- 2^53 + 1
    assert(type(big) == "userdata" and tostring(big) == "9007199254740993")
    local even = arena.Probe.Next64(big)                -- 2^53 + 2 is a double
    assert(type(even) == "number" and Int64.ToString(even) == "9007199254740994")
    local odd = arena.Probe.Next64(even)
    assert(tostring(odd) == "9007199254740995" and odd ~= big and big < odd and not (odd <= big))
    assert(arena.Probe.Next64(Int64.New("9007199254740992")) == big, "equal values compare equal")
    assert(type(Int64.New("9007199254740992")) == "number", "exact values stay numbers")
    assert(arena.Probe.Next64(41) == 42 and type(arena.Probe.Next64(41)) == "number")
    assert(tostring(order.ticket) == "9223372036854775807")
    assert("ticket " .. order.ticket == "ticket 9223372036854775807")
    local umax = arena.Probe.SameU64(Int64.New("18446744073709551615"))
    assert(tostring(umax) == "18446744073709551615")
    order.ticket = Int64.New("-9007199254740993")
  )lua");
  // The negative value is also beyond what a double can hold exactly, so the write must read the
  // box and keep its sign.
  EXPECT_EQ(order->ticket, -9007199254740993LL);
  EXPECT_THAT(ErrorOf("arena.Probe.Take32(Int64.New('9007199254740993'))"),
              HasSubstr("int32 expected, got 9007199254740993 (out of range)"));
  // 2^64 - 1 is a valid Int64 box but too large for a signed parameter. The next check is the
  // opposite case, a negative number for an unsigned one.
  EXPECT_THAT(ErrorOf("arena.Probe.Next64(Int64.New('18446744073709551615'))"), HasSubstr("(out of range)"));
  EXPECT_THAT(ErrorOf("arena.Probe.SameU64(-1)"), HasSubstr("uint64 expected, got -1 (out of range)"));
}

TEST_F(BindTest, ByteStringsKeepTheirZeros) {
  auto order = std::make_shared<arena::Order>("r");
  // The length is passed because the constructor would otherwise stop at the first zero and keep
  // one byte of the four.
  order->payload = std::string("\x01\0\x02\0", 4);
  SetGlobal("order", order);
  Run(R"lua(
    assert(#order.payload == 4 and order.payload:byte(2) == 0)
    local raw = "a\0b\0c"
    assert(arena.Probe.Echo(raw) == raw and arena.Probe.Length(raw) == 5)
    order.payload = raw .. "\0"
  )lua");
  // Five bytes of raw plus the zero the script appended. The explicit length again keeps the
  // comparison from ending early.
  EXPECT_EQ(order->payload, std::string("a\0b\0c\0", 6));
}

TEST_F(BindTest, ValueTypesCrossAsCopies) {
  auto order = std::make_shared<arena::Order>("r");
  SetGlobal("order", order);
  // The sum is (1, 2, 3) + (2, 2, 2) - (0, 0, 1) = (3, 4, 4). Changing v.y after the assignment
  // must not reach the record.
  Run(R"lua(
    local t = order.target
    t.x = 9
    assert(order.target.x == 1, "a read is a copy")
    assert(t ~= order.target and order.target == Vector3.New(1, 2, 3))
    local v = Vector3.New(1, 2, 3) + Vector3.one * 2 - Vector3.New(0, 0, 1)
    assert(v == Vector3.New(3, 4, 4) and tostring(-v) == "(-3.0, -4.0, -4.0)")
    order.target = v
    v.y = 100
    order.tint = Color.New(0.5, 0.25, 0)
    assert(order.tint.a == 1 and Color.white.g == 1)
  )lua");
  EXPECT_EQ(order->target, Vector3(3, 4, 4)) << "a write is a copy too";
  // The script gave three components, so the alpha of 1 comes from the default.
  EXPECT_EQ(order->tint, Color(0.5f, 0.25f, 0, 1));
  EXPECT_THAT(ErrorOf("order.target = Color.New(1, 1, 1)"),
              HasSubstr("bad value for 'Order.target' (Vector3 expected, got Color)"));
}

TEST_F(BindTest, Vector4BuildsAndCrossesAsACopy) {
  auto order = std::make_shared<arena::Order>("r");
  SetGlobal("order", order);
  // With w set to -4 the sum is (1, 2, 0, -4) + (0, 0, 3, 0) - (2, 2, 2, 2) = (-1, 0, 1, -6).
  // Scaling is tried with the number on either side.
  Run(R"lua(
    local e = Vector4.New(1, 2)
    assert(e.z == 0 and e.w == 0 and Vector4.New() == Vector4.zero)
    e.w = -4
    local sum = e + Vector4.New(0, 0, 3, 0) - Vector4.New(1, 1, 1, 1) * 2
    assert(sum == Vector4.New(-1, 0, 1, -6) and 2 * e == e * 2)
    assert(tostring(e) == "(1.0, 2.0, 0.0, -4.0)")
    order.edges = e
    e.x = 100
    assert(order.edges.x == 1, "the field kept its own copy")
  )lua");
  EXPECT_EQ(order->edges, Vector4(1, 2, 0, -4));
  // A shorter vector is not padded: the types must match, even though Vector4.New itself accepts
  // missing components.
  EXPECT_THAT(ErrorOf("order.edges = Vector3.New(1, 2, 3)"),
              HasSubstr("bad value for 'Order.edges' (Vector4 expected, got Vector3)"));
  EXPECT_THAT(ErrorOf("Vector4.New(1, 2, 3, 4, 5)"), HasSubstr("'Vector4.New' takes 0 to 4 arguments, got 5"));
}

TEST_F(BindTest, EngineObjectsKeepIdentityAndInheritance) {
  arena::Weapon* w = MakeWeapon("lance");
  SetGlobal("a", w);
  // Same object under a different static type. The lookup must still find the userdata made for a,
  // or comparing and using objects as table keys in scripts would break.
  SetGlobal("b", static_cast<arena::Frame*>(w));
  // A null pointer becomes nil, so this leaves the global unset.
  SetGlobal("missing", static_cast<arena::Frame*>(nullptr));
  Run(R"lua(
    assert(rawequal(a, b), "one object, one userdata")
    assert(missing == nil)
    assert(b.range == 5, "pushed as its base, seen as itself")
    assert(a:Describe() == "weapon lance" and a.armor == 10, "base members through the chain")
    a:Hit(3)
    a.name = "renamed"
    assert(arena.Frame.Find("renamed") == a)
    assert(tostring(a) == "renamed (Weapon)")
  )lua");
  EXPECT_EQ(w->armor, 7);
  // The script assigned name on the component, and it is the game object that carries it.
  EXPECT_EQ(w->gameObject()->name(), "renamed");
}

TEST_F(BindTest, DestroyedObjectsReadNilAndStaleUseFailsCleanly) {
  arena::Weapon* w = MakeWeapon("shield");
  std::shared_ptr<platform::Object> memory = w->shared_from_this();  // destroyed, not yet freed
  platform::Ref<arena::Weapon> ref(w);
  SetGlobal("w", w);
  // Takes the method out while the object is alive, so that hit(w, 1) later calls it without
  // looking up a member on w.
  Run("hit = w.Hit");
  platform::Object::DestroyImmediate(w->gameObject());
  // The extra shared_ptr above keeps the memory valid, which is what allows this call and the
  // later pushes of w.
  ASSERT_TRUE(w->IsDestroyed());
  // Pushing after destruction gives nil, both by raw pointer and by Ref, while the old global w
  // keeps its userdata and can still be printed.
  SetGlobal("again", w);
  SetGlobal("viaRef", ref);
  Run(R"lua(
    assert(arena.Frame.Find("shield") == nil and again == nil and viaRef == nil)
    assert(arena.Probe.IsNull(w), "a destroyed argument arrives as null")
    assert(tostring(w) == "Weapon (destroyed)")
  )lua");
  // The four errors come from different paths: reading a field, looking up a method, calling a
  // saved method and writing a field. The saved method reports "Frame:Hit" with a colon, the
  // lookup "Frame.Hit" with a dot.
  EXPECT_THAT(ErrorOf("local x = w.label"), HasSubstr("Frame.label: the Weapon has been destroyed"));
  EXPECT_THAT(ErrorOf("w:Hit(1)"), HasSubstr("Frame.Hit: the Weapon has been destroyed"));
  EXPECT_THAT(ErrorOf("hit(w, 1)"), HasSubstr("Frame:Hit: the Weapon has been destroyed"));
  EXPECT_THAT(ErrorOf("w.range = 1"), HasSubstr("Weapon.range: the Weapon has been destroyed"));

  // A deferred destroy reads nil once the frame has ended.
  arena::Weapon* later = MakeWeapon("later");
  SetGlobal("later", later);
  platform::Object::Destroy(later->gameObject());
  // Destroy only schedules the removal; running one frame carries it out.
  platform::PlayerLoop::RunFrame();
  EXPECT_THAT(ErrorOf("return later:Describe()"), HasSubstr("the Weapon has been destroyed"));
}

TEST_F(BindTest, SharedRecordsKeepIdentityAndLifetime) {
  auto order = std::make_shared<arena::Order>("r");
  // Watches the record without owning it, so the test can see exactly when the last owner is gone.
  std::weak_ptr<arena::Order> watch = order;
  SetGlobal("a", order);
  SetGlobal("b", order);
  Run(R"lua(
    assert(rawequal(a, b))
    arena.Probe.Keep(a)
    assert(rawequal(arena.Probe.Kept(), a))
  )lua");
  EXPECT_EQ(arena::g_kept, order);
  arena::g_kept.reset();
  // C++ now owns nothing, so only the Lua userdata keeps the record alive through the collection.
  order.reset();
  lua.Collect();
  EXPECT_FALSE(watch.expired()) << "Lua still holds it";
  // Both names refer to one userdata, so both must be cleared before the collector may take it.
  Run("a, b = nil, nil");
  // Clearing the variables releases nothing by itself; the shared ownership ends when the
  // collector finalises the userdata.
  lua.Collect();
  EXPECT_TRUE(watch.expired());
}

TEST_F(BindTest, BorrowedRecordsReadAsDestroyedOnceTheirOwnerLetsGo) {
  // Allocated apart from its control block, so its memory goes with it.
  std::shared_ptr<arena::Order> owner(new arena::Order("held elsewhere"));
  // A weak_ptr tells the binding to borrow: the script can use the record but does not extend its
  // life.
  SetGlobal("borrowed", std::weak_ptr<arena::Order>(owner));
  SetGlobal("again", std::weak_ptr<arena::Order>(owner));
  Run(R"lua(
    assert(rawequal(borrowed, again), "one object, one userdata")
    assert(borrowed.route == "held elsewhere" and borrowed:Describe() == "held elsewhere#5")
    Describe = borrowed.Describe
  )lua");
  // The only owner lets go, so the record is freed even though Lua still has a userdata for it.
  owner.reset();
  lua.Collect();
  // Freed: whatever comes to live at its address must not be reached.
  std::shared_ptr<arena::Order> successor(new arena::Order("successor"));
  Run(R"lua(
    assert(tostring(borrowed) == "Order (destroyed)", tostring(borrowed))
    assert(arena.Probe.Kept() == nil)
  )lua");
  EXPECT_THAT(ErrorOf("local x = borrowed.route"), HasSubstr("Order.route: the Order has been destroyed"));
  EXPECT_THAT(ErrorOf("borrowed:Describe()"), HasSubstr("Order.Describe: the Order has been destroyed"));
  EXPECT_THAT(ErrorOf("Describe(borrowed)"), HasSubstr("the Order has been destroyed"));
  EXPECT_THAT(ErrorOf("borrowed.priority = 1"), HasSubstr("Order.priority: the Order has been destroyed"));
  Run("arena.Probe.Keep(borrowed)");
  EXPECT_EQ(arena::g_kept, nullptr) << "as an argument it arrives as null, like a destroyed engine object";
  // The owner is empty by now, so this weak_ptr has nothing to lock and arrives as nil.
  SetGlobal("late", std::weak_ptr<arena::Order>(owner));
  SetGlobal("successor", successor);
  Run("assert(late == nil and not rawequal(successor, borrowed) and successor.route == 'successor')");

  // A borrowed record pushed again as owned is owned from then on.
  auto shared = std::make_shared<arena::Order>("shared");
  std::weak_ptr<arena::Order> watch = shared;
  SetGlobal("b", std::weak_ptr<arena::Order>(shared));
  // Pushing the same record as a shared_ptr upgrades the existing userdata instead of making a
  // second one, so b gains ownership too.
  SetGlobal("o", shared);
  Run("assert(rawequal(b, o))");
  shared.reset();
  lua.Collect();
  EXPECT_FALSE(watch.expired());
  Run("assert(b.route == 'shared')");

  // A pointer that owns nothing would dangle the same way: it is refused.
  arena::Order stack("on the stack");
  // The aliasing constructor gives a non-null pointer with no owner behind it. It is refused
  // before the global is set, and the stack stays empty.
  EXPECT_THROW(SetGlobal("bad", std::shared_ptr<arena::Order>(std::shared_ptr<void>(), &stack)), lua::ScriptError);
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(BindTest, DelegatesCrossBothWays) {
  auto order = std::make_shared<arena::Order>("r");
  SetGlobal("order", order);
  // Covers the direct trips: a Lua function stored in C++ and read back, a C++ function called
  // from Lua, and that C++ function given to C++ again, where Apply(add3, 1) gives 4.
  Run(R"lua(
    seen = nil
    handler = function(o) seen = o end
    order.onDone = handler
    assert(rawequal(order.onDone, handler), "the same Lua function comes back")
    local add3 = arena.Probe.Adder(3)
    assert(type(add3) == "function" and add3(4) == 7)
    assert(arena.Probe.Apply(add3, 1) == 4, "a C++ function handed back runs through Lua")
    assert(arena.Probe.Apply(function(x) return x * 10 end, 2) == 20)
  )lua");
  // Calls the Lua handler from C++. It stores its argument in seen, which must be the userdata
  // already known as order.
  order->onDone(order);
  Run("assert(rawequal(seen, order))");

  // A returned function has no bound name of its own, so its messages call it 'delegate'.
  EXPECT_THAT(ErrorOf("arena.Probe.Adder(1)('x')"),
              HasSubstr("bad argument #1 to 'delegate' (int32 expected, got string)"));
  EXPECT_THAT(ErrorOf("arena.Probe.Thrower()()"), HasSubstr("delegate: inner C++ failure"));

  Run("order.onDone = function() error('handler broke') end");
  try {
    // Here the error travels the other way: a Lua error inside the handler reaches the C++ caller
    // as a LuaException.
    order->onDone(order);
    ADD_FAILURE() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_THAT(e.what(), HasSubstr("handler broke"));
  }
  EXPECT_EQ(lua_gettop(lua.L()), 0);

  // A copy taken before the state is disposed of, to be called afterwards when there is no Lua
  // function left to run.
  std::function<void(const std::shared_ptr<arena::Order>&)> kept = order->onDone;
  lua.Dispose();
  EXPECT_NO_THROW(kept(order)) << "a delegate outliving its state does nothing";
}

TEST_F(BindTest, CppExceptionsBecomeLuaErrors) {
  Run(R"lua(
    local ok, err = pcall(arena.Probe.Fail, "disk full")
    assert(not ok and err:find("Probe.Fail: disk full", 1, true), err)
  )lua");
  EXPECT_THAT(ErrorOf("arena.Probe.Fail('no route')"), HasSubstr("string:1: Probe.Fail: no route"));
  // A thrown int carries no text, so the message can only say that the exception is unknown.
  EXPECT_THAT(ErrorOf("arena.Probe.FailOddly()"), HasSubstr("string:1: unknown C++ exception"));

  // A Lua error crossing a bound C++ function on its way out: C++ objects of
  // that frame are destroyed, the Lua text is kept.
  arena::g_trackers = 0;
  // Level 0 tells Lua's error not to add a position, so the whole message can be compared exactly:
  // nothing may be added on the way through Apply.
  EXPECT_THAT(ErrorOf("arena.Probe.Apply(function() error('deep', 0) end, 1)"), testing::StrEq("deep"));
  EXPECT_EQ(arena::g_trackers, 0);
  // Passes through two bound functions, Fail inside Apply, and the message still names the inner
  // one.
  Run(R"lua(
    local ok, err = pcall(arena.Probe.Apply, function() arena.Probe.Fail("nested") end, 1)
    assert(not ok and err:find("Probe.Fail: nested", 1, true), err)
  )lua");
  EXPECT_EQ(arena::g_trackers, 0);
}

TEST_F(BindTest, BadArgumentsGiveErrorsNamingTheFunction) {
  // The temporary shared_ptr ends with this statement, so Lua is the only owner of the record from
  // here on.
  SetGlobal("order", std::make_shared<arena::Order>("r"));
  SetGlobal("weapon", MakeWeapon("w"));
  struct Case {
    const char* code;
    const char* message;
  };
  // With a colon call self is not counted: Describe(1) reports 1 argument against 0, and the 'x'
  // in Hit is argument #1. 2^40 is a whole number and is refused for its size, with its value in
  // the message.
  const Case cases[] = {
      {"arena.Order.Make(true)", "bad argument #1 to 'Order.Make' (string expected, got boolean)"},
      {"arena.Order.Make('a', 'b')", "bad argument #2 to 'Order.Make' (int32 expected, got string)"},
      {"arena.Order.Make()", "'Order.Make' takes 1 to 3 arguments, got 0"},
      {"arena.Order.Make('a', 1, true, 4)", "'Order.Make' takes 1 to 3 arguments, got 4"},
      {"order:Describe(1)", "'Order:Describe' takes 0 arguments, got 1"},
      {"order.Describe()", "'Order:Describe' needs a Order as self (call it with ':'), got no value"},
      {"order.Describe(weapon)", "'Order:Describe' needs a Order as self (call it with ':'), got Weapon"},
      {"weapon:Hit('x')", "bad argument #1 to 'Frame:Hit' (int32 expected, got string)"},
      {"weapon:Hit(2^40)", "bad argument #1 to 'Frame:Hit' (int32 expected, got 1099511627776 (out of range))"},
      {"arena.Probe.Sum({1, 'x'})", "bad argument #1 to 'Probe.Sum' (element #2: int32 expected, got string)"},
      {"arena.Probe.Keep(weapon)", "bad argument #1 to 'Probe.Keep' (Order expected, got Weapon)"},
      {"Vector3.New('x')", "bad argument #1 to 'Vector3.New' (number expected, got string)"},
      {"order.priority = 'high'", "bad value for 'Order.priority' (int32 expected, got string)"},
      {"order.onDone = 5", "bad value for 'Order.onDone' (function expected, got number)"},
      {"local x = order.nothing", "Order has no member 'nothing'"},
      {"local x = order[1]", "Order has no member 1"},
      {"order.Describe = print", "Order:Describe is a method and cannot be assigned"},
      {"local x = arena.Order.nothing", "Order has no static member 'nothing'"},
      {"local x = Int64.New('12x')", "Int64.New: '12x' is not a 64-bit integer"},
  };
  for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.message)) << c.code;
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(BindTest, AnyOptionalAndArrayValues) {
  auto order = std::make_shared<arena::Order>("r");
  SetGlobal("order", order);
  Run(R"lua(
    local t = {}
    order.data = t
    assert(rawequal(order.data, t), "a table comes back as itself")
    assert(order.note == nil)
    order.note = "front line"
  )lua");
  EXPECT_EQ(order->note, "front line");
  // Lua has one number type here, so even a whole 5 is stored as a double, and an any_cast to int
  // would throw.
  Run("order.data = 5");
  EXPECT_EQ(std::any_cast<double>(order->data), 5.0);
  order->data = std::string("cargo");
  order->note.reset();
  Run("assert(order.data == 'cargo' and order.note == nil)");
  // The record now owns itself through data, so it stays alive until data gets another value
  // further down.
  order->data = order;
  Run("assert(rawequal(order.data, order), 'a bound record in std::any crosses as itself')");
  // Carry(nil) passes an empty std::any, not a missing argument, so the function returns its
  // fallback: "none" by default, or the 3 given explicitly.
  Run(R"lua(
    local t = {}
    assert(arena.Probe.Carry(t) == t and arena.Probe.Carry(nil) == "none" and arena.Probe.Carry(nil, 3) == 3)
  )lua");
  // A vector bound as a field type is still unknown inside std::any. The assignment also ends the
  // record's hold on itself.
  order->data = std::vector<int>{1};
  EXPECT_THAT(ErrorOf("local x = order.data"), HasSubstr("cannot pass a std::any holding vector"));
  order->data.reset();
}

TEST_F(BindTest, RegistryBindsEveryLaterState) {
  // Applies to states created afterwards. The returned id is needed to take the binder out again.
  int id = lua::Registry::Add(
      [](lua::LuaState& s) { lua::StaticClass(s, "Corvane.Extra").StaticReadOnly("answer", [] { return 42; }); });
  {
    lua::LuaState other;
    other.DoString("assert(Corvane.Extra.answer == 42)");
  }
  {
    // Its owner applies the bindings when it is ready, e.g. after its native
    // modules; until then not even the built-ins exist.
    lua::LuaState later(lua::LuaState::Bindings::ByOwner);
    later.DoString("assert(Corvane == nil and Vector3 == nil and Int64 == nil)");
    // Installs the built-ins together with the registered bindings, as the next chunk checks both.
    lua::Registry::Apply(later);
    later.DoString("assert(Corvane.Extra.answer == 42 and Vector3.New(1, 2, 3).z == 3)");
  }
  // After this a new state no longer has the outer table, so indexing it raises an error.
  lua::Registry::Remove(id);
  lua::LuaState without;
  EXPECT_THROW(without.DoString("return Corvane.Extra.answer"), LuaException);
}

namespace registered {
// Counts how often the binder ran. Scripts read the same variable through a function, so they see
// its value at the time of reading.
int runs = 0;
void BindCounter(lua::LuaState& s) {
  ++runs;
  lua::StaticClass(s, "registered.Counter").StaticReadOnly("runs", [] { return runs; });
}
// Can be called repeatedly, as several users of one module might do, without the binder being
// added twice.
void RegisterCounter() { lua::Registry::AddOnce({BindCounter}); }
}  // namespace registered

TEST_F(BindTest, AModuleRegistersItsBindersOnceHoweverOftenItIsAsked) {
  registered::RegisterCounter();
  registered::RegisterCounter();
  // Set to 0 after registering, so the count covers only the state created next.
  registered::runs = 0;
  lua::LuaState fresh;
  EXPECT_EQ(registered::runs, 1) << "bound once per state";
  EXPECT_EQ(platform::lua::testing::Number(fresh, "registered.Counter.runs"), 1);
}

TEST_F(BindTest, AGlobalResetForgetsTheBindersAndTheNextRegistrationAddsThemAgain) {
  registered::RegisterCounter();
  // The fixture's own reset already ran before this registration, so a second one is needed to
  // drop the binder in mid-test.
  platform::GlobalState::Reset();
  registered::runs = 0;
  {
    lua::LuaState bare;
    EXPECT_EQ(registered::runs, 0) << "forgotten by the reset";
  }
  registered::RegisterCounter();
  registered::RegisterCounter();
  lua::LuaState again;
  EXPECT_EQ(registered::runs, 1) << "added again, once";
  EXPECT_EQ(platform::lua::testing::Number(again, "registered.Counter.runs"), 1);
}

TEST_F(BindTest, BoundClassesAreFoundByTheirFullNames) {
  const auto order = lua::FindBoundClass(lua, "arena.Order");
  ASSERT_TRUE(order.has_value());
  EXPECT_EQ(order->type, std::type_index(typeid(arena::Order)));
  // A class without instances has no C++ type to report unless one is passed here. Without it, as
  // for arena.Probe, the lookup gives void.
  lua::StaticClass(lua, "arena.Typed", typeid(arena::Probe));
  EXPECT_EQ(lua::FindBoundClass(lua, "arena.Typed")->type, std::type_index(typeid(arena::Probe)));
  EXPECT_EQ(lua::FindBoundClass(lua, "arena.Probe")->type, std::type_index(typeid(void)));
  EXPECT_FALSE(lua::FindBoundClass(lua, "Order").has_value()) << "the full name only";
  EXPECT_FALSE(lua::FindBoundClass(lua, "arena.Stance").has_value()) << "an enumeration is no class";
  const std::vector<std::string> names = lua::BoundClassNames(lua);
  // Each name must appear exactly once. Vector3 is in the list although Bind does not mention it,
  // because built-ins are bound classes too.
  for (const char* name : {"arena.Frame", "arena.Weapon", "arena.Order", "arena.Rush", "GameConsts", "Vector3"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}

TEST_F(BindTest, ByteStringsTextKeyedTablesAndReadBackValuesCross) {
  // Bytes appends one zero, so three bytes go in and four come out. Same hands back tables by
  // identity, also from a coroutine, whose stack is separate from the main one.
  Run(R"lua(
    assert(arena.Probe.Bytes("a\0b") == "a\0b\0", "bytes with zeros, both ways")
    local d = arena.Probe.Doubled({a = 1, b = 2})
    assert(d.a == 2 and d.b == 4 and next(arena.Probe.Doubled({})) == nil)
    local t = {}
    assert(arena.Probe.Same(t) == t and arena.Probe.Same("s") == "s" and arena.Probe.Same(nil) == nil)
    assert(arena.Probe.Same(false) == false and arena.Probe.Same(2.5) == 2.5)
    coroutine.wrap(function()
      local u = {}
      assert(arena.Probe.Same(u) == u, "a table from a coroutine comes back as itself")
    end)()
  )lua");
  EXPECT_THAT(ErrorOf("arena.Probe.Bytes(5)"),
              HasSubstr("bad argument #1 to 'Probe.Bytes' (string expected, got number)"));
  // {1} holds its value under the number 1, which cannot become a std::string key; the next check
  // has good keys and names the one whose value is wrong.
  EXPECT_THAT(ErrorOf("arena.Probe.Doubled({1})"), HasSubstr("string keys expected, got a number key"));
  EXPECT_THAT(ErrorOf("arena.Probe.Doubled({a = 1, b = {}})"), HasSubstr("value of 'b': int32 expected, got table"));
  EXPECT_EQ(lua_gettop(lua.L()), 0) << "a refused table leaves the stack as it was";
}

// These are mistakes in the C++ registration code, so they surface as exceptions at the call that
// makes them and not later, when a script first uses the name.
TEST_F(BindTest, MisdeclarationsAreRefusedAtRegistration) {
  EXPECT_THROW(lua::StaticClass(lua, "arena.Order"), std::logic_error) << "a name is bound once";
  EXPECT_THROW(lua::Class<arena::Order>(lua, "arena.Other"), std::logic_error) << "a type is bound once";
  EXPECT_THROW(lua::Class<arena::Frame>(lua, "arena.Frame").Method("armor", &arena::Frame::Armor), std::logic_error);
  // Two dots in a row leave an empty part in the path, which no table could be named after.
  EXPECT_THROW(lua::StaticClass(lua, "arena..Broken"), std::logic_error);
  Run("Occupied = 1");
  // The outer name is already a number, so there is no table in which to place Inner.
  EXPECT_THROW(lua::StaticClass(lua, "Occupied.Inner"), std::logic_error);
}

}  // namespace
