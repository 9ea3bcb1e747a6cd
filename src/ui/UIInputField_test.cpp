/*
 * Tests the filtering input and the password switch on a UI stage. Field builds an input with its
 * label below the stage's root and steps a frame; the tests then type through Insert and read the
 * value back, or ask CheckChar directly.
 */
#include "ui/UIInputField.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/testing/UIStage.h"
#include "ui/UIInputPSW.h"
#include "ui/UiComponents.h"

using namespace platform;
using platform::toolkit::InputField;
using platform::toolkit::Label;

namespace {

class UIInputFieldTest : public toolkit::uitest::UIStage {
 protected:
  template <class T = UIInputField>
  T* Field() {
    GameObject* go = root->CreateChild("input");
    auto* label = go->CreateChild("label")->AddComponent<Label>();
    auto* in = go->AddComponent<T>();
    in->label = label;
    driver->Step();
    return in;
  }
};

TEST_F(UIInputFieldTest, EmojiAndDingbatsAreRefusedOtherCharactersTaken) {
  UIInputField* in = Field();
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"a", "a"},
      {"\xF0\x9F\x98\x80", ""},  // U+1F600, a surrogate pair in UTF-16
      {"b\xF0\x9F\x91\x8D"
       "c",
       "bc"},                            // U+1F44D between letters
      {"\xE2\x9C\x82", ""},              // U+2702, the first dingbat
      {"\xE2\x9E\xB0", ""},              // U+27B0, the last
      {"\xE2\x9E\xB1", "\xE2\x9E\xB1"},  // U+27B1, just past the range
      {"中文", "中文"},
  };
  for (const Case& c : cases) {
    // The text of the case before is cleared, or it would be part of the value compared below.
    in->set_value("");
    in->Insert(c.typed);
    EXPECT_EQ(in->value(), c.kept) << c.typed;
  }
  EXPECT_EQ(in->CheckChar(U'x'), U'x');
  EXPECT_EQ(in->CheckChar(U'\U0001F600'), 0u);
}

TEST_F(UIInputFieldTest, PatternsCanBeClearedAndAddedAndABadOneIsLoggedAndSkipped) {
  UIInputField* in = Field();
  in->ClearPatterns("ignored");
  EXPECT_TRUE(in->patterns.empty());
  in->Insert("\xF0\x9F\x98\x80\xE2\x9C\x82");
  EXPECT_EQ(in->value(), "\xF0\x9F\x98\x80\xE2\x9C\x82") << "with no pattern everything is taken";

  in->set_value("");
  // The open bracket does not compile, so only the second pattern filters: "a1b2" leaves "ab" and
  // the later "3" is refused.
  in->AddPatterns("[0-9");
  in->AddPatterns("[0-9]");
  in->Insert("a1b2");
  // A second insert makes CheckChar ask for the bad pattern again; the error count below must
  // still be one.
  in->Insert("3");
  EXPECT_EQ(in->value(), "ab");
  EXPECT_EQ(in->patterns, (std::vector<std::string>{"[0-9", "[0-9]"}));
  int errors = 0;
  // The search text includes the closing quote, so a message that quotes "[0-9]" would not be
  // counted.
  for (const LogRecord& r : log.records())
    if (r.type == LogType::Error && r.text.find("\"[0-9\"") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1) << "compiled once, logged once";
}

TEST_F(UIInputFieldTest, ACopyKeepsTheInputsSettingsAndFiltersForItself) {
  RegisterUiComponents();
  UIInputField* in = Field();
  in->ClearPatterns("");
  in->AddPatterns("[a]");
  in->characterLimit = 3;
  in->evtKey = "name";
  in->set_value("xy");
  GameObject* copyGo = Instantiate(in->gameObject(), root->transform());
  auto* copy = copyGo->GetComponent<UIInputField>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->patterns, (std::vector<std::string>{"[a]"}));
  EXPECT_EQ(copy->characterLimit, 3);
  EXPECT_EQ(copy->evtKey, "name");
  EXPECT_EQ(copy->value(), "xy");
  EXPECT_EQ(copy->label->gameObject()->transform()->parent()->gameObject(), copyGo) << "its own label";
  copy->ClearPatterns("");
  copy->set_value("");
  // The original's list still holds "[a]", so all three letters would be refused if the copy's
  // callback read that list. Three letters also just fit the copied limit of 3.
  copy->Insert("aaa");
  EXPECT_EQ(copy->value(), "aaa") << "the copy checks with its own list";
  in->set_value("");
  // Clearing the copy's patterns must not reach the original, which still refuses "a".
  in->Insert("ab");
  EXPECT_EQ(in->value(), "b");
}

TEST_F(UIInputFieldTest, ThePasswordSwitchMasksOrShowsTheText) {
  auto* in = Field<InputField>();
  in->set_value("abc");
  GameObject* holder = root->CreateChild("eye");
  // The object is inactive while the switch is added and set up, so that OnEnable first runs with
  // input and isShow in place.
  holder->SetActive(false);
  auto* psw = holder->AddComponent<UIInputPSW>();
  psw->input = in;
  psw->isShow = false;
  holder->SetActive(true);
  EXPECT_EQ(in->inputType, InputField::InputType::Password);
  EXPECT_EQ(in->label->text(), "***");
  // isShow is read in OnEnable only, so a change shows after the object is switched off and on
  // again.
  holder->SetActive(false);
  psw->isShow = true;
  holder->SetActive(true);
  EXPECT_EQ(in->inputType, InputField::InputType::Standard);
  EXPECT_EQ(in->label->text(), "abc");

  // Without an input it does nothing.
  GameObject::Create("lonely")->AddComponent<UIInputPSW>();
}

}  // namespace
