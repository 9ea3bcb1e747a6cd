/*
 * Checks the label's measuring rule, its overflow methods and its translation with exact sizes.
 * Each test starts from a global reset and a fresh label, since measuring goes through
 * TextSettings that outlive a label. Fields such as width or spacingX are written directly and
 * take effect at the next measurement, while Start() is called by hand.
 */
#include "platform/toolkit/Label.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Toolkit.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    RegisterComponents();
    label = GameObject::Create("title")->AddComponent<Label>();
  }
  void TearDown() override { GlobalState::Reset(); }
  Label* label = nullptr;
};

TEST_F(LabelTest, GetTextSizeMeasuresWithTheLabelsSettingsAndRounds) {
  // An odd font size makes an ASCII character 10.5 wide, so three of them end on a half and show
  // the rounding.
  label->fontSize = 21;
  label->width = 400;
  struct Case {
    std::string content;
    int32_t spacingX;
    Vector2 size;
  } cases[] = {
      {"", 0, {0, 0}},        {"abc", 0, {32, 21}},                     // 31.5 rounds up
      {"ab", 0, {21, 21}},    {"[ff0000]红[-][u]字[/u]", 0, {42, 21}},  // codes take no room
      {"abc", 3, {38, 21}},                                             // 31.5 + 2 x 3
      {"a\nbb", 0, {21, 42}},
  };
  for (const auto& c : cases) {
    label->spacingX = c.spacingX;
    EXPECT_EQ(label->GetTextSize(c.content, true), c.size) << c.content;
  }
  EXPECT_EQ(TextSettings::Current().fontSize, 21) << "the shared settings hold this label's";
}

TEST_F(LabelTest, GetTextSizeIsZeroWhileTheSharedSettingsHoldNoRegion) {
  // A width below 1 means no region. The call returns before loading the label, so the shared
  // values set here stay until the next lines change them.
  TextSettings::Current().regionWidth = 0.5f;
  EXPECT_EQ(label->GetTextSize("abc", true), Vector2(0, 0));
  TextSettings::Current().regionWidth = 100;
  TextSettings::Current().regionHeight = -1;
  EXPECT_EQ(label->GetTextSize("abc", true), Vector2(0, 0));
  TextSettings::Current().regionHeight = 0;
  // Now the label is loaded and measured: three characters of 10 at the default font size 20.
  EXPECT_EQ(label->GetTextSize("abc", true), Vector2(30, 20)) << "a height of 0 is a region";
}

TEST_F(LabelTest, OverflowIsAppliedWhenTheTextIsSet) {
  struct Case {
    Label::Overflow overflow;
    std::string text;
    int32_t width, height, fontSize;  // after
  } cases[] = {
      {Label::Overflow::ResizeFreely, "abcdefghij", 100, 20, 20},  // 10 x 10 units
      {Label::Overflow::ResizeFreely, "abcdefghijklmnop", 160, 20, 20},
      {Label::Overflow::ResizeHeight, "abcdefghijklmnop", 60, 60, 20},  // wraps at 60: 6 + 6 + 4
      {Label::Overflow::ShrinkContent, "abcdefghijkl", 60, 20, 10},     // 120 wide at 20, fits at 10
      {Label::Overflow::ClampContent, "abcdefghijklmnop", 60, 20, 20},
  };
  for (const auto& c : cases) {
    // The resizing methods write to the box, so each case sets it again.
    label->width = 60;
    label->height = 20;
    label->overflowMethod = c.overflow;
    // Two neighbouring cases share a text, and set_text ignores a text equal to the current one;
    // clearing it first makes the overflow method run.
    label->set_text("");
    label->set_text(c.text);
    EXPECT_EQ(label->width, c.width) << c.text;
    EXPECT_EQ(label->height, c.height) << c.text;
    EXPECT_EQ(label->finalFontSize(), c.fontSize) << c.text;
  }
}

TEST_F(LabelTest, TheTextIsTranslatedWhenSetAndAgainWhenTheLabelStarts) {
  std::string language = "cn";
  Services s;
  // The filter holds `language` by reference, so changing the variable changes the translation
  // without installing the services again.
  s.textFilter = [&](std::string_view t) { return language == "cn" || t != "确定" ? std::string(t) : "OK"; };
  Services::Install(s);
  label->set_text("确定");
  EXPECT_EQ(label->text(), "确定");
  language = "en";
  label->Start();
  EXPECT_EQ(label->text(), "OK");
  const int changes = label->changeCount();
  label->Start();
  EXPECT_EQ(label->changeCount(), changes) << "an unchanged translation sets nothing";
  label->isGray = true;
  EXPECT_EQ(label->DrawnEffectColor(), Color(71.0f / 255, 71.0f / 255, 71.0f / 255, 1));
}

}  // namespace
