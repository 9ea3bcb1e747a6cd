#include "engine_utils/ActionDataParser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_utils/testing/ActData.h"

using com::engine::action::ActionDataParser;
using com::engine::action::EqualsType;
using com::engine::action::RoleTable;
namespace t = engine_utils_testing;

namespace {

// One role "mecha" with the states "idle" (two events, one checked, and two
// rules) and "run" (nothing).
t::ActData Mecha() {
  return {{"EventCall", "PlaySound"},
          {{"mecha",
            {{"idle",
              {{50000, 1, 7, "step"}, {20000, 99, 0, "ignored", t::Rule{1, -2, "run"}}},
              {{0, 1, "walk"}, {2, 3, "attack"}}},
             {"run", {}, {}}}}}};
}

RoleTable Parse(const std::string& bytes) {
  auto r = ActionDataParser::parseActData(bytes);
  EXPECT_TRUE(r) << r.error().message();
  return r ? *r : RoleTable{};
}

std::string ErrorOf(const std::string& bytes) {
  auto r = ActionDataParser::parseActData(bytes);
  return r ? "(parsed)" : r.error().message();
}

}  // namespace

TEST(ActionDataParser, ReadsRolesStatesEventsAndRulesInDataOrder) {
  RoleTable roles = Parse(t::Write(Mecha()));
  ASSERT_EQ(roles.size(), 1u);
  const auto& mecha = *roles.at("mecha");
  EXPECT_EQ(mecha.id, "mecha");
  ASSERT_EQ(mecha.Astates.size(), 2u);

  const auto& idle = mecha.Astates.at("idle");
  EXPECT_EQ(idle.name, "idle");
  ASSERT_EQ(idle.AEvents.size(), 2u);
  EXPECT_FLOAT_EQ(idle.AEvents[0].time, 0.5f);
  EXPECT_EQ(idle.AEvents[0].functionName, "PlaySound");
  EXPECT_EQ(idle.AEvents[0].intParameter, 7);
  EXPECT_EQ(idle.AEvents[0].stringParameter, "step");

  // A checked event calls the driver's check with its rule as text, whatever
  // its function index (99 is outside the list) and text parameter say.
  EXPECT_EQ(idle.AEvents[1].functionName, "CheckStateString");
  EXPECT_EQ(idle.AEvents[1].stringParameter, "NotEqual,-2,run");
  EXPECT_FLOAT_EQ(idle.AEvents[1].time, 0.2f);

  ASSERT_EQ(idle.AEventChanges.size(), 2u);
  EXPECT_EQ(idle.AEventChanges[0].eqType, EqualsType::Equals);
  EXPECT_EQ(idle.AEventChanges[0].value, 1);
  EXPECT_EQ(idle.AEventChanges[0].actionId, "walk");
  EXPECT_EQ(idle.AEventChanges[1].eqType, EqualsType::Greater);
  EXPECT_EQ(idle.AEventChanges[1].actionId, "attack");

  const auto& run = mecha.Astates.at("run");
  EXPECT_TRUE(run.AEvents.empty());
  EXPECT_TRUE(run.AEventChanges.empty());
}

TEST(ActionDataParser, TheRulesOfAResultStateAreTheObjectsReadFromTheData) {
  auto raw = ActionDataParser::readRaw(t::Write(Mecha()));
  ASSERT_TRUE(raw);
  const auto* first = &raw->roleList.at("mecha").Astates.at("idle").AEventChanges[0];
  auto built = ActionDataParser::build(std::move(*raw));
  ASSERT_TRUE(built);
  EXPECT_EQ(&built->at("mecha")->Astates.at("idle").AEventChanges[0], first);
}

TEST(ActionDataParser, SmallAndEmptyData) {
  EXPECT_TRUE(Parse(std::string(4, '\0')).empty()) << "no functions, no roles";

  RoleTable bare = Parse(t::Write({{}, {{"empty", {}}}}));
  ASSERT_EQ(bare.count("empty"), 1u);
  EXPECT_TRUE(bare.at("empty")->Astates.empty());

  // An empty text parameter is none, not "".
  RoleTable quiet = Parse(t::Write({{"f"}, {{"r", {{"s", {{0, 0, 0, ""}}, {}}}}}}));
  EXPECT_FALSE(quiet.at("r")->Astates.at("s").AEvents[0].stringParameter.has_value());

  // The same state name under two roles is fine; bytes after the last role are not read.
  std::string twoRoles = t::Write({{}, {{"a", {{"idle", {}, {}}}}, {"b", {{"idle", {}, {}}}}}});
  EXPECT_EQ(Parse(twoRoles + "\xFF\xFF\x01").size(), 2u);
}

TEST(ActionDataParser, TimeCodesBecomeWholePercentsOfTheClip) {
  struct Case {
    int32_t code;
    float fraction;
  } cases[] = {{0, 0},     {999, 0},    {1000, 0.01f},   {50000, 0.5f},  {100000, 1.0f}, {150000, 1.0f},
               {-5000, 0}, {256000, 0}, {300000, 0.44f}, {77000, 0.77f}, {33000, 0.33f}};
  for (const auto& c : cases) {
    RoleTable roles = Parse(t::Write({{"f"}, {{"r", {{"s", {{c.code, 0, 0, ""}}, {}}}}}}));
    EXPECT_FLOAT_EQ(roles.at("r")->Astates.at("s").AEvents[0].time, c.fraction) << c.code;
  }
  // Every exact multiple of 1000 in the useful range gives exactly that percent.
  for (int32_t p = 0; p <= 100; ++p) EXPECT_EQ(ActionDataParser::PercentOf(p * 1000), p) << p;
}

TEST(ActionDataParser, ChecksSpellTheirComparisonByNameOrNumber) {
  struct Case {
    uint8_t eqType;
    int32_t value;
    const char* text;
  } cases[] = {
      {0, 5, "Equals,5,x"}, {1, -2, "NotEqual,-2,x"}, {2, 3, "Greater,3,x"}, {3, 0, "Less,0,x"}, {7, 1, "7,1,x"}};
  for (const auto& c : cases) {
    RoleTable roles = Parse(t::Write({{}, {{"r", {{"s", {{0, -1, 0, "", t::Rule{c.eqType, c.value, "x"}}}, {}}}}}}));
    EXPECT_EQ(roles.at("r")->Astates.at("s").AEvents[0].stringParameter, c.text);
  }
}

TEST(ActionDataParser, BadDataFailsTheWholeParseAndSaysWhere) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"function index one past the list", t::Write({{"a", "b"}, {{"r", {{"s", {{0, 2, 0, ""}}, {}}}}}}),
       "role \"r\", state \"s\", event 0: function index 2 is outside the 2 function names"},
      {"negative function index", t::Write({{"a"}, {{"r", {{"s", {{0, -1, 0, ""}}, {}}}}}}), "function index -1"},
      {"role id twice", t::Write({{}, {{"r", {}}, {"r", {}}}}), "role id \"r\" is given twice"},
      {"state twice in a role", t::Write({{}, {{"r", {{"s", {}, {}}, {"s", {}, {}}}}}}),
       "role \"r\": state \"s\" is given twice"},
      {"negative text length", std::string("\x00\x01\xFF\xFE", 4), "function name: readString: negative length -2"},
      {"a count with nothing behind it", std::string("\x00\x00\x00\x01", 4), "role id: readString"},
      {"nothing at all", "", "function count: readUShort: 2 bytes needed at byte 0, 0 left"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.bytes);
    EXPECT_EQ(error.rfind("act data: ", 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ActionDataParser, EveryTruncatedPrefixOfAValidBlobFails) {
  t::ActData data = Mecha();
  data.roles.push_back({"pilot", {{"\xE4\xB8\xAD", {{1000, 0, -1, "x", t::Rule{3, 9, "y"}}}, {{2, 1, "z"}}}}});
  const std::string blob = t::Write(data);
  ASSERT_EQ(Parse(blob).size(), 2u);
  for (size_t n = 0; n < blob.size(); ++n) {
    // A copy of exactly n bytes, so that a read past it is a read past the
    // allocation the sanitizer watches.
    const std::string prefix = blob.substr(0, n);
    auto r = ActionDataParser::parseActData(prefix);
    ASSERT_FALSE(r) << "prefix of " << n << " bytes parsed";
    EXPECT_NE(r.error().message().find("byte"), std::string::npos) << r.error().message();
  }
}
