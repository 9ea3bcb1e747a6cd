#include "boot/ToolkitServices.h"

#include <string>

#include "assets/LoaderHelp.h"
#include "assets/UrlHelp.h"
#include "boot/LanguageContrl.h"
#include "lua_host/Util.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Convert.h"
#include "platform/toolkit/ButtonScale.h"
#include "settings/Debug.h"
#include "settings/GameDefine.h"

namespace {

using namespace com::engine::massload;

// The toolkit carries sound types as plain numbers.
static_assert(platform::toolkit::ButtonScale::kSoundNone == static_cast<int32_t>(GameDefine::UISoundType::None));
static_assert(platform::toolkit::ButtonScale::kSoundClick == static_cast<int32_t>(GameDefine::UISoundType::Click));

LoadCompleteDelegate Handing(platform::toolkit::AssetArrived arrived) {
  return [arrived = std::move(arrived)](const LoaderItemPtr& item) {
    if (arrived) arrived(item->asset.get());
  };
}

void LoadAtlasBundle(const std::string& name, platform::toolkit::AssetArrived arrived) {
  LoaderHelp::LoadAB(UrlHelp::GetAtlasUrl(name), Handing(std::move(arrived)), UnLoadType::Part, false, {}, {}, false,
                     LoadLevel::LEVEL_200);
}

// Lua receives the one record; its fields are evtKey, arg, obj and luaTbl.
void SendUIEvent(const platform::toolkit::EventArgsPtr& args) {
  Corvane::Util::CallMethod("EventHandle", "Call", args);
}

void PlaySound(int32_t soundType, int32_t soundArg) {
  Corvane::Util::CallMethod("AudioMgr", "PlayUICommonSound", static_cast<GameDefine::UISoundType>(soundType), soundArg);
}

void CallWithObject(std::string_view module, std::string_view func, const std::string& arg, platform::GameObject* obj) {
  Corvane::Util::CallMethod(module, func, arg, obj);
}

void GateLog(platform::LogType type, std::string_view text, const platform::Object* context) {
  switch (type) {
    case platform::LogType::Error: Debug::LogError(text, context); break;
    case platform::LogType::Warning: Debug::LogWarning(text, context); break;
    default: Debug::Log(text, context); break;
  }
}

}  // namespace

void LoadTextureBundle(const std::string& name, platform::toolkit::AssetArrived arrived) {
  LoaderHelp::LoadAB(UrlHelp::GetTextureUrl(name), Handing(std::move(arrived)), UnLoadType::Part, true, {}, {}, false,
                     LoadLevel::LEVEL_200);
}

void InstallToolkitServices() {
  platform::toolkit::Services s;
  s.textFilter = [](std::string_view text) { return LanguageContrl::Instance()->GetContent(text); };
  s.atlasLoader = LoadAtlasBundle;
  s.textureLoader = LoadTextureBundle;
  s.eventSender = SendUIEvent;
  s.soundSender = PlaySound;
  s.methodGetter = [](std::string_view module, std::string_view func) {
    return Corvane::Util::GetMethod(module, func);
  };
  s.objectCaller = CallWithObject;
  s.isWordAtlas = [](const std::string& name) { return LanguageContrl::Instance()->CheckWordSprite(name); };
  s.wordAtlas = [] { return LanguageContrl::Instance()->GetWordAlats(); };
  s.isWordTexture = [](const std::string& name) { return LanguageContrl::Instance()->CheckWordTexture(name); };
  s.wordTexture = [](const std::string& name) { return LanguageContrl::Instance()->GetWordTextureName(name); };
  s.log = GateLog;
  platform::toolkit::Services::Install(std::move(s));
}
