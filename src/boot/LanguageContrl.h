#pragma once
// The language controller: decides the current language, translates source
// texts into it and names the word art (pictures of text) for it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/Singleton.h"
#include "platform/lua/LuaState.h"

class LanguageContrl : public Vexor::Singleton<LanguageContrl> {
 public:
  enum class LanguageType : int32_t { Default = 0, CN = 1, FT = 2, EN = 3, KOR = 4, JP = 5 };

  static constexpr std::array<std::string_view, 6> TypeMarks = {"cn", "cn", "ft", "en", "kor", "jp"};
  static constexpr std::string_view PrefsKey = "userLanguage";
  static constexpr std::string_view PrefsInitLanguageKey = "PrefsInitLanguageKey";

  // One row of the built-in start and update texts: the Chinese source and
  // its translation into each other language.
  struct BuiltInRow {
    std::string_view source, ft, en, kor, jp;
  };
  static const std::array<BuiltInRow, 30>& BuiltInTable();

  using Dictionary = std::unordered_map<std::string, std::string>;
  using LanguageFixSource = std::function<std::string()>;

  // Public so that tests can work on a fresh controller; the game uses Instance().
  LanguageContrl();
  ~LanguageContrl();
  LanguageContrl(const LanguageContrl&) = delete;
  LanguageContrl& operator=(const LanguageContrl&) = delete;

  LanguageType languageType = LanguageType::Default;
  // Always one of the two dictionaries below.
  Dictionary* contentDic;
  Dictionary contentJpDic;
  Dictionary contentEnDic;
  std::vector<std::string> textureList;
  bool isInit = false;
  bool isInitJp = false;
  bool isInitEn = false;

  // The server configuration installs its "languageFix" here (it also goes to
  // GameDefine, which reads the same value); with nothing installed the fix
  // reads as empty text.
  void SetLanguageFixSource(LanguageFixSource source);

  void Init();

  // Recomputes languageType from the stored choice and the edition.
  std::string_view Mark();
  static constexpr std::string_view DefaultMark() { return TypeMarks[1]; }
  static const std::array<std::string_view, 6>& GetAllMark() { return TypeMarks; }

  static LanguageType GetUserLanguage();
  void SaveUserLanguage(LanguageType _languageType);
  // The device locale reported by the SDK layer.
  void SetGamelanguage(std::string_view str);

  std::string GetContent(std::string_view str);
  std::string GetRealText(std::string_view text) { return GetContent(text); }

  // Throw LuaException at a row that is not a table; pairs added before it stay.
  void InitByLuaTable(const platform::lua::LuaTable& tb, int32_t cfgCount);
  void InitByLuaTableJp(const platform::lua::LuaTable& tb, int32_t cfgCount);
  void InitByLuaTableEn(const platform::lua::LuaTable& tb, int32_t cfgCount);

  void AddDealWordTexture(std::string_view textureName);
  std::string GetWordAlats();
  std::string GetWordTextureName(std::string_view textureName);
  bool CheckWordTexture(std::string_view mainTextureName);
  bool CheckWordSprite(std::string_view alasName);
  bool IsLimitContent(std::string_view str, std::string_view part, bool isLower);

 private:
  enum class EmptyTranslation { Skip, Keep };
  void FillFromLua(const platform::lua::LuaTable& tb, int32_t cfgCount, Dictionary& dic, bool& flag,
                   EmptyTranslation empty);
  bool IsChinese() { return Mark() == DefaultMark(); }
  std::string LanguageFix() const { return languageFix_ ? languageFix_() : std::string(); }

  LanguageFixSource languageFix_;
  bool installedNames_ = false;
};
