#include "platform/gui/Selectable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Gui.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

using namespace platform;
using namespace platform::gui;

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    RegisterComponents();
  }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(WidgetsTest, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
  UIEvent<int> event;
  std::string calls;
  event.AddListener([&](int v) { calls += "a" + std::to_string(v); });
  const int broken = event.AddListener([](int) { throw std::runtime_error("boom"); });
  event.AddListener([&](int v) { calls += "c" + std::to_string(v); });
  EXPECT_EQ(event.AddListener(nullptr), 0);
  LogCapture log;
  event.Invoke(1);
  EXPECT_EQ(calls, "a1c1");
  EXPECT_TRUE(log.Contains(LogType::Error, "boom"));
  event.RemoveListener(broken);
  event.Invoke(2);
  EXPECT_EQ(calls, "a1c1a2c2");
  EXPECT_EQ(event.listenerCount(), 2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(WidgetsTest, PressesReachOnlyInteractableWidgets) {
  GameObject* panel = GameObject::Create("panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  GameObject* go = panel->CreateChild("ok");
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  struct Case {
    const char* name;
    std::function<void()> set;
    int heard;  // triggers that hear a pointer click
    bool clicks;
  };
  const Case cases[] = {
      {"ready", [] {}, 1, true},
      {"not interactable", [&] { button->interactable = false; }, 1, false},
      {"disabled", [&] { button->set_enabled(false); }, 0, false},
      {"inactive", [&] { go->SetActive(false); }, 0, false},
      {"group switched off", [&] { group->interactable = false; }, 1, false},
      {"group switched off, but disabled",
       [&] {
         group->interactable = false;
         group->set_enabled(false);
       },
       1, true},
      {"a nearer group ignores its parents",
       [&] {
         group->interactable = false;
         go->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       1, true},
  };
  for (const Case& c : cases) {
    c.set();
    clicks = 0;
    button->Click();
    EXPECT_EQ(ExecutePointerEvent(go, PointerEvent::Click), c.heard) << c.name;
    EXPECT_EQ(clicks, c.clicks ? 2 : 0) << c.name;
    button->interactable = true;
    button->set_enabled(true);
    go->SetActive(true);
    group->interactable = true;
    group->set_enabled(true);
    if (auto* own = go->GetComponent<CanvasGroup>()) Object::DestroyImmediate(own);
  }
}

TEST_F(WidgetsTest, PointerTriggersHearTheirEventsAndOneThatThrowsDoesNotStopTheRest) {
  struct Recorder : PointerEventTrigger {
    std::string* out = nullptr;
    bool fail = false;
    void OnPointerClick(const PointerEventData& d) override { Note("click" + std::to_string(d.pointerId)); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void Note(const std::string& what) {
      if (fail) throw std::runtime_error("handler down");
      *out += what + " ";
    }
  };
  GameObject* go = GameObject::Create("hot");
  std::string heard;
  auto* bad = go->AddComponent<Recorder>();
  bad->out = &heard;
  bad->fail = true;
  go->AddComponent<Recorder>()->out = &heard;
  LogCapture log;
  for (PointerEvent e :
       {PointerEvent::Down, PointerEvent::Up, PointerEvent::Click, PointerEvent::Enter, PointerEvent::Exit})
    EXPECT_EQ(ExecutePointerEvent(go, e, {{1, 2}, 3}), 2);
  EXPECT_EQ(heard, "down up click3 enter exit ");
  EXPECT_EQ(log.size(), 5u);
  EXPECT_EQ(ExecutePointerEvent(nullptr, PointerEvent::Click), 0);
}

TEST_F(WidgetsTest, ValueWidgetsReportChangesOnly) {
  GameObject* go = GameObject::Create("widgets");
  std::vector<std::string> seen;

  auto* toggle = go->AddComponent<Toggle>();
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on ? "on" : "off"); });
  ExecutePointerEvent(go, PointerEvent::Click);
  toggle->set_isOn(true);  // no change
  ExecutePointerEvent(go, PointerEvent::Click);
  toggle->SetIsOnWithoutNotify(true);
  toggle->set_isOn(true);
  toggle->interactable = false;
  toggle->OnPointerClick({});
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "off"}));
  EXPECT_TRUE(toggle->isOn());

  seen.clear();
  auto* slider = go->AddComponent<Slider>();
  slider->minValue = 0.2f;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(std::to_string(v).substr(0, 4)); });
  slider->set_value(0.1f);
  slider->set_value(0.2f);
  slider->set_value(5);
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"0.20", "1.00"}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.375f);
  slider->wholeNumbers = true;
  slider->maxValue = 10;
  slider->set_value(3.6f);
  EXPECT_EQ(slider->value(), 4);

  auto* caption = GameObject::Create("caption")->AddComponent<Text>();
  auto* input = go->AddComponent<InputField>();
  input->textComponent = caption;
  std::vector<std::string> typed, ended;
  input->onValueChanged.AddListener([&](const std::string& t) { typed.push_back(t); });
  input->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  input->Type("12");
  input->set_text("12");
  input->EndEdit();
  input->interactable = false;
  input->Type("x");
  input->SetTextWithoutNotify("7");
  EXPECT_EQ(typed, std::vector<std::string>{"12"});
  EXPECT_EQ(ended, std::vector<std::string>{"12"});
  EXPECT_EQ(caption->text, "7");

  auto* dropdown = go->AddComponent<Dropdown>();
  dropdown->captionText = caption;
  std::vector<int> chosen;
  dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  dropdown->set_value(3);
  EXPECT_EQ(dropdown->value(), 0) << "no options";
  dropdown->AddOptions({"0", "90", "180"});
  EXPECT_EQ(caption->text, "0");
  dropdown->set_value(9);
  dropdown->set_value(-1);
  EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(caption->text, "90");
  dropdown->ClearOptions();
  EXPECT_EQ(caption->text, "");
}

TEST_F(WidgetsTest, TheUsersChoicesReachOnlyWidgetsTheUserCanWork) {
  GameObject* panel = GameObject::Create("panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* dropdown = panel->CreateChild("rotate")->AddComponent<Dropdown>();
  dropdown->AddOptions({"0", "90", "180", "270"});
  auto* slider = panel->CreateChild("zoom")->AddComponent<Slider>();
  GameObject* view = panel->CreateChild("view");
  view->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = view->CreateChild("content");
  scroll->content = content->AddComponent<RectTransform>();

  struct Case {
    const char* name;
    std::function<void()> set;
    bool widgets;  // the dropdown and the slider follow
    bool view;     // the content follows a drag
  };
  const Case cases[] = {
      {"ready", [] {}, true, true},
      {"group switched off", [&] { group->interactable = false; }, false, true},
      {"panel hidden", [&] { panel->SetActive(false); }, false, false},
      {"view disabled", [&] { scroll->set_enabled(false); }, true, false},
  };
  for (const Case& c : cases) {
    dropdown->SetValueWithoutNotify(0);
    slider->SetValueWithoutNotify(0);
    content->transform()->set_localPosition({});
    c.set();
    dropdown->Choose(2);
    slider->Slide(0.5f);
    scroll->Drag({-30, 40});
    EXPECT_EQ(dropdown->value(), c.widgets ? 2 : 0) << c.name;
    EXPECT_EQ(slider->value(), c.widgets ? 0.5f : 0.0f) << c.name;
    EXPECT_EQ(content->transform()->localPosition(), c.view ? Vector3(-30, 40, 0) : Vector3()) << c.name;
    group->interactable = true;
    panel->SetActive(true);
    scroll->set_enabled(true);
  }
  scroll->vertical = false;
  content->transform()->set_localPosition({});
  scroll->Drag({-30, 40});
  EXPECT_EQ(content->transform()->localPosition(), Vector3(-30, 0, 0)) << "along the switched-on axes only";
}

TEST_F(WidgetsTest, CopiesOfATemplateKeepTheirValuesAndPointIntoTheirOwnTree) {
  auto tpl = GameObject::CreateDetached("window");
  tpl->AddComponent<RectTransform>()->sizeDelta = {300, 200};
  GameObject* b = tpl->CreateChild("btn");
  auto* image = b->AddComponent<Image>();
  image->color = Color(1, 0, 0, 1);
  auto* button = b->AddComponent<Button>();
  button->targetGraphic = image;
  auto* drop = tpl->CreateChild("drop")->AddComponent<Dropdown>();
  drop->AddOptions({"EARTH", "UNIVERSE"});
  drop->SetValueWithoutNotify(1);
  auto* toggle = tpl->CreateChild("t")->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(true);

  LogCapture log;
  GameObject* copy = Instantiate(tpl.get());
  EXPECT_EQ(log.size(), 0u) << "every component registered";
  auto* copiedButton = copy->transform()->Find("btn")->gameObject()->GetComponent<Button>();
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_EQ(copiedButton->image(), copy->transform()->Find("btn")->gameObject()->GetComponent<Image>());
  EXPECT_EQ(copiedButton->image()->color, Color(1, 0, 0, 1));
  auto* copiedDrop = copy->transform()->Find("drop")->gameObject()->GetComponent<Dropdown>();
  ASSERT_EQ(copiedDrop->options.size(), 2u);
  EXPECT_EQ(copiedDrop->options[1].text, "UNIVERSE");
  EXPECT_EQ(copiedDrop->value(), 1);
  EXPECT_TRUE(copy->transform()->Find("t")->gameObject()->GetComponent<Toggle>()->isOn());
  EXPECT_EQ(RectTransform::Of(copy)->sizeDelta, Vector2(300, 200));

  auto s = Sprite::Create("icon", nullptr, {0, 0, 40, 30});
  copiedButton->image()->sprite = s.get();
  copiedButton->image()->SetNativeSize();
  EXPECT_EQ(RectTransform::Of(copiedButton->gameObject()), nullptr);
  auto* rect = copiedButton->gameObject()->AddComponent<RectTransform>();
  copiedButton->image()->SetNativeSize();
  EXPECT_EQ(rect->sizeDelta, Vector2(40, 30));
}

}  // namespace
