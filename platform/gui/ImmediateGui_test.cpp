#include "platform/gui/ImmediateGui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/gui/Clipboard.h"

using namespace platform;
using namespace platform::gui;

namespace {

// A small panel: a text area, a row of a field and a button.
struct Panel : GuiBehaviour {
  std::string note = "n";
  std::string route;
  std::vector<std::string> sent;
  void OnGUI() override {
    note = GUILayout::TextArea(note, {Width(200), Height(50)});
    GUILayout::BeginHorizontal();
    route = GUILayout::TextField(route, {Width(100)});
    if (GUILayout::Button("Send", {Height(50)})) sent.push_back(route + ":" + note);
    GUILayout::EndHorizontal();
  }
};

struct Thrower : GuiBehaviour {
  void OnGUI() override {
    GUILayout::Button("first");
    throw std::runtime_error("broken panel");
  }
};

class ImmediateGuiTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(ImmediateGuiTest, APassRecordsTheControlsAndAnswersWithWhatTheTesterDid) {
  Panel* panel = GameObject::Create("panel")->AddComponent<Panel>();
  GuiRecorder::DrawAll();
  using K = GuiRecorder::Control::Kind;
  const auto& pass = GuiRecorder::LastPass();
  ASSERT_EQ(pass.size(), 3u);
  EXPECT_EQ(pass[0].kind, K::TextArea);
  EXPECT_EQ(pass[0].text, "n");
  EXPECT_EQ(pass[0].width, 200.0f);
  EXPECT_EQ(pass[0].height, 50.0f);
  EXPECT_EQ(pass[1].kind, K::TextField);
  EXPECT_EQ(pass[1].width, 100.0f);
  EXPECT_EQ(pass[1].height, std::nullopt);
  EXPECT_EQ(pass[2].kind, K::Button);
  EXPECT_EQ(pass[2].text, "Send");
  EXPECT_EQ(pass[1].row, pass[2].row) << "one horizontal group";
  EXPECT_NE(pass[0].row, pass[1].row);
  EXPECT_EQ(pass[2].owner, panel);
  EXPECT_TRUE(panel->sent.empty());

  GuiRecorder::Type(1, "gate.gateHandler.queryEntry");
  GuiRecorder::Type(0, "hello");
  GuiRecorder::Press("Send");
  GuiRecorder::DrawAll();
  EXPECT_EQ(panel->sent, (std::vector<std::string>{"gate.gateHandler.queryEntry:hello"}));
  EXPECT_EQ(GuiRecorder::LastPass()[0].text, "hello");

  GuiRecorder::Press("Nothing by that name");
  GuiRecorder::DrawAll();
  GuiRecorder::DrawAll();
  EXPECT_EQ(panel->sent.size(), 1u) << "a press lasts one pass";
}

TEST_F(ImmediateGuiTest, OnlyActiveEnabledBehavioursDrawAndTheLoopRunsAPassEachFrame) {
  FixedStepDriver driver(0.1);
  LogCapture log;
  GameObject* go = GameObject::Create("panel");
  Panel* panel = go->AddComponent<Panel>();
  GameObject::Create("thrower")->AddComponent<Thrower>();
  GuiRecorder::Press("Send");
  driver.Step();
  EXPECT_EQ(panel->sent.size(), 1u) << "the frame ran the pass";
  EXPECT_TRUE(log.Contains("OnGUI: broken panel"));
  EXPECT_EQ(GuiRecorder::LastPass().size(), 4u) << "what the thrower drew before it threw counts";

  panel->set_enabled(false);
  GuiRecorder::DrawAll();
  EXPECT_EQ(GuiRecorder::LastPass().size(), 1u);
  panel->set_enabled(true);
  go->SetActive(false);
  GuiRecorder::DrawAll();
  EXPECT_EQ(GuiRecorder::LastPass().size(), 1u);
  Object::DestroyImmediate(go);
  GuiRecorder::DrawAll();
  EXPECT_EQ(GuiRecorder::LastPass().size(), 1u);
}

class ClipboardTest : public ImmediateGuiTest {};

TEST_F(ClipboardTest, KeepsTheLastTextUntilTheGlobalReset) {
  GUIUtility::set_systemCopyBuffer("code 42");
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "code 42");
  GlobalState::Reset();
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
}

}  // namespace

namespace {

// Two behaviours: the first tints its label and leaves the colour set.
struct Tinted : GuiBehaviour {
  int clicks = 0;
  void OnGUI() override {
    GUI::Box(Rect(10, 20, 100, 50), "box");
    GUI::color = Color(0, 0, 1);
    GUI::Label(Rect(0, 0, 100, 50), "blue");
    if (GUI::Button(Rect(5, 5, 80, 20), "go")) ++clicks;
  }
};
struct Plain : GuiBehaviour {
  void OnGUI() override { GUI::Label(Rect(1, 2, 3, 4), "plain"); }
};

}  // namespace

TEST_F(ImmediateGuiTest, PlacedControlsRecordTheirRectangleAndColourAndButtonsAnswerOnce) {
  auto* tinted = GameObject::Create("tinted")->AddComponent<Tinted>();
  GameObject::Create("plain")->AddComponent<Plain>();
  GuiRecorder::Press("go");
  GuiRecorder::DrawAll();
  const auto& pass = GuiRecorder::LastPass();
  ASSERT_EQ(pass.size(), 4u);
  EXPECT_EQ(pass[0].kind, GuiRecorder::Control::Kind::Box);
  EXPECT_EQ(pass[0].rect, Rect(10, 20, 100, 50));
  EXPECT_EQ(pass[0].color, Color::white());
  EXPECT_EQ(pass[1].kind, GuiRecorder::Control::Kind::Label);
  EXPECT_EQ(pass[1].color, Color(0, 0, 1));
  EXPECT_EQ(pass[2].color, Color(0, 0, 1));
  EXPECT_EQ(pass[3].text, "plain");
  EXPECT_EQ(pass[3].color, Color::white()) << "each behaviour starts in white";
  EXPECT_EQ(GUI::color, Color::white()) << "the pass leaves the colour white";
  EXPECT_EQ(tinted->clicks, 1);
  GuiRecorder::DrawAll();
  EXPECT_EQ(tinted->clicks, 1);
}
