/*
 * Checks how marked spans become links, from the rewritten label text to the tap rectangles and
 * the event a tap sends. Each test sets the text and options, calls SetLinkText and reads the
 * outcome from the label, linkInfos, the children of the link's parent holder or the log. The
 * holder is made for the first text with links and kept afterwards, while its rectangles are
 * replaced by each call, so one fixture can run many texts in a row.
 */
#include "ui/LumoLinkText.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/testing/UIStage.h"
#include "settings/Debug.h"

using namespace platform;
using platform::toolkit::ButtonScale;
using platform::toolkit::Label;

namespace {

// A label 100 wide and 40 high at the UI root's origin, its font 20: an
// ASCII character is 10 wide, so a line holds 10 of them.
class LumoLinkTextTest : public toolkit::uitest::UIStage {
 protected:
  // A non-empty clickEvent gives every link a key; a link without one gets no rectangle.
  void SetUp() override {
    UIStage::SetUp();
    GameObject* go = root->CreateChild("desc");
    go->set_layer(kUILayer);
    label = go->AddComponent<Label>();
    label->width = 100;
    label->height = 40;
    label->fontSize = 20;
    label->pivot = Label::Pivot::TopLeft;
    link = go->AddComponent<LumoLinkText>();
    link->label = label;
    link->clickEvent = "open";
  }
  // The position is the rectangle's centre relative to the holder, and the size is that of its
  // collider, addHeight included.
  struct Rect {
    Vector3 pos;
    Vector3 size;
    std::string evtKey, arg;
  };
  // Rectangles come in the order they were made: by link, and for a wrapped link the first line's
  // piece before the second's. Before any text with links there is no holder, which gives an empty
  // list.
  std::vector<Rect> Rects() const {
    std::vector<Rect> out;
    if (!link->parent) return out;
    Transform* holder = link->parent->transform();
    for (int i = 0; i < holder->childCount(); ++i) {
      GameObject* go = holder->GetChild(i)->gameObject();
      // An object already marked for destruction may still be listed as a child, so it is not
      // counted.
      if (go->IsDestroyRequested()) continue;
      auto* b = go->GetComponent<ButtonScale>();
      out.push_back({go->transform()->localPosition(), go->GetComponent<physics::BoxCollider>()->size,
                     b ? b->evtKey : "", b ? b->arg : ""});
    }
    return out;
  }
  Label* label = nullptr;
  LumoLinkText* link = nullptr;
};

// The argument ends at the first colon and the shown text at the second, so "c" of "a:b:c" is
// dropped. The first opening mark pairs with the first closing one: in "x[/d] [d]a[/d]" the close
// at 1 precedes the open at 6, which ends the search. An empty link is recorded, but its empty
// text gets no rectangle.
TEST_F(LumoLinkTextTest, SpansBecomeColouredLinksAndOddMarksStayAsWritten) {
  struct Case {
    std::string text;
    bool underline;
    std::string shown;
    std::vector<std::pair<std::string, std::string>> links;  // argument, shown text
    size_t rects;
  } cases[] = {
      {"[d]arg:shown[/d]!", true, "[u][05da7e]shown[-][/u]!", {{"arg", "shown"}}, 1},
      {"[d]a:b:c[/d]", true, "[u][05da7e]b[-][/u]", {{"a", "b"}}, 1},
      {"[d]plain[/d]", false, "[05da7e]plain[-]", {{"", "plain"}}, 1},
      {"[d][/d]x", true, "[u][05da7e][-][/u]x", {{"", ""}}, 0},
      {"x[/d] [d]a[/d]", true, "x[/d] [d]a[/d]", {}, 0},
      {"[d]open", true, "[d]open", {}, 0},
      {"[d]ab[d]c[/d]", true, "[u][05da7e]ab[d]c[-][/u]", {{"", "ab[d]c"}}, 1},
  };
  for (const auto& c : cases) {
    link->text = c.text;
    link->isUnderLine = c.underline;
    link->SetLinkText();
    EXPECT_EQ(label->text(), c.shown) << c.text;
    std::vector<std::pair<std::string, std::string>> links;
    for (const auto& l : link->linkInfos) links.emplace_back(l.arg, l.replaceStr);
    EXPECT_EQ(links, c.links) << c.text;
    EXPECT_EQ(Rects().size(), c.rects) << c.text;
  }
}

TEST_F(LumoLinkTextTest, AtMost101LinksAreMade) {
  // Wide enough to keep the whole text on one line, so wrapping plays no part.
  label->width = 100000;
  std::string text;
  // The numbers make each span unique; equal spans would be replaced together in the label's text.
  // Links 0 to 100 use up the limit and the last four spans stay as written.
  for (int i = 0; i < 105; ++i) text += "[d]" + std::to_string(i) + "[/d]";
  link->text = text;
  link->SetLinkText();
  EXPECT_EQ(link->linkInfos.size(), 101u);
  EXPECT_NE(label->text().find("[d]101[/d][d]102[/d][d]103[/d][d]104[/d]"), std::string::npos);
  EXPECT_EQ(label->text().find("[d]100[/d]"), std::string::npos);
}

TEST_F(LumoLinkTextTest, AWrappedLinkGetsARectangleOnEachLine) {
  link->text = "abcdefgh[d]k:linkword[/d]";  // "abcdefghli" / "nkword"
  link->addHeight = 4;
  link->SetLinkText();
  EXPECT_EQ(link->textLine, 2);
  const auto rects = Rects();
  ASSERT_EQ(rects.size(), 2u);
  // Each line is 40 / 2 = 20 high. Eight characters stand before "li", so its centre is 80 + 20 /
  // 2 = 90 across and half a line down.
  EXPECT_EQ(rects[0].pos, (Vector3{90, -10, 0}));
  EXPECT_EQ(rects[0].size, (Vector3{20, 24, 0}));
  // "nkword" starts its line, so its centre is 60 / 2 = 30 across and one and a half lines down.
  // The height is 20 plus the addHeight of 4.
  EXPECT_EQ(rects[1].pos, (Vector3{30, -30, 0}));
  EXPECT_EQ(rects[1].size, (Vector3{60, 24, 0}));
  EXPECT_EQ(rects[1].evtKey, "open");
  EXPECT_EQ(rects[1].arg, "k");
}

// The link has 20 before it and 40 after it on a line of 90. Left pivots give x = 20 + 15 = 35,
// middle ones 20 + (30 - 90) / 2 = -10 and right ones -(40 + 15) = -55.
TEST_F(LumoLinkTextTest, PivotsPlaceAOneLineLinkAroundTheirPoint) {
  struct Case {
    Label::Pivot pivot;
    Vector3 pos;
  } cases[] = {
      {Label::Pivot::TopLeft, {35, -10, 0}},   {Label::Pivot::Top, {-10, -10, 0}},
      {Label::Pivot::TopRight, {-55, -10, 0}}, {Label::Pivot::Center, {-10, 0, 0}},
      {Label::Pivot::BottomLeft, {35, 10, 0}}, {Label::Pivot::BottomRight, {-55, 10, 0}},
  };
  // The line height is the label's height divided by its lines, so a one-line label must be 20
  // high to give centres 10 from the top or bottom edge.
  label->height = 20;
  for (const auto& c : cases) {
    label->pivot = c.pivot;
    link->text = "ab[d]cde[/d]fghi";  // the line is 90 wide, the link 30 between 20 and 40
    link->SetLinkText();
    const auto rects = Rects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pos, c.pos) << static_cast<int>(c.pivot);
  }
}

TEST_F(LumoLinkTextTest, EventKeysComeFromTheListAndEachCallReplacesTheRectangles) {
  // A non-empty clickEvent wins over the list, so it is cleared to let clickEvents supply the keys
  // by link index.
  link->clickEvent = "";
  link->clickEvents = {"first", "second"};
  link->text = "[d]a[/d][d]b[/d][d]c[/d]";
  link->SetLinkText();
  auto rects = Rects();
  ASSERT_EQ(rects.size(), 2u) << "the third link has no key";
  EXPECT_EQ(rects[1].evtKey, "second");

  link->text = "[d]x:y[/d]";
  link->SetLinkText();
  rects = Rects();
  ASSERT_EQ(rects.size(), 1u);
  // Link indexes start again at 0 with each call, so the new link takes the first key.
  EXPECT_EQ(rects[0].evtKey, "first");

  link->text = "no links";
  link->SetLinkText();
  EXPECT_TRUE(Rects().empty()) << "no old link is left to tap";
  EXPECT_EQ(label->text(), "no links");
}

// "go " is 30 wide and "Hero" 40, so the link's centre is 50 across; one line in a height of 40
// puts it 20 down.
TEST_F(LumoLinkTextTest, ATapOnALinkSendsItsArgument) {
  link->text = "go [d]hero_12:Hero[/d] now";
  link->SetLinkText();
  const auto rects = Rects();
  ASSERT_EQ(rects.size(), 1u);
  // Discards what was recorded before the tap, so that only its own event can satisfy the check.
  Take();
  // The label sits at the UI root's origin, here (960, 540) on the screen, so the touch lands at
  // (1010, 520).
  const Vector2 at{960 + rects[0].pos.x, 540 + rects[0].pos.y};
  Input::TouchDown(0, at);
  // Press and release are stepped separately, so that the input is handled as a touch that begins
  // and then ends.
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  bool sent = false;
  for (const auto& c : Take()) sent = sent || c.rfind("event open hero_12", 0) == 0;
  EXPECT_TRUE(sent);
}

// SetLinkText returns before it clears linkInfos when there is no label, so the empty list also
// depends on no earlier call having filled it.
TEST_F(LumoLinkTextTest, WithoutALabelNothingIsMade) {
  link->label = nullptr;
  link->text = "[d]a[/d]";
  link->SetLinkText();
  EXPECT_TRUE(link->linkInfos.empty());
  EXPECT_FALSE(link->parent);
}

TEST_F(LumoLinkTextTest, IndexesCountUtf16UnitsSoWideCharactersBeforeALinkPlaceItRight) {
  // Non-ASCII characters print 20 wide; the emoji takes two UTF-16 units.
  label->height = 20;
  link->text = "\u00e9\U0001F600[d]k:ab[/d]c";  // "é😀abc"
  link->SetLinkText();
  ASSERT_EQ(link->linkInfos.size(), 1u);
  // One unit for the accented letter and two for the emoji put the link at unit 3, although only
  // two characters precede it.
  EXPECT_EQ(link->linkInfos[0].startIndex, 3);
  EXPECT_EQ(link->linkInfos[0].endIndex, 4);
  const LumoLinkText::OtherInfo o = link->GetOtherInfo(3);
  EXPECT_EQ(o.lastLineIndex, 6) << "the text is 6 units long";
  auto rects = Rects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].pos, (Vector3{50, -10, 0})) << "40 before the link, the link 20 wide";

  // "é😀abcd中" / "文字": the line ends at unit 8, inside the link's text.
  label->height = 40;
  link->text = "\u00e9\U0001F600abcd[d]k:\u4e2d\u6587\u5b57[/d]";
  link->SetLinkText();
  ASSERT_EQ(link->linkInfos.size(), 1u);
  EXPECT_EQ(link->linkInfos[0].startIndex, 7);
  EXPECT_EQ(link->linkInfos[0].endIndex, 9);
  rects = Rects();
  ASSERT_EQ(rects.size(), 2u);
  // The characters before the link are 20 + 20 + 4 * 10 = 80 wide, so the first piece, 20 wide, is
  // centred at 90 and fills the line to exactly 100.
  EXPECT_EQ(rects[0].pos, (Vector3{90, -10, 0}));
  EXPECT_EQ(rects[0].size.x, 20) << "one character on the first line";
  EXPECT_EQ(rects[1].pos, (Vector3{20, -30, 0}));
  EXPECT_EQ(rects[1].size.x, 40);

  // A stray lead byte would join the link's bytes into one character once
  // the marks are gone; bad bytes are U+FFFD from the start instead.
  link->text = "\xE4[d]\xB8\xAD[/d]";
  link->SetLinkText();
  ASSERT_EQ(link->linkInfos.size(), 1u);
  EXPECT_EQ(link->linkInfos[0].startIndex, 1);
  EXPECT_EQ(link->linkInfos[0].replaceStr, "\uFFFD\uFFFD");
  EXPECT_EQ(label->text(), "\uFFFD[u][05da7e]\uFFFD\uFFFD[-][/u]");
}

// Right pivots trace the line's end minus the link's end at 16: 10 - 16 = -6 for the first piece
// and 16 - 16 = 0 for the second. Left pivots trace 8 twice, because both pieces report what
// precedes the link on its first line.
TEST_F(LumoLinkTextTest, TheLayoutTracesItsCharacterCountsByPivot) {
  using P = Label::Pivot;
  // "abcdefghli" / "nkword": the link starts at 8, its first line ends at 10.
  const std::string wrapped = "abcdefgh[d]k:linkword[/d]";
  // The sizes of the two pieces, "li" and "nkword", are logged before the pivot's own counts, and
  // only for a link that wraps; the one-line cases therefore leave them out.
  const std::vector<std::string> split = {"length1 = 2", "length2 = 6"};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = split;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  struct Case {
    P pivot;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {P::TopLeft, wrapped, with({"length3 = 8", "length3 = 8"})},
      {P::Top, wrapped, with({"length4 = 10", "length5 = 8", "length6 = 6"})},
      {P::TopRight, wrapped, with({"length7 = -6", "length7 = 0"})},
      {P::Left, wrapped, with({"length8 = 8", "length8 = 8"})},
      {P::Center, wrapped, with({"length9 = 8", "length10 = 10", "length9 = 8", "length10 = 6"})},
      {P::Right, wrapped, with({"length11 = -6", "length11 = 0"})},
      {P::BottomLeft, wrapped, with({"length12 = 8", "length12 = 8"})},
      {P::Bottom, wrapped, with({"length13 = 10", "length14 = 8", "length15 = 6"})},
      {P::BottomRight, wrapped, with({"length16 = -6", "length16 = 0"})},
      {P::Top, "ab[d]cde[/d]fghi", {"length4 = 9", "length5 = 2"}},
      {P::TopRight, "ab[d]cde[/d]fghi", {"length7 = 4"}},
  };
  for (const auto& c : cases) {
    label->pivot = c.pivot;
    link->text = c.text;
    // A new capture for each case keeps the lines of earlier pivots out of the comparison.
    LogCapture log;
    link->SetLinkText();
    std::vector<std::string> lines;
    for (const auto& r : log.records())
      if (r.text.rfind("length", 0) == 0) lines.push_back(r.text);
    EXPECT_EQ(lines, c.lines) << static_cast<int>(c.pivot) << " " << c.text;
  }

  // Turned off after the cases above, which need the traces; the layout itself must still make
  // both rectangles.
  LogSwitch::IS_DEBUG = false;
  link->text = wrapped;
  LogCapture log;
  link->SetLinkText();
  EXPECT_EQ(Rects().size(), 2u);
  for (const auto& r : log.records())
    EXPECT_NE(r.text.rfind("length", 0), 0u) << "traced only while the debug log is on";
}

}  // namespace
