#pragma once
// The application's facts as the engine reports them. The executable (or a
// test) fills them in before the first scene starts.

#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"

namespace platform {

enum class RuntimePlatform {
  OSXPlayer = 1,
  WindowsPlayer = 2,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
};

// The platform's name as the engine prints it ("Android").
constexpr std::string_view NameOf(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
  }
  return "Unknown";
}

struct Application {
  // The shipped target is Android; the headless player reports it so that the
  // system takes its phone paths.
  static inline RuntimePlatform platform = RuntimePlatform::Android;
  static inline std::string version = "1.0.0";
  static inline bool isEditor = false;
  static inline bool isDebugBuild = false;
  static inline bool runInBackground = false;
  static inline int targetFrameRate = -1;
  // Set by Quit; the executable's loop ends at the end of that frame.
  static inline bool quitRequested = false;
  static void Quit() { quitRequested = true; }
  // Asks the platform to open an address in its browser or store; the
  // headless player opens nothing and keeps the address for inspection.
  static inline std::string lastOpenedURL;
  static void OpenURL(std::string_view url) { lastOpenedURL = std::string(url); }

  // On a phone dataPath is the package file; files inside its "assets"
  // folder are addressed as "<dataPath>!assets/...". Here the package is not
  // a file: such addresses resolve into streamingAssetsPath.
  static inline std::string dataPath;
  static inline std::string streamingAssetsPath;
  static inline std::string persistentDataPath;
  static inline std::string temporaryCachePath;

  // Maps "<dataPath>!assets/rest" to "<streamingAssetsPath>/rest"; any other
  // path comes back unchanged.
  static std::string ResolveFilePath(std::string_view path);

  // Points all four folders below one root: <root>/data, <root>/data/StreamingAssets,
  // <root>/persistent, <root>/cache, creating the folders that hold files.
  static void UseFolders(const std::string& root);

 private:
  // Every fact back to the values above.
  static void ResetToStart();
  static inline const bool resetRegistered_ = GlobalState::Register("Application", &ResetToStart);
};

}  // namespace platform
