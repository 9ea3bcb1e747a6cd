#include "platform/android/Interop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Messages.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;
using namespace platform::android;

namespace {

constexpr std::string_view kBridge = "com.example.Bridge";

class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(InteropTest, RecordsCallsAndAnswersFromTheTable) {
  Interop::Answer(kBridge, "Read", std::string("any"));
  Interop::Answer(kBridge, "Read", std::string("for x"), std::vector<Value>{std::string("x")});
  Interop::Answer(kBridge, "Level", 0.75);
  Interop::Fail(kCurrentActivity, "Pay", "no store");

  struct Case {
    const char* name;
    std::string className;
    std::string method;
    std::vector<Value> args;
    Value expected;
  } cases[] = {
      {"arguments that match an entry", std::string(kBridge), "Read", {std::string("x")}, std::string("for x")},
      {"other arguments take the method's answer",
       std::string(kBridge),
       "Read",
       {std::string("y")},
       std::string("any")},
      {"no arguments", std::string(kBridge), "Read", {}, std::string("any")},
      {"a number", std::string(kBridge), "Level", {}, 0.75},
      {"unanswered is null", std::string(kBridge), "Other", {1.0}, Value{}},
      {"the same name on the activity is another method", std::string(kCurrentActivity), "Read", {}, Value{}},
  };
  std::vector<Call> expectedCalls;
  for (const auto& c : cases) {
    Value got = c.className.empty() ? Interop::CallActivity(c.method, c.args)
                                    : Interop::CallStatic(c.className, c.method, c.args);
    EXPECT_EQ(got, c.expected) << c.name;
    expectedCalls.push_back(Call{c.className, c.method, c.args});
  }

  try {
    Interop::CallActivity("Pay", {std::string("{}")});
    ADD_FAILURE() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "no store");
  }
  expectedCalls.push_back(Call{"", "Pay", {std::string("{}")}});
  EXPECT_EQ(Interop::Calls(), expectedCalls) << "failed calls are recorded too";

  Interop::Reset();
  EXPECT_TRUE(Interop::Calls().empty());
  EXPECT_EQ(Interop::CallStatic(kBridge, "Read"), Value{}) << "answers are forgotten";
}

TEST_F(InteropTest, HandlesReachTheActivityAndClassesAndAreCounted) {
  Interop::Answer(kCurrentActivity, "Ping", std::string("pong"));
  Interop::Answer(kBridge, "Level", 0.5);
  Interop::Answer(kBridge, "Name", std::string("n"));
  ASSERT_EQ(Interop::LiveHandles(), 0);
  {
    JavaObject player = JavaObject::PlayerClass();
    JavaObject activity = player.GetStatic("currentActivity");
    EXPECT_EQ(Interop::LiveHandles(), 2);
    EXPECT_EQ(activity.Call("Ping"), Value(std::string("pong")));
    JavaObject moved = std::move(activity);
    EXPECT_EQ(Interop::LiveHandles(), 2) << "a moved handle is still one handle";
    EXPECT_THROW(player.GetStatic("other"), JavaException);

    JavaObject bridge = JavaObject::Class(kBridge);
    EXPECT_EQ(bridge.CallStaticFloat("Level"), 0.5f);
    EXPECT_EQ(bridge.CallStaticFloat("Unanswered"), 0.0f) << "a float method always gives a number";
    EXPECT_THROW(bridge.CallStaticFloat("Name"), JavaException) << "a text is no float";
    EXPECT_EQ(bridge.CallStaticString("Name"), std::optional<std::string>("n"));
    EXPECT_EQ(bridge.CallStaticString("Unanswered"), std::nullopt);
    EXPECT_THROW(bridge.CallStaticString("Level"), JavaException) << "a number is no String";
  }
  EXPECT_EQ(Interop::LiveHandles(), 0);
  EXPECT_EQ(Interop::Calls().front(), (Call{"", "Ping", {}}));
}

TEST_F(InteropTest, HashMapsHoldBoxedStringsAndDoublesInPutOrder) {
  {
    JavaObject map = JavaObject::New("java.util.HashMap", {2.0});
    JavaObject key = JavaObject::New("java.lang.String", {std::string("lv")});
    JavaObject twelve = JavaObject::New("java.lang.Double", {std::string("12")});
    EXPECT_EQ(map.Call("put", {key.AsValue(), twelve.AsValue()}), Value{});
    map.Call("put", {std::string("name"), JavaObject::New("java.lang.String", {std::string("Ace")}).AsValue()});
    EXPECT_EQ(
        map.Call("put", {std::string("lv"), JavaObject::New("java.lang.Double", {std::string(" 1.5e1 ")}).AsValue()}),
        Value(12.0))
        << "a key put again keeps its place and gives the old value";
    const JavaHashMap expected{2, {{"lv", 15.0}, {"name", std::string("Ace")}}};
    EXPECT_EQ(map.AsValue(), Value(expected));
    ASSERT_NE(expected.Find("name"), nullptr);
    EXPECT_EQ(expected.Find("none"), nullptr);
    EXPECT_THROW(map.Call("remove", {std::string("lv")}), JavaException);
    EXPECT_THROW(map.Call("put", {1.0, 2.0}), JavaException) << "keys are strings";
    EXPECT_EQ(Interop::LiveHandles(), 3) << "the map, the key and the number; the temporaries are gone";
  }
  struct Case {
    const char* text;
    bool number;
  } doubles[] = {{"12", true}, {"-0.25", true}, {"NaN", true},   {"-Infinity", true},
                 {"", false},  {"12x", false},  {"True", false}, {"1,5", false}};
  for (const auto& c : doubles) {
    if (c.number) {
      EXPECT_NO_THROW(JavaObject::New("java.lang.Double", {std::string(c.text)})) << c.text;
    } else {
      try {
        JavaObject::New("java.lang.Double", {std::string(c.text)});
        ADD_FAILURE() << c.text;
      } catch (const JavaException& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("java.lang.NumberFormatException: For input string: \"") + c.text + "\"");
      }
    }
  }
  EXPECT_THROW(JavaObject::New("java.util.TreeMap"), JavaException);
  EXPECT_EQ(Interop::LiveHandles(), 0) << "handles of failed calls are released too";
  EXPECT_TRUE(Interop::Calls().empty()) << "boxing and puts are not calls of the list";
}

struct Listener : MonoBehaviour {
  std::vector<std::string> heard;
  void OnNative(const std::string& text) { heard.push_back(text); }
};

TEST_F(InteropTest, MessagesReachTheNamedObject) {
  Messages::Register<Listener>("OnNative", &Listener::OnNative);
  Listener* listener = GameObject::Create("Engine")->AddComponent<Listener>();
  GameObject::Create("Other")->AddComponent<Listener>();
  LogCapture log;

  EXPECT_EQ(Interop::SendMessage("Engine", "OnNative", R"({"mark":"m"})"), 1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{R"({"mark":"m"})"}));

  EXPECT_EQ(Interop::SendMessage("Missing", "OnNative", "x"), 0);
  EXPECT_TRUE(log.Contains("no active object named 'Missing'"));
  listener->gameObject()->SetActive(false);
  EXPECT_EQ(Interop::SendMessage("Engine", "OnNative", "y"), 0) << "an inactive object is not found";
  EXPECT_EQ(listener->heard.size(), 1u);

  Messages::Unregister<Listener>("OnNative");
}

}  // namespace
