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
  // A button's Lua event: its evtKey, arg and scene object. Empty: not sent.
  std::function<void(const std::string& evtKey, const std::string& arg, GameObject* obj)> eventSender;
  // A button's click sound: the sound type and its argument. Empty: not sent.
  std::function<void(int32_t soundType, const std::string& soundArg)> soundSender;
  // Where the widgets' log lines go. Empty: straight to the engine's log sink.
  std::function<void(LogType type, std::string_view text, const Object* context)> log;

  // The installed hooks (empty at start).
  static Services& Installed();
  // Replaces every hook at once.
  static void Install(Services services);
  static void Reset() { Install({}); }
};

// Logs through the installed hook.
void Log(LogType type, std::string_view text, const Object* context = nullptr);

}  // namespace platform::toolkit
