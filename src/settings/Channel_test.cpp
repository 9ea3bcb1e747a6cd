#include "settings/Channel.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "settings/GameConsts.h"
#include "settings/SettingsTestSupport.h"

namespace {

using settings_test::SettingsStateTest;

class ChannelTest : public SettingsStateTest {};

struct Record {
  size_t index;
  std::string id, name, bundle;
};

void ExpectRecords(const Channel::List& list, const std::vector<Record>& expected) {
  for (const auto& e : expected) {
    SCOPED_TRACE(e.id);
    ASSERT_LT(e.index, list.size());
    const auto& r = list[e.index];
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, e.id);
    EXPECT_EQ(r->name, e.name);
    EXPECT_EQ(r->bundleIdentifier, e.bundle);
  }
}

TEST_F(ChannelTest, ListsHoldEveryChannelInOrder) {
  const auto& android = Channel::androidlist();
  const auto& ios = Channel::iosList();
  ASSERT_EQ(android.size(), 35u);
  ASSERT_EQ(ios.size(), 9u);

  ExpectRecords(android, {
                             {0, "1010", "Inside", "com.quorin.tessaron"},
                             {1, "1020", "quorin_quorin", "com.quorin.tessaron"},
                             {5, "1027", "quorin_7723", "com.quorin.vorn.bazhang"},
                             // The Google Play channel sits between the own-store and the combined SDK ones.
                             {6, "1043", "hw_googleplay", "com.brakenholm.traditinal"},
                             {7, "1031", "uc", "com.quorin.vorn.aligames"},
                             {11, "1035", "huawei", "com.yelt.vornjz.huawei"},
                             {16, "10310", "coolpad", "com.quorin.vorn.coolpad"},
                             {34, "10328", "kaopu", "com.quorin.vorn.kaopu"},
                         });
  ExpectRecords(ios, {
                         {0, "1020", "quorin", "com.palvor.rovurive"},
                         {1, "1032001", "i4", "com.quorinios.vorn.i4"},
                         {5, "1032005", "tongbu", "com.tongbu.quorinios.vorn"},
                         {7, "1032007", "tz", "com.quorin.vorn.tz"},
                         {8, "1032008", "tyy", "com.quorinios.vorn.manba.tyy"},
                     });

  // Ids are unique per list, no record is preselected, and 1044 has none.
  for (const auto* list : {&android, &ios}) {
    std::set<std::string> ids;
    for (const auto& r : *list) {
      EXPECT_TRUE(ids.insert(r->id).second) << r->id;
      EXPECT_FALSE(r->selected) << r->id;
    }
    EXPECT_EQ(ids.count(std::string(Channel::HW_Appstore)), 0u);
  }
}

TEST_F(ChannelTest, GetChannelInfoSearchesTheListOfTheCurrentOs) {
  struct Row {
    std::optional<std::string> osDir;  // nullopt: as computed (Android)
    std::string id;
    std::optional<std::string> name;
  };
  const std::vector<Row> rows = {
      {std::nullopt, "1044", std::nullopt},
      {std::nullopt, "1020", "quorin_quorin"},
      {std::nullopt, "10328", "kaopu"},
      {std::nullopt, "1032001", std::nullopt},
      {std::nullopt, " 1020", std::nullopt},
      {std::nullopt, "01020", std::nullopt},
      {std::nullopt, "", std::nullopt},
      {"IOS/hdlq", "1020", "quorin"},
      {"IOS/hdlq", "1032008", "tyy"},
      {"IOS/hdlq", "1010", std::nullopt},
      {"IOS", "1032001", "i4"},
      {"Android", "1010", "Inside"},
      // The OS folder is matched case-sensitively at its start.
      {"ios/hdlq", "1020", std::nullopt},
      {"android/hdlq", "1020", std::nullopt},
      {"Windows/hdlq", "1020", std::nullopt},
      {"", "1020", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE((row.osDir ? *row.osDir : "(computed)") + " " + row.id);
    GameConsts::ResetStatics();
    if (row.osDir) GameConsts::osDir() = *row.osDir;
    auto record = Channel::GetChannelInfo(row.id);
    if (row.name) {
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->name, *row.name);
      EXPECT_EQ(record->id, row.id);
    } else {
      EXPECT_EQ(record, nullptr);
    }
  }
}

TEST_F(ChannelTest, RecordsAreSharedWithTheListsWhichLuaMayEdit) {
  auto record = Channel::GetChannelInfo(Channel::CombineSDK_Vivo);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, Channel::androidlist()[10]);
  record->selected = true;
  EXPECT_TRUE(Channel::androidlist()[10]->selected);

  Channel::androidlist().insert(Channel::androidlist().begin(),
                                std::make_shared<TheChannel>("1034", "vivo_first", "com.example.vivo"));
  EXPECT_EQ(Channel::GetChannelInfo("1034")->name, "vivo_first");
  // A record held outside survives the list's change.
  EXPECT_EQ(record->name, "vivo");
  EXPECT_TRUE(record->selected);

  Channel::androidlist().clear();
  EXPECT_EQ(Channel::GetChannelInfo("1020"), nullptr);

  Channel::ResetStatics();
  EXPECT_EQ(Channel::androidlist().size(), 35u);
  EXPECT_FALSE(Channel::androidlist()[10]->selected);
}

}  // namespace
