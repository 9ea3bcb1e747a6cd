#pragma once
// The utility library of the Lua host (Lua: Corvane.Util).
//
// It is the one bridge by which the client calls into Lua, by name, through
// the registered Lua manager: a missing manager or function is skipped
// silently; a Lua error reaches the caller as platform::lua::LuaException.
// And it is the library Lua calls most: conversions, clocks and dates,
// digests and the keyed tag, files in the data folder, small operations on
// scene objects, the build and server flags, the device, and a texture
// download. Main thread only. Util.cpp holds the bridge, numbers, texts,
// clocks, digests, flags and the device; UtilFiles.cpp the paths and files;
// UtilScene.cpp the scene objects; UtilDownload.cpp the texture download.

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/LoaderItem.h"
#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/lua/LuaByteBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Corvane {

class Util {
 public:
  // ---- Static fields. `key` is mixed into the keyed tag: the setting
  // "protoTagKey" (32 characters, no built-in value), read when the class is
  // first used; the same value must be used wherever tags are made or
  // checked. Lua may read and replace the three. After ResetStatics (which
  // GlobalState::Reset runs) the next use reads them again.
  static std::string& key();
  static int32_t& md5CodeLen();
  // GameConsts::StreamingAssetsPath() + "local_svn_version.txt".
  static std::string& localVersionFile();
  static void ResetStatics();

  // ---- The bridge into Lua.
  template <class... A>
    requires(sizeof...(A) <= 3)
  static void CallMethod(std::string_view module, std::string_view func, const A&... args) {
    if (LuaManager* lua = Lua()) lua->CallFunction(Name(module, func), args...);
  }

  static platform::lua::LuaValue CallMethodResult(std::string_view module, std::string_view func) {
    LuaManager* lua = Lua();
    return lua ? lua->CallFunctionResult(Name(module, func)) : platform::lua::LuaValue{};
  }
  template <class A>
  static platform::lua::LuaValue CallMethodResult(std::string_view module, std::string_view func, const A& a) {
    LuaManager* lua = Lua();
    return lua ? lua->CallFunctionResult(Name(module, func), a) : platform::lua::LuaValue{};
  }

  // A handle for callers that call one function often (cached by name).
  static platform::lua::LuaFunction GetMethod(std::string_view module, std::string_view func);

  // Pooled bundles, released assets, then a full Lua collection.
  static void ClearMemory();

  // ---- Numbers and texts. Int and Long take a number (rounded to the
  // nearest integer, midpoints to the even one) or a text holding a decimal
  // integer; anything else, or a value out of range, throws.
  static int32_t Int(const std::any& o);
  static int64_t Long(const std::any& o);
  // Rounded to 2 decimal places, midpoints to the even one; a number or a
  // text holding one, else it throws.
  static float Float(const std::any& o);
  // [min, max), and the form Lua reaches: [min, max] with both ends.
  static int32_t Random(int32_t min, int32_t max);
  static float Random(float min, float max);
  static int32_t Band(int32_t a, int32_t b) { return a & b; }
  // The text after the last "_", or the whole text.
  static std::string Uid(const std::string& uid);
  // Every byte that is no part of valid UTF-8 becomes U+FFFD.
  static std::string ToUTF8(const std::string& source);
  // "key|value" lines: the first "|" part is the key, the second (trimmed)
  // the value; a line without "|" or with a key seen before is logged and
  // skipped.
  static std::map<std::string, std::string> ToDictionary(const std::optional<std::vector<std::string>>& files);
  static bool IsUrl(const std::optional<std::string>& url);

  // ---- Clocks and dates.
  // Milliseconds since 1970-01-01 00:00 UTC.
  static int64_t GetTime();
  // The date of 1970-01-01 00:00 + miniSeconds (no time zone): "yyyy-MM-dd",
  // or "yyyy年MM月dd日". A date outside the years 1..9999 throws.
  static std::string GetTime(int64_t miniSeconds, bool isChinese = false);
  // The time of day at UTC+8 of the epoch time: "HH:mm:ss" or "HH时mm分ss秒".
  static std::string GetHHMMSSTime(int64_t miniSeconds, bool isChinese = false);
  // The device's local time since 0001-01-01 00:00: milliseconds, and
  // seconds with fractions.
  static int64_t GetMillisecond();
  static double GetCurrentSeconds();

  // ---- Digests and the keyed tag.
  // 32 lower-case hexadecimal digits of the MD5 of the bytes (a text's UTF-8).
  static std::string md5(std::string_view bytes);
  // The MD5 of a whole file; a failure throws "md5file() fail, error:" + the cause.
  static std::string md5file(const std::string& file);
  // The bytes followed by their 16-byte keyed tag.
  static platform::lua::LuaByteBuffer AppendMd5Code(const platform::lua::LuaByteBuffer& bytes);
  // When the tag at the end of `buffer` is right for the rest of it: `bytes`
  // without its last md5CodeLen bytes; otherwise none. A buffer shorter than
  // the tag, or a key or tag length the tag cannot use, throws.
  static std::optional<platform::lua::LuaByteBuffer> IsValidProto(const platform::lua::LuaByteBuffer& buffer,
                                                                  const platform::lua::LuaByteBuffer& bytes);

  // ---- Paths and files. Writing and deleting stay inside the data folder:
  // a path that leads outside it (through ".." or a link) is refused with an
  // error. Copies read from the data folder or the streaming assets.
  // The client's data folder (the persistent data folder on a phone) + "/" +
  // the OS folder + "/".
  static std::string DataPath();
  static std::string AppContentPath();
  static bool IsFileExit(const std::string& path);
  static bool HasFileExitFuc() { return true; }
  static void CopyFiles(const std::string& srcDir, const std::string& desDir, const std::string& filter);
  static void CopyFolder(const std::string& srcDir, const std::string& desDir, bool overwrite);
  static void DeleteFiles(const std::string& dir, const std::optional<std::vector<std::string>>& filterFiles);
  // DataPath + "/" + fileName + ".txt"; a name with a separator or ".." is
  // refused (logged; nothing written, "" read).
  static void WritePrivateChatLog(const std::string& fileName, const std::optional<std::string>& text);
  static std::string ReadPrivateChatLog(const std::string& fileName);
  static int32_t GetLocalVersion();
  static bool SetLocalVersion(int32_t version);

  // ---- Scene objects.
  static platform::GameObject* Child(platform::GameObject* go, const std::string& subnode);
  static platform::GameObject* Child(platform::Transform* node, const std::string& subnode);
  static platform::GameObject* Peer(platform::GameObject* go, const std::string& subnode);
  static platform::GameObject* Peer(platform::Transform* node, const std::string& subnode);
  static void ClearChild(platform::Transform* node);
  static void AddClick(platform::GameObject* go, platform::lua::LuaFunction luafuc);
  static platform::Component* AddComponent(platform::GameObject* go, const std::string& assembly,
                                           const std::string& classname);
  static platform::Component* AddComponent(platform::GameObject* go, const std::string& name);
  // The object template of that name in the bundle; null when the bundle
  // has none or the asset is of another kind.
  static platform::GameObject* LoadAsset(platform::AssetBundle* bundle, std::string_view name);
  static platform::GameObject* LoadPrefab(const std::string& name);
  static void SetGray(platform::GameObject* go, bool isGray);
  static void SetBoxCollider(platform::GameObject* go, bool enalbed);
  static platform::render::SkinnedMeshRenderer* GetSkinMeshRenderer(platform::GameObject* go);
  static void SetLayer(platform::GameObject* go, const std::string& layerName);
  static void SetMaterial(platform::render::Renderer* render, platform::render::Material* mat, int32_t index);
  static void ChangeEffectColor(platform::GameObject* go, platform::Color color);
  static void ReLoadShader(platform::GameObject* /*go: the game has no editor to reload in*/) {}
  static platform::render::Material* GetMatForAB(const com::engine::massload::LoaderItemPtr& item);

  // Code only: every T on the object goes, a new T comes.
  template <class T>
  static T* Add(platform::GameObject* go) {
    if (go == nullptr) return nullptr;
    for (T* old : go->GetComponents<T>()) platform::Object::DestroyImmediate(old);
    return go->AddComponent<T>();
  }
  template <class T>
  static T* Add(platform::Transform* node) {
    return node ? Add<T>(node->gameObject()) : nullptr;
  }
  // Code only: the T of the object at the path below the starting point.
  template <class T>
  static T* Get(const platform::GameObject* go, const std::string& subnode) {
    return go ? Get<T>(go->transform(), subnode) : nullptr;
  }
  template <class T>
  static T* Get(const platform::Component* from, const std::string& subnode) {
    if (from == nullptr || from->transform() == nullptr) return nullptr;
    platform::Transform* t = from->transform()->Find(subnode);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }

  // ---- Logging through the gate.
  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);

  // ---- Build, server and SDK flags, read on every call.
  static std::string GetVersion();
  static bool GetShowLog();
  static std::string GetLoginUrl();
  static std::string GetLoginMark();
  static int32_t GetCurrAppType();
  static int32_t GetReadConfigType();
  static int32_t GetProductType();
  static std::string UseLimitServerCfg();
  static std::string GetLanguageFix();
  static bool GetIOSReview();
  static bool GetGooglePlayReview();
  static bool IsOverSea();
  // A store build: an overseas package on Android.
  static bool IsGooglePlayPackage();
  static bool IsPackage_HK_IOS();
  static bool IsJpAgent();
  static bool IsInitSdkSuccess();
  static bool IsAssetBundleLoad() { return true; }
  static bool IsHighVersionOrbis() { return true; }
  static bool GetIgnorePayReport() { return true; }
  static bool CheckEnvironment() { return true; }
  static bool IsSuppyNaverLogin() { return false; }
  static bool IsSmallGameMode() { return false; }

  // ---- The device and the app.
  // Of the first address the device's own host name resolves to; a name
  // without addresses throws.
  static bool IsIpv6();
  static std::string GetIpAddress();
  static void SystemCopyBuffer(const std::string& bufferStr);
  // Lua handles it like the back key: "InputEvent.EscapeKey".
  static void ExitGame() { CallMethod("InputEvent", "EscapeKey"); }
  static void RestartGame();
  // Switches the overseas edition between English and Japanese.
  static void SwithLanguage();
  // Downloads "<resource address>images/<url>" (http or https only) and
  // hands its bytes to cb once: up to five attempts, a second apart, each
  // given up after 5 seconds without progress; only a 2xx answer succeeds.
  // After five failures the record has no bytes.
  static void DownloadTexture(const std::string& url, com::engine::massload::LoadCompleteDelegate cb);

 private:
  static LuaManager* Lua() { return AppFacade::Instance()->GetManager<LuaManager>(ManagerName::Lua); }
  static std::string Name(std::string_view module, std::string_view func) {
    return std::string(module) + "." + std::string(func);
  }
};

}  // namespace Corvane
