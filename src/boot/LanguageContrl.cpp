/*
 * Decides the current language and translates texts and art names into it. A stored choice wins
 * over the server type, and Mark turns the result into the short mark from which atlas and folder
 * names are built. Init hooks those names into UrlHelp and fills the active dictionary from the
 * built-in table, and Lua rows can add to it later. GetContent then looks up trimmed text there.
 * Changing the language goes through SaveUserLanguage, which runs Init again.
 */
#include "boot/LanguageContrl.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "assets/UrlHelp.h"
#include "framework/Tools.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/GameDefine.h"

namespace {

constexpr std::string_view kDefaultWordAtlas = "atlas_word(New)";
constexpr std::string_view kWordTexturePrefix = "wordTex_";
constexpr std::string_view kInitLanguage = "initLanguage";
constexpr int32_t kJpApp = static_cast<int32_t>(GameDefine::AppType::OverSea_JP_Android);
constexpr int32_t kEnApp = static_cast<int32_t>(GameDefine::AppType::OverSea_EN_Android);

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length of the UTF-8 sequence starting with lead byte b; 1 for a stray byte,
// which then never counts as white space.
size_t SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

// Decodes one character and tests it. For example the bytes E3 80 80 give (3 << 12) | 0 | 0 =
// 0x3000, the wide space. A sequence cut off by the end of the text is not white space.
bool WhiteAt(std::string_view s, size_t pos, size_t len) {
  if (pos + len > s.size()) return false;
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  char32_t c;
  switch (len) {
    case 1: c = b(0); break;
    case 2: c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
    case 3: c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
    default: return false;  // no white space lies outside the basic plane
  }
  // A stray byte 0x85 or 0xA0 has the value of a white-space code point. Without this test it
  // would be cut off, although it is only a piece of a broken character.
  return (len == 1 && b(0) >= 0x80) ? false : IsWhiteSpace(c);
}

// The text without leading and trailing white space, and how many white-space
// characters (not bytes) were cut at each end.
struct Trimmed {
  std::string_view key;
  size_t leading = 0;
  size_t trailing = 0;
};

// A wide space, a plain space, "abc" and one more space give the key "abc", leading 2 and trailing
// 1. Text of white space alone gives an empty key, all of it counted as leading. The key is a view
// into s and must not outlive it.
Trimmed TrimWhite(std::string_view s) {
  Trimmed t;
  size_t begin = 0;
  while (begin < s.size()) {
    size_t len = SequenceLength(static_cast<unsigned char>(s[begin]));
    if (!WhiteAt(s, begin, len)) break;
    begin += len;
    ++t.leading;
  }
  size_t end = s.size();
  while (end > begin) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, never past begin. The length
    // check after it stops the trimming when the bytes found do not form one whole character.
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    if (!WhiteAt(s, start, end - start) || SequenceLength(static_cast<unsigned char>(s[start])) != end - start) break;
    end = start;
    ++t.trailing;
  }
  t.key = s.substr(begin, end - begin);
  return t;
}

// Works byte by byte, which suits ASCII text such as the marks. The casts to unsigned char are
// needed because the C functions are undefined for negative values.
std::string Cased(std::string_view s, bool lower) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(lower ? std::tolower(static_cast<unsigned char>(c))
                                : std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Column(const LanguageContrl::BuiltInRow& row, LanguageContrl::LanguageType type) {
  using T = LanguageContrl::LanguageType;
  switch (type) {
    case T::FT: return row.ft;
    case T::EN: return row.en;
    case T::KOR: return row.kor;
    case T::JP: return row.jp;
    default: return row.source;
  }
}

// A row member as text: strings and numbers as Lua gives them, booleans in the
// runtime's form; anything else counts as absent.
std::optional<std::string> FieldText(const platform::lua::LuaTable& row, std::string_view name) {
  if (std::optional<bool> b = row.TryGet<bool>(name)) return *b ? "True" : "False";
  return row.TryGet<std::string>(name);
}

}  // namespace

// contentDic points at one of this object's own dictionaries from the start, so lookups before
// Init are valid and simply find nothing.
LanguageContrl::LanguageContrl() : contentDic(&contentJpDic) {}

LanguageContrl::~LanguageContrl() {
  // The installed names call back into this object.
  if (installedNames_) UrlHelp::SetLanguageNames({});
}

void LanguageContrl::SetLanguageFixSource(LanguageFixSource source) {
  // The copy has to be taken first, since the next line moves from source.
  languageFix_ = source;
  GameDefine::SetLanguageFixSource(std::move(source));
}

std::string_view LanguageContrl::Mark() {
  LanguageType type = GetUserLanguage();
  if (type == LanguageType::Default) {
    switch (GameDefine::curServerType()) {
      case GameDefine::ServerType::GT: type = LanguageType::FT; break;
      case GameDefine::ServerType::OverSea_En: type = LanguageType::EN; break;
      case GameDefine::ServerType::OverSea_Kor: type = LanguageType::KOR; break;
      case GameDefine::ServerType::OverSea_Jp: type = LanguageType::JP; break;
      default: type = LanguageType::CN; break;
    }
  }
  // Asking for the mark also updates languageType, which is never Default afterwards.
  languageType = type;
  return TypeMarks[static_cast<size_t>(type)];
}

LanguageContrl::LanguageType LanguageContrl::GetUserLanguage() {
  int32_t stored = Vexor::Tools::StrToInt(platform::PlayerPrefs::GetString(PrefsKey, ""), 0);
  // Lua may store any number; one that names no language is no stored choice,
  // so Mark never indexes past TypeMarks.
  if (stored <= 0 || stored >= static_cast<int32_t>(TypeMarks.size())) return LanguageType::Default;
  return static_cast<LanguageType>(stored);
}

// The choice is stored before Init runs, because Init reads it back through Mark. Clearing isInit
// lets InitByLuaTable fill the dictionary that Init selects.
void LanguageContrl::SaveUserLanguage(LanguageType _languageType) {
  platform::PlayerPrefs::SetString(PrefsKey, std::to_string(static_cast<int32_t>(_languageType)));
  isInit = false;
  languageType = _languageType;
  Init();
}

void LanguageContrl::Init() {
  // The callbacks work out the names at each request, so a later change of language needs no new
  // installation. They hold this, which is why the destructor removes them.
  UrlHelp::SetLanguageNames(
      {[this] { return GetWordAlats(); }, [this](std::string_view rest) { return GetWordTextureName(rest); }});
  installedNames_ = true;

  textureList.clear();
  GameDefine::SetUserLanguage();
  // Must come before the loop below: Mark sets the languageType by which Column picks the
  // translation.
  std::string_view mark = Mark();
  contentDic = GameDefine::appType == GameDefine::AppType::OverSea_EN_Android ? &contentEnDic : &contentJpDic;
  if (mark == DefaultMark()) return;
  // Assignment replaces an existing entry, whereas rows from Lua are added only where the key is
  // free. A built-in text therefore wins over a Lua row with the same source.
  for (const BuiltInRow& row : BuiltInTable()) (*contentDic)[std::string(row.source)] = Column(row, languageType);
  AddDealWordTexture("fangchenmi");
}

void LanguageContrl::SetGamelanguage(std::string_view str) {
  auto apply = [this](LanguageType type, int32_t app) {
    // Set before SaveUserLanguage, whose Init chooses between the English and Japanese
    // dictionaries by appType.
    GameDefine::appType = static_cast<GameDefine::AppType>(app);
    platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, std::to_string(app));
    SaveUserLanguage(type);
  };
  if (LanguageFix() == "0") {
    apply(LanguageType::JP, kJpApp);
    return;
  }
  // The stored value makes this a one-time choice. An empty str returns without storing it, so a
  // later call can still decide.
  if (platform::PlayerPrefs::GetString(PrefsInitLanguageKey, "") == kInitLanguage || str.empty()) return;
  // Only the exact text "ja_JP" selects Japanese; anything else, "zh_CN" included, selects
  // English.
  if (str == "ja_JP")
    apply(LanguageType::JP, kJpApp);
  else
    apply(LanguageType::EN, kEnApp);
  platform::PlayerPrefs::SetString(PrefsInitLanguageKey, kInitLanguage);
}

// The headless host is always playing, so the editor case of the engine
// (texts and word art left alone outside play mode) does not arise here.
std::string LanguageContrl::GetContent(std::string_view str) {
  if (str.empty() || IsChinese()) return std::string(str);
  Trimmed t = TrimWhite(str);
  if (t.key.empty()) return std::string(str);
  auto it = contentDic->find(std::string(t.key));
  if (it == contentDic->end()) return std::string(str);
  if (t.leading == 0 && t.trailing == 0) return it->second;
  // Each white-space character that was cut comes back as one plain space, so a wide space before
  // the source becomes an ordinary space before the translation.
  return std::string(t.leading, ' ') + it->second + std::string(t.trailing, ' ');
}

void LanguageContrl::InitByLuaTable(const platform::lua::LuaTable& tb, int32_t cfgCount) {
  FillFromLua(tb, cfgCount, *contentDic, isInit, EmptyTranslation::Skip);
}

void LanguageContrl::InitByLuaTableJp(const platform::lua::LuaTable& tb, int32_t cfgCount) {
  FillFromLua(tb, cfgCount, contentJpDic, isInitJp, EmptyTranslation::Skip);
}

void LanguageContrl::InitByLuaTableEn(const platform::lua::LuaTable& tb, int32_t cfgCount) {
  // Keeps rows with an empty translation, so such a source text is shown as empty instead of
  // untranslated.
  FillFromLua(tb, cfgCount, contentEnDic, isInitEn, EmptyTranslation::Keep);
}

void LanguageContrl::FillFromLua(const platform::lua::LuaTable& tb, int32_t cfgCount, Dictionary& dic, bool& flag,
                                 EmptyTranslation empty) {
  if (flag) return;
  if (!tb.isTable()) throw platform::lua::LuaException("language rows: not a table", "");
  for (int32_t key = 1; key <= cfgCount; ++key) {
    // nil when the row is missing; nullopt when it is something else.
    std::optional<platform::lua::LuaTable> row = tb.TryGet<platform::lua::LuaTable>(key);
    // Throwing here leaves the flag unset while the rows before it stay in the dictionary. A later
    // call starts again at row 1, and emplace ignores those already present.
    if (!row) throw platform::lua::LuaException("language rows: row " + std::to_string(key) + " is not a table", "");
    if (!row->valid()) continue;
    std::optional<std::string> content = FieldText(*row, "content");
    std::optional<std::string> translate = FieldText(*row, "translate_content");
    if (content && translate) {
      std::string_view source = TrimWhite(*content).key;
      std::string_view translation = TrimWhite(*translate).key;
      bool wanted = !source.empty() && (empty == EmptyTranslation::Keep || !translation.empty());
      // With duplicate sources the first row wins.
      if (wanted) dic.emplace(std::string(source), std::string(translation));
    }
  }
  flag = true;
}

void LanguageContrl::AddDealWordTexture(std::string_view textureName) {
  if (textureName.empty()) return;
  if (std::find(textureList.begin(), textureList.end(), textureName) == textureList.end())
    textureList.emplace_back(textureName);
}

std::string LanguageContrl::GetWordAlats() {
  if (IsChinese()) return std::string(kDefaultWordAtlas);
  return "atlas_word_" + Cased(Mark(), true);
}

std::string LanguageContrl::GetWordTextureName(std::string_view textureName) {
  if (IsChinese()) return "Word/" + std::string(textureName);
  // For "jp" and "logo" this gives "Word_JP/logo": the folder takes the mark in upper case, the
  // atlas name above in lower case.
  return "Word_" + Cased(Mark(), false) + "/" + std::string(textureName);
}

bool LanguageContrl::CheckWordTexture(std::string_view mainTextureName) {
  if (IsChinese() || mainTextureName.empty()) return false;
  return mainTextureName.starts_with(kWordTexturePrefix) ||
         std::find(textureList.begin(), textureList.end(), mainTextureName) != textureList.end();
}

bool LanguageContrl::CheckWordSprite(std::string_view alasName) {
  return !IsChinese() && alasName == kDefaultWordAtlas;
}

bool LanguageContrl::IsLimitContent(std::string_view str, std::string_view part, bool isLower) {
  if (GameDefine::IsUseMultLanguage) return false;
  std::string_view current = Mark();
  for (std::string_view mark : TypeMarks) {
    std::string needle = std::string(part) + Cased(mark, isLower);
    if (str.find(needle) == std::string_view::npos) continue;
    // The first mark found in the text decides. With part "Word_", upper case and current mark
    // "jp", "ui/Word_CN/logo" is limited, while "ui/Word_JP/logo" and "ui/Word_EN/logo" are not,
    // as English is allowed under every language.
    return mark != "en" && mark != current;
  }
  return false;
}
