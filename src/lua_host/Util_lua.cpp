#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lua_host/LuaBindings.h"
#include "lua_host/Util.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using Corvane::Util;

void lua_host_lua::BindUtil(lua::LuaState& s) {
  // CallMethod takes two to five arguments and CallMethodResult two or
  // three: any other count is a Lua error. Arguments pass as they came.
  using platform::GameObject;
  using platform::Transform;
  using std::any, std::string, std::string_view;
  lua::Class<Util>(s, "Corvane.Util")
      .Constructor<>()
      // The bridge and memory.
      .Static("CallMethod", [](string_view m, string_view f) { Util::CallMethod(m, f); })
      .Static("CallMethod", [](string_view m, string_view f, const any& a) { Util::CallMethod(m, f, a); })
      .Static("CallMethod",
              [](string_view m, string_view f, const any& a, const any& b) { Util::CallMethod(m, f, a, b); })
      .Static("CallMethod", [](string_view m, string_view f, const any& a, const any& b,
                               const any& c) { Util::CallMethod(m, f, a, b, c); })
      .Static("CallMethodResult", [](string_view m, string_view f) { return Util::CallMethodResult(m, f); })
      .Static("CallMethodResult",
              [](string_view m, string_view f, const any& a) { return Util::CallMethodResult(m, f, a); })
      .Static("GetMethod", &Util::GetMethod)
      .Static("ClearMemory", &Util::ClearMemory)
      // Numbers and texts.
      .Static("Int", &Util::Int)
      .Static("Float", &Util::Float)
      .Static("Long", &Util::Long)
      .Static("Random", lua::Select<float(float, float)>(&Util::Random))
      .Static("Band", &Util::Band)
      .Static("Uid", &Util::Uid)
      .Static("ToUTF8", &Util::ToUTF8)
      .Static("ToDictionary", &Util::ToDictionary)
      .Static("IsUrl", &Util::IsUrl)
      // Clocks and dates.
      .Static("GetTime", [] { return Util::GetTime(); })
      .Static("GetTime", [](int64_t ms) { return Util::GetTime(ms); })
      .Static("GetTime", [](int64_t ms, bool isChinese) { return Util::GetTime(ms, isChinese); })
      .Static("GetHHMMSSTime", &Util::GetHHMMSSTime, lua::Defaults(false))
      .Static("GetMillisecond", &Util::GetMillisecond)
      .Static("GetCurrentSeconds", &Util::GetCurrentSeconds)
      // Digests and the keyed tag: a Lua string is both the text and the
      // byte form; an array of byte values is the byte form too.
      .Static("md5", [](const string& text) { return Util::md5(text); })
      .Static("md5",
              [](const std::vector<uint8_t>& bytes) {
                return Util::md5(string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
              })
      .Static("md5file", &Util::md5file)
      .Static("AppendMd5Code", &Util::AppendMd5Code)
      .Static("IsValidProto", &Util::IsValidProto)
      .StaticProperty(
          "key", [] { return Util::key(); }, [](string k) { Util::key() = std::move(k); })
      .StaticProperty(
          "md5CodeLen", [] { return Util::md5CodeLen(); }, [](int32_t n) { Util::md5CodeLen() = n; })
      .StaticProperty(
          "localVersionFile", [] { return Util::localVersionFile(); },
          [](string f) { Util::localVersionFile() = std::move(f); })
      // Paths and files.
      .StaticReadOnly("DataPath", &Util::DataPath)
      .Static("AppContentPath", &Util::AppContentPath)
      .Static("IsFileExit", &Util::IsFileExit)
      .Static("HasFileExitFuc", &Util::HasFileExitFuc)
      .Static("CopyFiles", &Util::CopyFiles)
      .Static("CopyFolder", &Util::CopyFolder)
      .Static("DeleteFiles", &Util::DeleteFiles)
      .Static("WritePrivateChatLog", &Util::WritePrivateChatLog)
      .Static("ReadPrivateChatLog", &Util::ReadPrivateChatLog)
      .Static("GetLocalVersion", &Util::GetLocalVersion)
      .Static("SetLocalVersion", &Util::SetLocalVersion)
      // Scene objects.
      .Static("Child", lua::Select<GameObject*(GameObject*, const string&)>(&Util::Child))
      .Static("Child", lua::Select<GameObject*(Transform*, const string&)>(&Util::Child))
      .Static("Peer", lua::Select<GameObject*(GameObject*, const string&)>(&Util::Peer))
      .Static("Peer", lua::Select<GameObject*(Transform*, const string&)>(&Util::Peer))
      .Static("ClearChild", &Util::ClearChild)
      .Static("AddClick", &Util::AddClick)
      .Static("AddComponent",
              lua::Select<platform::Component*(GameObject*, const string&, const string&)>(&Util::AddComponent))
      .Static("AddComponent", lua::Select<platform::Component*(GameObject*, const string&)>(&Util::AddComponent))
      .Static("LoadAsset", [](platform::AssetBundle* b, const string& name) { return Util::LoadAsset(b, name); })
      .Static("LoadPrefab", &Util::LoadPrefab)
      .Static("SetGray", &Util::SetGray)
      .Static("SetBoxCollider", &Util::SetBoxCollider)
      .Static("GetSkinMeshRenderer", &Util::GetSkinMeshRenderer)
      .Static("SetLayer", &Util::SetLayer)
      .Static("SetMaterial", &Util::SetMaterial)
      .Static("ChangeEffectColor", &Util::ChangeEffectColor)
      .Static("ReLoadShader", &Util::ReLoadShader)
      .Static("GetMatForAB", &Util::GetMatForAB)
      // Logging.
      .Static("Log", &Util::Log)
      .Static("LogWarning", &Util::LogWarning)
      .Static("LogError", &Util::LogError)
      // Flags.
      .Static("GetVersion", &Util::GetVersion)
      .Static("GetShowLog", &Util::GetShowLog)
      .Static("GetLoginUrl", &Util::GetLoginUrl)
      .Static("GetLoginMark", &Util::GetLoginMark)
      .Static("GetCurrAppType", &Util::GetCurrAppType)
      .Static("GetReadConfigType", &Util::GetReadConfigType)
      .Static("GetProductType", &Util::GetProductType)
      .Static("UseLimitServerCfg", &Util::UseLimitServerCfg)
      .Static("GetLanguageFix", &Util::GetLanguageFix)
      .Static("GetIOSReview", &Util::GetIOSReview)
      .Static("GetGooglePlayReview", &Util::GetGooglePlayReview)
      .Static("IsOverSea", &Util::IsOverSea)
      .Static("IsGooglePlayPackage", &Util::IsGooglePlayPackage)
      .Static("IsPackage_HK_IOS", &Util::IsPackage_HK_IOS)
      .Static("IsJpAgent", &Util::IsJpAgent)
      .Static("IsInitSdkSuccess", &Util::IsInitSdkSuccess)
      .Static("IsAssetBundleLoad", &Util::IsAssetBundleLoad)
      .Static("IsHighVersionOrbis", &Util::IsHighVersionOrbis)
      .Static("GetIgnorePayReport", &Util::GetIgnorePayReport)
      .Static("CheckEnvironment", &Util::CheckEnvironment)
      .Static("IsSuppyNaverLogin", &Util::IsSuppyNaverLogin)
      .Static("IsSmallGameMode", &Util::IsSmallGameMode)
      // The device and the app.
      .Static("IsIpv6", &Util::IsIpv6)
      .Static("GetIpAddress", &Util::GetIpAddress)
      .Static("SystemCopyBuffer", &Util::SystemCopyBuffer)
      .Static("ExitGame", &Util::ExitGame)
      .Static("RestartGame", &Util::RestartGame)
      .Static("SwithLanguage", &Util::SwithLanguage)
      .Static("DownloadTexture", &Util::DownloadTexture);
}
