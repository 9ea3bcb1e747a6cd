/*
 * Checks the static helpers of the framework's utility class through their public calls, mostly on
 * the framework alias and now and then on the map editor's one, which is a separate instantiation
 * of the same template. Pure helpers are compared with literal values, often as small tables of
 * cases. Helpers that report errors run under a LogCapture, so both the result and the logged
 * lines are checked. The random picks are seeded first, and the scene tests reset the global
 * platform state around each test because the objects they create live there.
 */
#include "framework/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/Tools.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"

using platform::LogCapture;
using platform::LogType;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using Vexor::Utility;
using EditorUtility = Vexor::MapEditor::Utility;

namespace {

constexpr float kEps = 1e-4f;

// Each argument is evaluated once per component, so a call passed in directly runs again for every
// one; pass only expressions without side effects.
#define EXPECT_VEC2_NEAR(a, b)       \
  do {                               \
    EXPECT_NEAR((a).x, (b).x, kEps); \
    EXPECT_NEAR((a).y, (b).y, kEps); \
  } while (0)
#define EXPECT_VEC3_NEAR(a, b)       \
  do {                               \
    EXPECT_NEAR((a).x, (b).x, kEps); \
    EXPECT_NEAR((a).y, (b).y, kEps); \
    EXPECT_NEAR((a).z, (b).z, kEps); \
  } while (0)

TEST(UtilityBitsTest, SetClearAndTest) {
  // In binary, 110 without 010 leaves 100 (4); adding 011 gives 111 (7); clearing 101 leaves 010
  // (2).
  int32_t state = 6;
  Utility::SetBit(state, 2, false);
  EXPECT_EQ(state, 4);
  EXPECT_TRUE(Utility::IsBit(4, 6)) << "any shared bit";
  EXPECT_FALSE(Utility::IsBit(4, 3));
  Utility::SetBit(state, 3);
  EXPECT_EQ(state, 7);
  Utility::ClearBit(state, 5);
  EXPECT_EQ(state, 2);
  // With the sign bit set the state is negative, so this holds only because IsBit compares the
  // masked value with != 0 and not with > 0.
  Utility::SetBit(state, INT32_MIN, true);
  EXPECT_TRUE(Utility::IsBit(state, INT32_MIN)) << "the sign bit is a flag too";
  EditorUtility::SetBit(state, INT32_MIN, false);
  EXPECT_EQ(state, 2);
}

TEST(UtilityTextTest, PrefixesAndFileIds) {
  struct Case {
    const char* name;
    const char* mark;
    const char* prefix;
  };
  // Only the first mark counts, so "a/b.c.d" is cut to "a/b". A mark at the very start, or an
  // empty mark, leaves the whole name.
  for (const Case& c : {Case{"icon_01", "_", "icon"}, Case{"_icon", "_", "_icon"}, Case{"icon", "_", "icon"},
                        Case{"Hero(Clone)", "(", "Hero"}, Case{"(Clone)", "(", "(Clone)"}, Case{"a/b.c.d", ".", "a/b"},
                        Case{"abc", "", "abc"}}) {
    EXPECT_EQ(Utility::GetPrefix(c.name, c.mark), c.prefix) << c.name << " at " << c.mark;
  }

  EXPECT_EQ(Utility::GetFileID("hero_12"), 12);
  EXPECT_EQ(Utility::GetFileID("7"), 7);
}

TEST(UtilityTextTest, FileIdsThatAreNoNumbersRaise) {
  // "a_b_3" is cut at the first underscore, leaving "b_3", and "hero_" leaves an empty text. "_12"
  // has its underscore at the start, so the whole name is parsed and fails. The last number
  // exceeds the 32-bit range.
  for (const char* bad : {"a_b_3", "hero", "hero_", "_12", "x_99999999999"}) {
    EXPECT_THROW(Utility::GetFileID(bad), Vexor::FormatError) << bad;
  }
}

TEST(UtilityTextTest, ChineseUtf8AndSplitting) {
  EXPECT_TRUE(Utility::IsCotainChinese("abc\xE4\xB8\x80"));      // U+4E00
  EXPECT_TRUE(Utility::IsCotainChinese("\xE9\xBE\xBB"));         // U+9FBB
  EXPECT_FALSE(Utility::IsCotainChinese("\xE9\xBE\xBC"));        // U+9FBC
  EXPECT_FALSE(Utility::IsCotainChinese("\xE3\x80\x82 ascii"));  // an ideographic full stop
  EXPECT_FALSE(Utility::IsCotainChinese(std::nullopt));
  EXPECT_FALSE(Utility::IsCotainChinese("\xE4\xB8"));  // cut short

  // The zero byte ends the text, so the 'x' after it must not appear.
  const uint8_t bytes[] = {'h', 'i', 0xE4, 0xB8, 0x80, 0, 'x'};
  EXPECT_EQ(Utility::ToString(bytes), "hi\xE4\xB8\x80");
  const uint8_t bad[] = {'a', 0xFF, 'b'};
  // 0xFF can't occur in UTF-8 and turns into the three bytes of U+FFFD. The expected literal is
  // split because the hex escape would otherwise take the following "b" as another digit.
  EXPECT_EQ(Utility::ToString(bad),
            "a\xEF\xBF\xBD"
            "b");

  // Each character of the mark separates on its own, so the two adjacent semicolons enclose an
  // empty piece.
  auto pieces = Utility::GetArrayString("a,b;;c", ",;");
  ASSERT_TRUE(pieces);
  EXPECT_EQ(*pieces, (std::vector<std::string>{"a", "b", "", "c"}));
  // An empty text is still one piece, unlike an absent one, which gives no list at all.
  EXPECT_EQ(*Utility::GetArrayString("", ","), std::vector<std::string>{""});

  LogCapture log;
  EXPECT_FALSE(Utility::GetArrayString(std::nullopt, ","));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log.texts()[0], "_str:   _mark,");
  EXPECT_EQ(log.records()[1].type, LogType::Error);
}

TEST(UtilityTextTest, PathsNumbersAndPercent) {
  EXPECT_EQ(Utility::PathCombine("a", "b"), "a/b");
  EXPECT_EQ(Utility::PathCombine("a/", "b"), "a/b");
  EXPECT_EQ(Utility::PathCombine("", "b"), "b");
  EXPECT_EQ(Utility::PathCombine("a", "/b"), "/b");

  EXPECT_EQ(Utility::StrToInt("x"), -1);
  EXPECT_EQ(Utility::StrToInt(std::nullopt, 3), 3);
  EXPECT_EQ(Utility::StrToInt(" 42 "), 42);
  EXPECT_EQ(Utility::StrToFloat(""), 0);
  EXPECT_EQ(Utility::StrToFloat("x"), 0);
  EXPECT_EQ(Utility::StrToFloat("2.5"), 2.5f);

  struct Case {
    float value;
    std::optional<std::string> text;
  };
  // The magnitude is truncated, not rounded: 0.256 becomes 25.6 and then 25. The sign comes from
  // the value before truncation, so 0.004 reads "+0%" while an exact 0 gives nothing.
  for (const Case& c : {Case{0.256f, "+25%"}, Case{-0.5f, "-50%"}, Case{0.004f, "+0%"}, Case{-0.25f, "-25%"},
                        Case{0, std::nullopt}, Case{1.5f, "+150%"}}) {
    EXPECT_EQ(Utility::GetPercentStr(c.value), c.text) << c.value;
  }
}

TEST(UtilityVectorTextTest, LenientFormsFallBackAndTheStrictOneRaises) {
  EXPECT_EQ(Utility::StrToVector3("1,2.5,-3"), Vector3(1, 2.5f, -3));
  // A bad part costs only its own component, while a missing comma, as in the next case, discards
  // the whole vector.
  EXPECT_EQ(Utility::StrToVector3("1,x,3"), Vector3(1, 0, 3));
  EXPECT_EQ(Utility::StrToVector3("1,2"), Vector3::zero());
  EXPECT_EQ(Utility::StrToVector3(std::nullopt), Vector3::zero());
  EXPECT_EQ(Utility::StrToVector2("4,5"), Vector2(4, 5));
  EXPECT_EQ(Utility::StrToVector2("4"), Vector2());
  EXPECT_EQ(Utility::StrToQuaternion("0,0,0"), Quaternion::identity());
  EXPECT_EQ(Utility::StrToQuaternion("0,0,0,1"), (Quaternion{0, 0, 0, 1}));
  // Four different numbers pin the order x, y, z, w, which the identity cases can't show.
  EXPECT_EQ(Utility::StrToQuaternion("1,2,3,4"), (Quaternion{1, 2, 3, 4}));

  EXPECT_EQ(Utility::ParseVector3(""), Vector3::zero());
  EXPECT_EQ(Utility::ParseVector3("1,2,3,4"), Vector3(1, 2, 3));
  // "1,2," does have three pieces, but the last is empty and an empty piece is no number.
  for (const char* bad : {"1,2", "1,x,3", "1,2,", "a"})
    EXPECT_THROW(Utility::ParseVector3(bad), Vexor::FormatError) << bad;

  EXPECT_EQ(Utility::ToStringVector3(Vector3::zero()), "");
  EXPECT_EQ(Utility::ToStringVector3({0.000001f, 0, 0}), "") << "within 0.00001 of zero";
  EXPECT_EQ(Utility::ToStringVector3({1, 2.5f, -3}), "1,2.5,-3");
}

TEST(UtilityNumbersTest, BoundsAndRandomPicks) {
  // 5 is first raised to 10 and then lowered to 8.
  EXPECT_EQ(Utility::Bound(5, 10, 8), 8) << "the maximum wins a reversed range";
  EXPECT_EQ(Utility::Bound(5, 1, 8), 5);
  EXPECT_EQ(Utility::Max(3, 4), 4);
  EXPECT_EQ(Utility::Min(3, 4), 3);

  // A fixed seed makes the draws below repeatable, so the counts can't vary from run to run.
  platform::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    int v = Utility::Random(2, 5);
    EXPECT_TRUE(v >= 2 && v < 5) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(Utility::Random(4, 4), 4);
  {
    LogCapture log;
    EXPECT_EQ(Utility::Random(5, 4), 5);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.texts()[0], "");
  }

  int high = 0;
  // The expected count of 3s is 400 * 0.25 = 100 with a standard deviation of about 8.7, so the
  // limits 50 and 150 lie more than five deviations away.
  for (int i = 0; i < 400; ++i) {
    int v = Utility::RandomInt(2.25f);
    ASSERT_TRUE(v == 2 || v == 3) << v;
    high += v == 3;
  }
  EXPECT_GT(high, 50);
  EXPECT_LT(high, 150) << "3 about a quarter of the time";

  auto all = Utility::GetNumberArrayFromRange(1, 3, 3);
  ASSERT_TRUE(all);
  // Taking all three numbers fixes the set but not its order, so a copy is sorted before
  // comparing.
  std::vector<int> sorted = *all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(Utility::GetNumberArrayFromRange(1, 3, 4));
  EXPECT_FALSE(Utility::GetNumberArrayFromRange(3, 1, 1));
  // A count of zero gives a list that is present but empty, not the absent result of an impossible
  // request.
  EXPECT_EQ(Utility::GetNumberArrayFromRange(1, 3, 0), std::vector<int>{});
  auto wide = Utility::GetNumberArrayFromRange(-50, 50, 40);
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::set<int>(wide->begin(), wide->end()).size(), 40u) << "distinct";
  LogCapture log;
  EXPECT_FALSE(Utility::GetNumberArrayFromRange(1, 3, -1));
  EXPECT_TRUE(log.Contains(LogType::Error, "negative count"));
}

TEST(UtilityGeometryTest, FormationsAnglesAndIntersections) {
  struct Formation {
    int index;
    float len;
    Vector2 offset;
  };
  // Rows lie len * sqrt(3) / 2 apart along x and places within a row lie len apart along y, from
  // the positive side down. Place 7 opens the fourth row: with len 2, x is 3 * 1.732 = 5.196 and y
  // is 3. Index 0 and length 0 both stay at the origin.
  for (const Formation& f :
       {Formation{1, 2, {0, 0}}, Formation{2, 2, {1.7320508f, 1}}, Formation{3, 2, {1.7320508f, -1}},
        Formation{4, 1, {1.7320508f, 1}}, Formation{5, 1, {1.7320508f, 0}}, Formation{6, 1, {1.7320508f, -1}},
        Formation{7, 2, {5.196152f, 3}}, Formation{0, 2, {0, 0}}, Formation{3, 0, {0, 0}}}) {
    Vector2 got = Utility::GetEquilateralTriangleOffset(f.index, f.len);
    EXPECT_VEC2_NEAR(got, f.offset);
  }

  EXPECT_NEAR(Utility::GetAngleTweenVectorUp({1, 0}, true), 90, kEps);
  EXPECT_NEAR(Utility::GetAngleTweenVectorUp({-1, 1}, true), -45, kEps);
  EXPECT_NEAR(Utility::GetAngleTweenVectorUp({-1, 1}, false), 45, kEps);
  EXPECT_NEAR(Utility::GetAngleTweenVectorUp({0, -1}, true), 180, kEps);
  EXPECT_EQ(Utility::GetAngleTweenVectorUp({0, 0}, true), 0);
  // (1, 1) lies at 45 degrees clockwise from up, exactly on the upper limit, and still counts;
  // (-1, 1) lies at -45 and falls outside.
  EXPECT_TRUE(Utility::IsVectorInAngleArea({1, 1}, 0, 45));
  EXPECT_FALSE(Utility::IsVectorInAngleArea({-1, 1}, 0, 90));

  EXPECT_TRUE(Utility::IsPosInArea2d({2, 3}, {2, 3, 1, 1})) << "bounds inclusive";
  EXPECT_TRUE(Utility::IsPosInArea2d({3, 4}, {2, 3, 1, 1}));
  EXPECT_FALSE(Utility::IsPosInArea2d({3.01f, 4}, {2, 3, 1, 1}));

  // The crossing point is put at height 0, whatever the heights of the two positions.
  EXPECT_VEC3_NEAR(Utility::GetIntersectionByPosition({10, 5, 0}, {0, 3, 0}, 2), Vector3(2, 0, 0));
  // The circle reaches past position1, 20 against a distance of 10, so position1 comes back with
  // its own height. A radius of 0 likewise gives position2 unchanged.
  EXPECT_VEC3_NEAR(Utility::GetIntersectionByPosition({10, 5, 0}, {0, 3, 0}, 20), Vector3(10, 5, 0));
  EXPECT_VEC3_NEAR(Utility::GetIntersectionByPosition({10, 5, 0}, {0, 3, 0}, 0), Vector3(0, 3, 0));
  // Straight above: no direction on the ground.
  EXPECT_VEC3_NEAR(Utility::GetIntersectionByPosition({1, 50, 1}, {1, 3, 1}, 2), Vector3(1, 0, 1));

  EXPECT_VEC2_NEAR(Utility::Get2DMoveNormalByAngle(0), Vector2(0, 1));
  EXPECT_VEC2_NEAR(Utility::Get2DMoveNormalByAngle(90), Vector2(1, 0));
  // 450 is a full turn plus 90 and gives the same direction as 90.
  EXPECT_VEC2_NEAR(Utility::Get2DMoveNormalByAngle(450), Vector2(1, 0));
  // s0 + v0 * t + a * t * t / 2, that is 1 + 2 * 3 + 4 * 9 / 2 = 25.
  EXPECT_NEAR(Utility::GetTargetPos(1, 2, 4, 3), 1 + 6 + 18, kEps);
  EXPECT_EQ(Utility::GetTargetPos(1, 2, 4, 0), 1);
}

class UtilitySceneTest : public ::testing::Test {
 protected:
  // Resetting before and after keeps objects of other tests out of this one and its own objects
  // out of later ones.
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
};

TEST_F(UtilitySceneTest, FindsChildrenDepthFirstAndSetsLayersOneLevel) {
  using platform::GameObject;
  GameObject* root = GameObject::Create("root");
  // Two objects share the name "target": one nested under the first child, one a direct child of
  // the root. A search level by level would find the direct one, so the pair tells the two orders
  // apart.
  GameObject* a = root->CreateChild("a");
  GameObject* deep = a->CreateChild("target");
  GameObject* b = root->CreateChild("target");
  a->SetActive(false);
  EXPECT_EQ(Utility::FindChild(root->transform(), "target"), deep->transform()) << "depth first, inactive included";
  EXPECT_EQ(Utility::FindChild(root->transform(), "root"), root->transform());
  EXPECT_EQ(Utility::FindChild(root->transform(), "none"), nullptr);
  (void)b;

  Utility::SetLayer(root->transform(), 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(a->layer(), 5);
  EXPECT_EQ(deep->layer(), 0) << "one level only";

  struct Marker : platform::MonoBehaviour {};
  Marker* m = Utility::AddComponent<Marker>(deep);
  // The second call must return the existing component instead of adding another.
  EXPECT_EQ(Utility::AddComponent<Marker>(deep), m);
  EXPECT_EQ(Utility::AddComponent<Marker>(nullptr), nullptr);
  EXPECT_EQ(Utility::GetComponentInChild<Marker>(root, "a/target"), m);
  EXPECT_EQ(Utility::GetComponentInChild<Marker>(root, "a/none"), nullptr);
}

TEST_F(UtilitySceneTest, NewParentsAndRectangles) {
  using platform::GameObject;
  using platform::gui::RectTransform;
  GameObject* child = GameObject::Create("child");
  Utility::SetTransformToNewParent(child->transform(), "holder", {5, 0, 0}, {1, 2, 3});
  ASSERT_NE(child->transform()->parent(), nullptr);
  EXPECT_EQ(child->transform()->parent()->gameObject()->name(), "holder");
  EXPECT_EQ(child->transform()->parent()->position(), Vector3(5, 0, 0));
  // The local position (1, 2, 3) is applied under the new parent at (5, 0, 0).
  EXPECT_EQ(child->transform()->position(), Vector3(6, 2, 3));

  GameObject* panel = GameObject::Create("panel");
  panel->AddComponent<RectTransform>()->sizeDelta = {400, 300};
  GameObject* item = GameObject::Create("item");
  auto* rect = item->AddComponent<RectTransform>();
  // Position, rotation and scale start away from their defaults, so the checks below fail if
  // attaching leaves the old values in place.
  item->transform()->set_localPosition({7, 8, 9});
  item->transform()->set_localScale({2, 2, 2});
  item->transform()->set_localRotation(Quaternion::Euler(0, 0, 30));
  Utility::SetRectTransformToParent(rect, panel->transform());
  EXPECT_EQ(item->transform()->parent(), panel->transform());
  EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(item->transform()->localRotation(), Quaternion::identity());
  EXPECT_EQ(item->transform()->localScale(), Vector3::one());

  using Edge = RectTransform::Edge;
  rect->sizeDelta = {100, 50};
  rect->set_anchoredPosition({3, 4});
  const Vector2 screen{800, 600}, offset{1, 1};
  struct Case {
    // Kept as an int so that the table can also hold 9, which is none of the four edges.
    int edge;
    Vector2 expected;
  };
  // The rectangle is placed just inside the screen edge, measured from the centre: for edge 0, x
  // is -800 / 2 + 100 / 2 + 1 = -349, and for edge 2, y is 600 / 2 - 50 / 2 + 1 = 276. The
  // parent's 400 by 300 plays no part. Edge 9 gives the current (3, 4) plus the offset.
  for (const Case& c :
       {Case{0, {-349, 1}}, Case{1, {351, 1}}, Case{2, {1, 276}}, Case{3, {1, -274}}, Case{9, {4, 5}}}) {
    EXPECT_VEC2_NEAR(Utility::GetRectTransformCentreAnchorePos(rect, static_cast<Edge>(c.edge), screen, offset),
                     c.expected);
  }
}

TEST(UtilityCollectionsTest, ListChecksAndTheKeySort) {
  std::vector<int> three{1, 2, 3};
  std::vector<int> none;
  EXPECT_TRUE(Utility::IsValidList(&three));
  EXPECT_FALSE(Utility::IsValidList(&none));
  // T can't be deduced from nullptr, so it has to be named.
  EXPECT_FALSE(Utility::IsValidList<int>(nullptr));

  LogCapture log;
  EXPECT_FALSE(Utility::IsArrayOut(&three, 2));
  EXPECT_EQ(log.size(), 0u);
  EXPECT_TRUE(Utility::IsArrayOut(&three, 3));
  EXPECT_TRUE(Utility::IsArrayOut(&three, -1));
  EXPECT_TRUE(Utility::IsArrayOut<int>(nullptr, 0));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"array out!!!", "array out!!!", "array == null"}));

  Vexor::Dictionary<int32_t, std::string> dic;
  // Keys go in unsorted, with a removal and a late addition, so the enumeration order can't match
  // the key order by chance.
  for (int k : {30, -2, 7, 12}) dic.Add(k, "v" + std::to_string(k));
  dic.Remove(7);
  dic.Add(1, "v1");
  Utility::DictionarySort(dic);
  std::vector<int> keys;
  for (const auto& [k, v] : dic) {
    keys.push_back(k);
    EXPECT_EQ(v, "v" + std::to_string(k));
  }
  EXPECT_EQ(keys, (std::vector<int>{-2, 1, 12, 30}));
  // The rebuilt dictionary must still know its keys, so a duplicate is refused after the sort.
  EXPECT_THROW(dic.Add(1, "again"), std::invalid_argument);
  Vexor::Dictionary<int32_t, int> empty;
  EditorUtility::DictionarySort(empty);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(UtilityJsonTest, SecondReaderFamilyTakesKindsItsOwnWay) {
  auto doc = platform::ParseJson(R"({"s":"12","sf":"2.5","bad":"x","i":300,"big":5000000000,"f":1.5,
      "t":true,"n":null,"o":{"a":1},"tb":"true"})");
  ASSERT_TRUE(doc.ok());
  const platform::JsonData* j = &*doc;
  // The default 9 differs from the 0 of a failed parse, so each result shows which path was taken:
  // "bad" is present but unparsable and gives 0, while a null or missing member gives 9.
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "s", 9), 12);
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "bad", 9), 0);
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "i", 9), 300);
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "f", 9), 0) << "the text form 1.5 is no integer";
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "big", 9), 0);
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "n", 9), 9);
  EXPECT_EQ(Utility::FixJsonDataToInt(j, "missing", 9), 9);
  EXPECT_EQ(Utility::FixJsonDataToInt(nullptr, "i", 9), 9);

  EXPECT_EQ(Utility::FixJsonDataToFloat(j, "sf", 9), 2.5f);
  // 5000000000 doesn't fit in 32 bits, and the float reader accepts that wider integer kind, while
  // it answers the 32-bit 300 and the double 1.5 with the default.
  EXPECT_EQ(Utility::FixJsonDataToFloat(j, "big", 9), 5e9f);
  EXPECT_EQ(Utility::FixJsonDataToFloat(j, "i", 9), 9) << "a 32-bit integer is of another kind";
  EXPECT_EQ(Utility::FixJsonDataToFloat(j, "f", 9), 9);

  EXPECT_EQ(Utility::FixJsonDataToDouble(j, "f", 9), 1.5);
  EXPECT_EQ(Utility::FixJsonDataToDouble(j, "sf", 9), 2.5);
  EXPECT_EQ(Utility::FixJsonDataToDouble(j, "i", 9), 9);

  // Only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(Utility::FixJsonDataToByte(j, "i", 9), 300 & 0xFF);
  EXPECT_EQ(Utility::FixJsonDataToByte(j, "s", 9), 12);
  EXPECT_EQ(Utility::FixJsonDataToByte(j, "f", 9), 9);

  EXPECT_TRUE(Utility::FixJsonDataToBool(j, "t", false));
  // Asked with both defaults, since a reader that parsed "true" would pass this first check as
  // well.
  EXPECT_TRUE(Utility::FixJsonDataToBool(j, "tb", true)) << "a string gives the default";
  EXPECT_FALSE(Utility::FixJsonDataToBool(j, "tb", false));

  EXPECT_EQ(Utility::FixJsonDataToString(j, "s", "d"), "12");
  EXPECT_EQ(Utility::FixJsonDataToString(j, "i", "d"), "300");
  EXPECT_EQ(Utility::FixJsonDataToString(j, "n", "d"), "d");
  EXPECT_EQ(Utility::FixJsonData(j, "n"), nullptr);
  // The result points into the document itself and is no copy, so it is usable only as long as the
  // document lives.
  EXPECT_EQ(Utility::FixJsonData(j, "o"), &(*doc)["o"]);
  EXPECT_EQ(EditorUtility::FixJsonDataToInt(j, "s", 9), 12);
}

}  // namespace
