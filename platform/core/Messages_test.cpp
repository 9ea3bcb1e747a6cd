/*
 * Tests message delivery to components and, at the end, the device identifier of SystemInfo. The
 * message tests share a fixture that registers handlers afresh; receivers write to a global
 * journal, and errors are read from a log capture. Each test thus checks three things about Send:
 * the returned count, what the handlers recorded, and what was logged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Messages.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SystemInfo.h"

using namespace platform;

namespace {

// Shared by the handlers and emptied in SetUp, so entries do not carry over between tests of the
// fixture.
std::vector<std::string> journal;

struct Receiver : MonoBehaviour {
  void Hear(const std::string& text) { journal.push_back("Receiver:" + text); }
};
struct Thrower : MonoBehaviour {
  void Hear(const std::string&) { throw std::runtime_error("bad text"); }
};
// Inherits Hear as a method but has no registration of its own, which is what delivery looks up.
struct Subclass : Receiver {};
struct Deaf : MonoBehaviour {};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the Register calls, because this reset also forgets registered handlers.
    GlobalState::Reset();
    journal.clear();
    Messages::Register<Receiver>("Hear", &Receiver::Hear);
    Messages::Register<Thrower>("Hear", &Thrower::Hear);
  }
  void TearDown() override { GlobalState::Reset(); }
  LogCapture log;
};

TEST_F(MessagesTest, DeliversToEachRegisteredClassInComponentOrder) {
  GameObject* go = GameObject::Create("Target");
  // The thrower goes first, so the later journal entries prove that delivery survives an
  // exception.
  go->AddComponent<Thrower>();
  go->AddComponent<Deaf>();
  go->AddComponent<Subclass>();
  go->AddComponent<Receiver>();
  go->AddComponent<Receiver>();

  EXPECT_EQ(Messages::Send(go, "Hear", "hi"), 3) << "the thrower counts, Deaf and the subclass do not";
  EXPECT_EQ(journal, (std::vector<std::string>{"Receiver:hi", "Receiver:hi"}))
      << "delivery goes on after a handler throws";
  EXPECT_TRUE(log.Contains("Message 'Hear' failed: bad text"));

  // A lambda converts to the std::function overload, while SetUp used the one for member pointers;
  // both write to the same entry for the class and name.
  Messages::Register<Receiver>("Hear", [](Receiver&, const std::string& t) { journal.push_back("again:" + t); });
  journal.clear();
  Messages::Send(go, "Hear", "x");
  EXPECT_EQ(journal, (std::vector<std::string>{"again:x", "again:x"})) << "a second registration replaces the first";
}

TEST_F(MessagesTest, MissingReceiversAndTargetsAreLoggedErrors) {
  GameObject* deaf = GameObject::Create("Deaf");
  deaf->AddComponent<Deaf>();
  GameObject* gone = GameObject::Create("Gone");
  Receiver* r = gone->AddComponent<Receiver>();
  // Only the component is destroyed. The object itself stays a live target, so the expected error
  // speaks of a missing receiver, not a missing target.
  Object::DestroyImmediate(r);

  struct Case {
    const char* name;
    GameObject* target;
    const char* logged;
  } cases[] = {
      {"no handler on the object", deaf, "Message 'Hear' has no receiver on Deaf"},
      {"handler's component destroyed", gone, "Message 'Hear' has no receiver on Gone"},
      {"no object", nullptr, "Message 'Hear' has no target object"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a match must come from the Send that follows.
    log.Clear();
    EXPECT_EQ(Messages::Send(c.target, "Hear", "x"), 0) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
  }
  EXPECT_TRUE(journal.empty());
}

// Covers the form of a generated identifier (32 lowercase hex digits), its stability between
// calls, and a set value taking its place.
TEST(SystemInfoTest, DeviceIdentifierIsGeneratedOnceUnlessSet) {
  SystemInfo::SetDeviceUniqueIdentifier("");
  const std::string first = SystemInfo::deviceUniqueIdentifier();
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first) << "stable for the process";

  SystemInfo::SetDeviceUniqueIdentifier("device-7");
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "device-7");
  SystemInfo::SetDeviceUniqueIdentifier("");
  EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), "device-7");
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier().size(), 32u);
}

}  // namespace
