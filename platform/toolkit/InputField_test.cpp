/*
 * Drives InputField on a UI stage and checks its value, caret, label text and reports. Handlers
 * append to `calls`, where the event reports also land, and Take() hands back what gathered since
 * the last Take(), so one comparison checks content and order. The Lua fixture adds a state on
 * top, whose script logs into a table of its own.
 */
#include "platform/toolkit/InputField.h"

#include <gtest/gtest.h>

#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

class InputFieldTest : public uitest::UIStage {
 protected:
  // The label gets its text before the step because a starting input takes that text as its
  // default, which the default text test relies on.
  InputField* Input(const std::string& labelText = "") {
    GameObject* go = root->CreateChild("input");
    auto* label = go->CreateChild("label")->AddComponent<Label>();
    label->set_text(labelText);
    auto* in = go->AddComponent<InputField>();
    in->label = label;
    driver->Step();
    return in;
  }
};

TEST_F(InputFieldTest, LimitsCountCharactersOrBytesBeforeEachCharacter) {
  struct Case {
    bool bytes;
    int32_t limit;
    std::string before, typed, want;
  };
  // In the third case "ab" and two characters make 8 bytes, and one more would end at 11, past 10.
  // In the last, the backspace leaves "a", so "c" and "d" still fit in 3.
  const Case cases[] = {
      {true, 10, "", "一二三四五", "一二三"},  // 9 bytes; the fourth would end at 12
      {true, 10, "", "abcdefghijk", "abcdefghij"},
      {true, 10, "ab", "一二三", "ab一二"},
      {false, 3, "", "一二三四", "一二三"},
      {false, 0, "", "一二三四", "一二三四"},  // no limit
      {false, 3, "ab", "\bcd", "acd"},         // backspace deletes without counting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* in = Input();
    in->isLimitByte = c.bytes;
    in->characterLimit = c.limit;
    in->set_value(c.before);
    in->Insert(c.typed);
    EXPECT_EQ(in->value(), c.want);
    GameObject::Destroy(in->gameObject());
  }
}

TEST_F(InputFieldTest, InsertionAtTheCaretCountsTheTextAfterIt) {
  auto* in = Input();
  in->isLimitByte = true;
  in->characterLimit = 7;
  // The value is 4 bytes long with the caret between its two characters. "a" and "b" bring it to 6
  // bytes and the caret to 5; the last character would make 9, past the limit of 7.
  in->set_value("一z");
  in->set_caret(3);
  in->Insert("ab一");
  EXPECT_EQ(in->value(), "一abz") << "the caret text holds 4 bytes after it";
  EXPECT_EQ(in->caret(), 5u);
}

TEST_F(InputFieldTest, EachChangeReportsBeforeTheChangeHandlers) {
  auto* in = Input();
  in->evtKey = "CHG";
  in->arg = "7";
  in->onChange.push_back([this] { calls.push_back("handler"); });
  in->Insert("a");
  in->Insert("");
  in->set_value("a");
  EXPECT_EQ(Take(), (V{"event CHG 7 input", "handler"})) << "no change, no report";
  // With an empty evtKey the event report drops out, but the handlers still run.
  in->evtKey.clear();
  in->Insert("\b");
  EXPECT_EQ(Take(), (V{"handler"}));
}

TEST_F(InputFieldTest, ValidationAndTheReplaceableCheck) {
  auto* in = Input();
  in->validation = InputField::Validation::Integer;
  // A character the check refuses is dropped and those after it are still tried: "a" goes, "2"
  // stays, and the second "-" is refused because it is not at the start.
  in->Insert("-1a2-");
  EXPECT_EQ(in->value(), "-12");
  in->onValidate = [](const std::string&, size_t, char32_t ch) -> char32_t { return ch == 'x' ? 0 : U'#'; };
  in->Insert("axb");
  EXPECT_EQ(in->value(), "-12##");
}

TEST_F(InputFieldTest, DefaultTextIsTranslatedAndShownWhileEmpty) {
  Services::Installed().textFilter = [](std::string_view t) {
    return t == "key" ? std::string("译文") : std::string(t);
  };
  auto* in = Input("key");
  EXPECT_EQ(in->defaultText(), "译文");
  EXPECT_EQ(in->label->text(), "译文");
  in->set_defaultText("key");
  EXPECT_EQ(in->defaultText(), "译文");
  in->inputType = InputField::InputType::Password;
  in->Insert("ab");
  EXPECT_EQ(in->label->text(), "**");
}

class InputFieldLuaTest : public InputFieldTest {
 protected:
  void SetUp() override {
    InputFieldTest::SetUp();
    RegisterToolkitLua();
    lua = std::make_unique<lua::LuaState>();
  }
  void TearDown() override {
    lua.reset();
    InputFieldTest::TearDown();
  }
  std::unique_ptr<lua::LuaState> lua;
};

TEST_F(InputFieldLuaTest, SelectAndSubmitCallLuaAfterTheStockStepsAndSaveTheValue) {
  auto* in = Input();
  auto* other = Input();
  in->savedAs = "input.saved";
  lua->Globals().Set("input", in);
  lua->DoString(R"(
    got = {}
    input.onLuaSelect = function(on) got[#got + 1] = "select " .. tostring(on) end
    input.onLuaSubmit = function(...) got[#got + 1] = "submit " .. select("#", ...) end
  )");
  // If the inner Submit() went through, "other submit" would join `calls`; the single entry
  // expected below shows that it did not.
  in->onSubmit.push_back([&] {
    calls.push_back("stock submit");
    other->onSubmit.push_back([this] { calls.push_back("other submit"); });
    other->Submit();  // another input submitting from inside: skipped
  });
  in->set_isSelected(true);
  in->set_isSelected(false);
  in->Insert("v1");
  in->Submit();
  EXPECT_EQ(lua::testing::Text(*lua, "table.concat(got, ',')"), "select true,select false,submit 0");
  EXPECT_EQ(Take(), (V{"stock submit"}));
  EXPECT_EQ(PlayerPrefs::GetString("input.saved"), "v1");

  in->gameObject()->SetActive(false);
  in->Submit();
  EXPECT_EQ(lua::testing::Text(*lua, "tostring(#got)"), "3") << "an inactive input does not submit";
}

}  // namespace
