#pragma once
// What the widgets need from the system above the engine, as plain hooks the
// system installs at start-up (platform never reaches into the system). A
// hook left empty falls back as noted, so the widgets work on their own in
// tools and tests.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/lua/LuaState.h"
#include "platform/toolkit/EventArgs.h"

namespace platform {
class GameObject;
class Object;
}  // namespace platform

namespace platform::toolkit {

// Called with the loaded object when a requested bundle arrives; never
// called when the load fails.
using AssetArrived = std::function<void(Object* asset)>;
// Requests the bundle of a named atlas or texture and calls `arrived` when it
// is there (possibly before returning, when the bundle is already pooled).
using AssetLoader = std::function<void(const std::string& name, AssetArrived arrived)>;

struct Services {
  // Every text given to a label passes through it (translation). Empty: texts
  // stay as given.
  std::function<std::string(std::string_view text)> textFilter;
  // Atlas bundles by atlas name; texture bundles by texture name. Empty:
  // nothing is requested and a warning says so.
  AssetLoader atlasLoader;
  AssetLoader textureLoader;
  // The UI event bridge: "EventHandle.Call" with one record. Empty: not sent.
  std::function<void(const EventArgsPtr& args)> eventSender;
  // A click sound ("AudioMgr.PlayUICommonSound"): the sound type and its
  // argument. Empty: not sent.
  std::function<void(int32_t soundType, int32_t soundArg)> soundSender;
  // The Lua function module.func, or an empty one (the button caches it).
  // Empty hook: no function.
  std::function<lua::LuaFunction(std::string_view module, std::string_view func)> methodGetter;
  // Calls the Lua function module.func with a text and an object (the squad
  // list's long press). Empty: not called.
  std::function<void(std::string_view module, std::string_view func, const std::string& arg, GameObject* obj)>
      objectCaller;
  // Word images (pictures with words in them) of the current language: is
  // the atlas the default word atlas that another language replaces, and by
  // which; is the texture a word texture, and which variant replaces it.
  // Empty: no swap.
  std::function<bool(const std::string& atlasName)> isWordAtlas;
  std::function<std::string()> wordAtlas;
  std::function<bool(const std::string& textureName)> isWordTexture;
  std::function<std::string(const std::string& textureName)> wordTexture;
  // Where the widgets' log lines go. Empty: straight to the engine's log sink.
  std::function<void(LogType type, std::string_view text, const Object* context)> log;

  // The installed hooks (empty at start).
  static Services& Installed();
  // Replaces every hook at once.
  static void Install(Services services);
  static void Reset() { Install({}); }
};

// The click sounds the toolkit names (the system's UI sound types).
inline constexpr int32_t kSoundNone = 1;
inline constexpr int32_t kSoundClick = 2;
inline constexpr int32_t kSoundTab = 5;

// The bridge: a new EventArgs (evtKey, arg, obj, luaTbl) to the event hook.
// A hook that throws is logged; the caller goes on.
void SendEvent(const std::string& evtKey, const std::string& arg, GameObject* obj, lua::LuaTable luaTbl = {});
// The click sound, unless soundType is kSoundNone; a throwing hook is logged.
void PlayClickSound(int32_t soundType, int32_t soundArg);

// Logs through the installed hook.
void Log(LogType type, std::string_view text, const Object* context = nullptr);

}  // namespace platform::toolkit
