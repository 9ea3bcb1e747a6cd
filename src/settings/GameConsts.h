#pragma once
// File-name endings and the data paths of the asset folders.
//
// osDir and the four paths are computed together on first use, from
// GameDefine::IsAssetsEncryption and the engine's folders at that moment, and
// then live for the run: a later change of the switch does not move them.
// Lua may overwrite them, hence the writable references.

#include <string>
#include <string_view>

class GameConsts {
 public:
  static constexpr std::string_view AB_END = ".ab";
  static constexpr std::string_view LUA_AB_END = ".orbis3d";
  static constexpr std::string_view DEC_TXT_END = ".bytes";
  static constexpr std::string_view DecMark = "dc";
  static constexpr float TileUnit = 2.0f;
  static constexpr std::string_view FixedAndroidPackageName = "com.palvor.rovuruva";
  static constexpr std::string_view FixedAndroidResVersion = "1.2.1";
  static constexpr std::string_view FixedIOSPackageName = "com.palvor.rovurive";
  static constexpr std::string_view FixedIOSResVersion = "1.1.0";

  // "Android/hdlq", or "Android/hdlq/dc" with encryption on.
  static std::string& osDir();
  // <persistentDataPath>/<osDir>/
  static std::string& PersistentDataPath();
  // <dataPath>!assets/<osDir>/ -- the package-internal form the engine
  // resolves into its streaming assets folder.
  static std::string& StreamingAssetsPath();
  // <streamingAssetsPath>/<osDir>/
  static std::string& StreamingAssetsUrl();
  // file://<persistentDataPath>/<osDir>/
  static std::string& PersistentDataUrl();

  static std::string GetOS() { return osDir(); }
  static std::string IOSBindBtn() { return "1"; }

  // Forgets the computed folders (and anything Lua wrote into them); the next
  // use computes them again from the current switch and engine folders.
  // platform::GlobalState::Reset() runs it; a test that changes the switch
  // mid-test runs it alone.
  static void ResetStatics();
};
