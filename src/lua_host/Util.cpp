#include "lua_host/Util.h"

#include "assets/ResourcePool.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Application.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

namespace Corvane {

platform::lua::LuaFunction Util::GetMethod(std::string_view module, std::string_view func) {
  LuaManager* lua = Lua();
  return lua ? lua->GetFunction(Name(module, func)) : platform::lua::LuaFunction{};
}

platform::GameObject* Util::LoadAsset(platform::AssetBundle* bundle, std::string_view name) {
  return bundle ? bundle->LoadAsset<platform::GameObject>(name) : nullptr;
}

void Util::ClearMemory() {
  com::engine::massload::ResourcePool::ClearMemory();
  platform::DestroyReleasedAssets();
  if (LuaManager* lua = Lua()) lua->LuaGC();
}

std::string Util::DataPath() {
  using platform::Application;
  using platform::RuntimePlatform;
  std::string folder;
  if (Application::isEditor) {
    folder = Application::streamingAssetsPath;
  } else if (Application::platform == RuntimePlatform::Android || Application::platform == RuntimePlatform::IPhonePlayer) {
    folder = Application::persistentDataPath;
  } else {
    Debug::LogError("DataPath 不存在");
    return "";
  }
  return folder + "/" + GameConsts::GetOS() + "/";
}

bool Util::IsGooglePlayPackage() { return GameDefine::IsOverSeaPackage() && GameConsts::GetOS().starts_with("Android"); }

}  // namespace Corvane
