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
      {"other arguments take the method's answer", std::string(kBridge), "Read", {std::string("y")},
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
