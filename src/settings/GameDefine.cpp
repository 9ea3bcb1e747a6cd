/*
 * Chooses the edition from the stored preference and derives the server, product, configuration
 * address and asset mark from the switches. Derive() is the one table from edition to server and
 * product, and the server type it gives selects the host and the configuration name. Derived
 * values are not cached, so a new appType shows at the next read. GetUserLanguage only returns its
 * choice; SetUserLanguage puts it into appType.
 */
#include "settings/GameDefine.h"

#include "platform/core/Parse.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/Settings.h"

namespace {

// A local static is built on its first call, so a source can be installed even while other files'
// statics are still being initialized.
GameDefine::LanguageFixSource& FixSource() {
  static GameDefine::LanguageFixSource source;
  return source;
}

// Edition -> (server, product). Numbers that name no edition fall to Inner/Normal.
struct Edition {
  GameDefine::ServerType server;
  GameDefine::ProductType product;
};

Edition Derive(GameDefine::AppType type) {
  using A = GameDefine::AppType;
  using S = GameDefine::ServerType;
  using P = GameDefine::ProductType;
  // There is no default label, so a compiler that checks enum switches can report an edition
  // missing here. A number without an enumerator, such as 4242, leaves the switch and takes the
  // return below it.
  switch (type) {
    case A::Inner: return {S::Inner, P::Normal};
    case A::IOS: return {S::Release, P::Normal};
    case A::IOS_WEPR: return {S::Release, P::WEPR};
    case A::IOS_LOMT: return {S::Release, P::LOMT};
    case A::IOS_VUNRA: return {S::Release, P::VUNRA};
    case A::GT_IOS: return {S::GT, P::GT};
    case A::OverSea_EN_IOS: return {S::OverSea_En, P::OverSea_En};
    case A::OverSea_KOR_IOS: return {S::OverSea_Kor, P::OverSea_Kor};
    case A::Andorid: return {S::Release, P::Normal};
    case A::GT_Android: return {S::GT, P::GT};
    case A::OverSea_EN_Android: return {S::OverSea_En, P::OverSea_En};
    case A::OverSea_KOR_Android: return {S::OverSea_Kor, P::OverSea_Kor};
    case A::OverSea_JP_Android: return {S::OverSea_Jp, P::OverSea_Jp};
    case A::OverSea_JP_IOS: return {S::OverSea_Jp, P::OverSea_Jp};
  }
  return {S::Inner, P::Normal};
}

}  // namespace

GameDefine::AppType GameDefine::GetUserLanguage() {
  // Read as text and converted the lenient way: an empty or non-numeric
  // value is the same as no value.
  std::string stored = platform::PlayerPrefs::GetString(PrefsLanguageKey, "");
  // Text that does not parse becomes 0, so "abc", "0", "-5" and an empty value all reach the
  // default below.
  int32_t number = stored.empty() ? 0 : platform::ParseInt32(stored).value_or(0);
  // Any positive number is accepted unchecked. The cast is well defined because AppType has a
  // fixed int32_t underlying type.
  if (number > 0) return static_cast<AppType>(number);

  // Calling an empty std::function throws, so it is tested first. Anything but exactly "1", empty
  // text included, selects OverSea_JP_Android.
  std::string fix = FixSource() ? FixSource()() : std::string();
  return fix == "1" ? AppType::OverSea_EN_Android : AppType::OverSea_JP_Android;
}

void GameDefine::SetLanguageFixSource(LanguageFixSource source) { FixSource() = std::move(source); }

std::string GameDefine::ExtraMark() {
  std::string mark(extra_mark);
  if (IsAssetsEncryption) {
    mark += '/';
    mark += GameConsts::DecMark;
  }
  return mark;
}

GameDefine::ServerType GameDefine::curServerType() { return Derive(appType).server; }

GameDefine::ProductType GameDefine::curProductType() { return Derive(appType).product; }

// Asks the server type rather than appType, so the iOS and Android editions of one region, such as
// 1101 and 2101, share a case.
bool GameDefine::IsOverSeaPackage() {
  switch (curServerType()) {
    case ServerType::GT:
    case ServerType::OverSea_En:
    case ServerType::OverSea_Kor:
    case ServerType::OverSea_Jp: return true;
    default: return false;
  }
}

std::string GameDefine::ServercfgStaUrl() {
  std::string base;
  switch (curServerType()) {
    case ServerType::Release: base = "https://" + SettingKeys::configHostRelease.Get(); break;
    // The Korean edition is served from the Hong Kong host, not the Japan one.
    case ServerType::GT:
    case ServerType::OverSea_Kor: base = "https://" + SettingKeys::configHostHK.Get(); break;
    case ServerType::OverSea_En:
    case ServerType::OverSea_Jp: base = "https://" + SettingKeys::configHostJP.Get(); break;
    // Inner ends here, and so does a number that names no edition, since Derive gives Inner for
    // it. This is the one branch with plain http.
    default: base = "http://" + SettingKeys::configHostInner.Get(); break;
  }
  return base + "/config/" + DebugConsts::Plalform + "/";
}

// The four overseas servers share one name although ServercfgStaUrl splits them over two hosts. A
// new server type needs a case here, there and, if overseas, in IsOverSeaPackage, or it is treated
// as Inner.
std::string GameDefine::ServercfgUrl() {
  switch (curServerType()) {
    case ServerType::Release: return "release_1_1_0";
    case ServerType::GT:
    case ServerType::OverSea_Kor:
    case ServerType::OverSea_En:
    case ServerType::OverSea_Jp: return "hw_1_1_0";
    default: return "inner";
  }
}

void GameDefine::ResetStatics() {
  IsForceDebug = true;
  IsUseMultLanguage = false;
  UseLimitServerCfg.clear();
  PrefsLanguageKey = "PrefsLanguageKey";
  appType = AppType::Inner;
  IsSuppyNaverLogin = false;
  IsAssetsEncryption = false;
  // Assigning nullptr empties the function, so the fix reads as empty text again.
  FixSource() = nullptr;
}
