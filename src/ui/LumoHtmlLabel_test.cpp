/*
 * Checks where the HTML label puts its copies and how it styles them. Each test sets up a
 * template, runs Refresh through Layout and compares the text and local position of the copies
 * with values worked out from a fixed character width. The global state is reset before and after
 * each test, while within a test one template and one component serve several layouts in turn.
 */
#include "ui/LumoHtmlLabel.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Toolkit.h"

using namespace platform;
using platform::toolkit::Label;
using platform::toolkit::Widget;

namespace {

// The position is local to the template's parent with y pointing up, so lower lines have smaller y
// values.
struct Piece {
  std::string text;
  float x, y;
};

// The toolkit's fixed-advance measure: an ASCII character is fontSize / 2
// wide, a line fontSize high.
class LumoHtmlLabelTest : public ::testing::Test {
 protected:
  // At font size 20 a character is 10 wide, so the width of 100 holds ten on a line. The template
  // sits under a panel of its own and the component on a separate object, so the panel's children
  // are just the template and its copies.
  void SetUp() override {
    GlobalState::Reset();
    toolkit::RegisterComponents();
    GameObject* panel = GameObject::Create("panel");
    GameObject* tplGo = panel->CreateChild("tpl");
    tplGo->CreateChild("underline");
    tpl = tplGo->AddComponent<Label>();
    tpl->width = 100;
    tpl->height = 40;
    tpl->fontSize = 20;
    tpl->pivot = Widget::Pivot::TopLeft;
    tpl->color = Color{0.5f, 0.5f, 0.5f, 1};
    html = GameObject::Create("html")->AddComponent<LumoHtmlLabel>();
    html->label = tpl;
  }
  void TearDown() override { GlobalState::Reset(); }

  // Text and positions are taken out by value because the next Refresh destroys the labels they
  // came from.
  std::vector<Piece> Layout(const std::string& text) {
    html->text = text;
    html->Refresh();
    std::vector<Piece> out;
    for (Label* l : html->copies())
      out.push_back({l->text(), l->transform()->localPosition().x, l->transform()->localPosition().y});
    return out;
  }

  Label* tpl = nullptr;
  LumoHtmlLabel* html = nullptr;
};

// In the mixed-size case the first line is 40 high, so the 20-high "a" starts at -20 and ends at
// -40, level with the bottom of "b". The empty separator has no height and lies on that edge, at x
// = 10 + 20 = 30.
TEST_F(LumoHtmlLabelTest, RunsWrapAndShareTheBottomEdgeOfTheirLine) {
  struct Case {
    const char* name;
    Widget::Pivot pivot;
    Vector3 position;
    std::string text;
    std::vector<Piece> pieces;
  } cases[] = {
      {"split at the last fitting character",
       Widget::Pivot::TopLeft,
       {0, 0, 0},
       "abcdefghijkl",
       {{"abcdefghij", 0, 0}, {"kl", 0, -20}}},
      // The paragraph separator is an empty copy that ends the line.
      {"mixed sizes share the bottom edge",
       Widget::Pivot::TopLeft,
       {0, 0, 0},
       "<p>a<span style=\"font-size:40px;\">b</span></p><p>c</p>",
       {{"a", 0, -20}, {"b", 10, 0}, {"", 30, -40}, {"c", 0, -40}}},
      {"the centre pivot lays out from the top-left corner",
       Widget::Pivot::Center,
       {50, 10, 0},
       "abcdefghijk",
       {{"abcdefghij", 0, 30}, {"k", 0, 10}}},
      {"the bottom-right pivot", Widget::Pivot::BottomRight, {100, 0, 0}, "ab", {{"ab", 0, 40}}},
      {"text around a break is split at it",
       Widget::Pivot::TopLeft,
       {0, 0, 0},
       "ab<br/>cd",
       {{"ab", 0, 0}, {"cd", 0, -20}}},
      {"a run that does not fit the rest of a line continues on the next",
       Widget::Pivot::TopLeft,
       {0, 0, 0},
       "abcdefghi<u>xy</u>",
       {{"abcdefghi", 0, 0}, {"x", 90, 0}, {"y", 0, -20}}},
      {"a line with no room for one more character ends before the run",
       Widget::Pivot::TopLeft,
       {0, 0, 0},
       "abcdefghij<u>x</u>",
       {{"abcdefghij", 0, 0}, {"x", 0, -20}}},
  };
  for (const auto& c : cases) {
    tpl->pivot = c.pivot;
    // The expected positions undo the pivot. A 100 by 40 box centred on (50, 10) has its top-left
    // corner at (0, 30), and one whose bottom-right corner is (100, 0) has it at (0, 40).
    tpl->transform()->set_localPosition(c.position);
    const auto got = Layout(c.text);
    // Stops the test on a count mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.pieces.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.pieces[i].text) << c.name << " #" << i;
      EXPECT_FLOAT_EQ(got[i].x, c.pieces[i].x) << c.name << " #" << i;
      EXPECT_FLOAT_EQ(got[i].y, c.pieces[i].y) << c.name << " #" << i;
    }
    EXPECT_FALSE(tpl->gameObject()->activeSelf()) << c.name << ": the template stays hidden";
  }
}

// No character fits in a width of 5, yet each line must still take one or the layout would not
// advance. The third line starts at -2 * 20 = -40, and the multi-byte last character stays whole.
TEST_F(LumoHtmlLabelTest, ATemplateNarrowerThanOneGlyphPutsOneCharacterOnEachLine) {
  tpl->width = 5;
  const auto got = Layout("ab红");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].text, "红");
  EXPECT_FLOAT_EQ(got[2].y, -40);
}

// The third run pairs a bad colour with a valid font size, which shows that one unusable property
// does not discard the rest of the style.
TEST_F(LumoHtmlLabelTest, CopiesTakeTheRunsStyleAndOnlyUnderlinedOnesKeepTheUnderline) {
  Layout(
      "<u><strong>a</strong></u><em><span style=\"color:#ff0000;\">b</span></em>"
      "<span style=\"color:#zz;font-size:30px;\">c</span>");
  const auto copies = html->copies();
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0]->fontStyle, Label::FontStyle::Bold);
  EXPECT_NE(copies[0]->transform()->Find("underline"), nullptr);
  EXPECT_EQ(copies[0]->fontSize, 20);
  EXPECT_EQ(copies[1]->fontStyle, Label::FontStyle::Italic);
  EXPECT_EQ(copies[1]->transform()->Find("underline"), nullptr);
  EXPECT_EQ(copies[1]->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(copies[2]->color, tpl->color) << "a colour that is not hexadecimal is the template's";
  EXPECT_EQ(copies[2]->fontSize, 30);
  for (Label* l : copies) {
    EXPECT_EQ(l->pivot, Widget::Pivot::TopLeft);
    EXPECT_EQ(l->overflowMethod, Label::Overflow::ResizeFreely);
    // Copies are siblings of the template, so their local positions can be compared with the
    // template's own.
    EXPECT_EQ(l->transform()->parent(), tpl->transform()->parent());
  }
}

TEST_F(LumoHtmlLabelTest, RefreshReplacesThePreviousLayoutAndNoRunsCreatesNothing) {
  Layout("abc");
  // A Ref tests false once its object is destroyed, so it can be checked after the next layout,
  // where a raw pointer would dangle.
  Ref<GameObject> first(html->copies().at(0)->gameObject());
  Layout("de");
  EXPECT_FALSE(first) << "the earlier copy is destroyed";
  // The two children are the template and the single copy for "de".
  EXPECT_EQ(tpl->transform()->parent()->childCount(), 2);
  EXPECT_TRUE(Layout("<p></p>").empty());
  EXPECT_EQ(tpl->transform()->parent()->childCount(), 1) << "only the template is left";
  EXPECT_FALSE(tpl->gameObject()->activeSelf());
}

TEST_F(LumoHtmlLabelTest, ATemplateWithoutUnderlineOrNoTemplateAtAll) {
  Object::DestroyImmediate(tpl->transform()->Find("underline")->gameObject());
  EXPECT_EQ(Layout("ab").size(), 1u);
  html->label = nullptr;
  EXPECT_EQ(Layout("x").size(), 1u) << "without a template nothing changes";
}

}  // namespace
