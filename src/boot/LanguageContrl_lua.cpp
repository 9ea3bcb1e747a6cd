// Lua sees the controller as Vexor.Singleton_LanguageContrl.Instance and its
// class as LanguageContrl. Members that C++ keeps static (GetUserLanguage,
// GetAllMark, DefaultMark) are on the class table and on the instance both,
// since scripts reach everything through the instance.

#include <memory>
#include <string>
#include <vector>

#include "boot/BootLua.h"
#include "boot/LanguageCom.h"
#include "boot/LanguageContrl.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"
#include "platform/toolkit/Toolkit.h"
#include "ui/LuaBindings.h"

namespace {

namespace lua = platform::lua;
using LC = LanguageContrl;

std::vector<std::string> AllMarks() {
  std::vector<std::string> out;
  for (std::string_view m : LC::GetAllMark()) out.emplace_back(m);
  return out;
}

void BindBoot(lua::LuaState& s) {
  lua::Class<LC>(s, "LanguageContrl")
      .Field("languageType", &LC::languageType)
      .Field("textureList", &LC::textureList)
      .Field("isInit", &LC::isInit)
      .Field("isInitJp", &LC::isInitJp)
      .Field("isInitEn", &LC::isInitEn)
      .Property("Mark", [](LC& c) { return std::string(c.Mark()); })
      .Property("DefaultMark", [](const LC&) { return std::string(LC::DefaultMark()); })
      .Method("Init", &LC::Init)
      .Method("GetUserLanguage", [](const LC&) { return LC::GetUserLanguage(); })
      .Method("SaveUserLanguage", &LC::SaveUserLanguage)
      .Method("SetGamelanguage", &LC::SetGamelanguage)
      .Method("GetContent", &LC::GetContent)
      .Method("GetRealText", &LC::GetRealText)
      .Method("InitByLuaTable", &LC::InitByLuaTable)
      .Method("InitByLuaTableJp", &LC::InitByLuaTableJp)
      .Method("InitByLuaTableEn", &LC::InitByLuaTableEn)
      .Method("AddDealWordTexture", &LC::AddDealWordTexture)
      .Method("GetWordAlats", &LC::GetWordAlats)
      .Method("GetWordTextureName", &LC::GetWordTextureName)
      .Method("CheckWordTexture", &LC::CheckWordTexture)
      .Method("CheckWordSprite", &LC::CheckWordSprite)
      .Method("IsLimitContent", &LC::IsLimitContent)
      .Method("GetAllMark", [](const LC&) { return AllMarks(); })
      .Static("GetUserLanguage", &LC::GetUserLanguage)
      .Static("GetAllMark", AllMarks)
      .StaticReadOnly("DefaultMark", [] { return std::string(LC::DefaultMark()); });
  lua::Enum<LC::LanguageType>(s, "LanguageContrl.LanguageType",
                              {{"Default", LC::LanguageType::Default},
                               {"CN", LC::LanguageType::CN},
                               {"FT", LC::LanguageType::FT},
                               {"EN", LC::LanguageType::EN},
                               {"KOR", LC::LanguageType::KOR},
                               {"JP", LC::LanguageType::JP}});
  // The controller belongs to its singleton slot: Lua borrows it.
  lua::StaticClass(s, "Vexor.Singleton_LanguageContrl", typeid(Vexor::Singleton<LC>))
      .StaticReadOnly("Instance", &LC::InstanceHandle);

  lua::Class<LanguageCom>(s, "LanguageCom")
      .Field("wordImageName", &LanguageCom::wordImageName)
      .Field("changeMainTextureMat", &LanguageCom::changeMainTextureMat)
      .Method("CheckImage", &LanguageCom::CheckImage);
}

}  // namespace

void RegisterBootLua() {
  platform::lua::RegisterEngineTypes();
  platform::toolkit::RegisterToolkitLua();
  RegisterUiLua();
  lua::Registry::AddOnce({BindBoot});
  RegisterStartUpLua();
}
