#pragma once
// The engine's development-time services: the asset database that loads
// any project asset by its path ("Assets/Effect/x.prefab"), its refresh, and
// modal dialogs. A shipped client has none of them: by default every load
// gives nothing and a dialog shows nothing. The tools that need assets by
// path (the map editor, the battle-animation preview) get them from a
// source their host installs; tests install a fixture.
//
// Process-wide; GlobalState::Reset (or Reset) removes the source and forgets
// the dialogs and refreshes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class EditorAssets {
 public:
  // Answers a project path with an asset it owns for at least as long as
  // the asset is used, or nullptr.
  using Source = std::function<Object*(std::string_view path)>;

  // An empty source puts the shipped behaviour back.
  static void SetSource(Source source);
  static Object* LoadAssetAtPath(std::string_view path);
  template <class T>
  static T* LoadAssetAtPath(std::string_view path) {
    return dynamic_cast<T*>(LoadAssetAtPath(path));
  }

  static void Refresh();
  static int refreshCount();

  struct Dialog {
    std::string title;
    std::string message;
    std::string ok;
  };
  // Shows nothing; the dialog is kept so that tests and tools can read it.
  static void DisplayDialog(std::string_view title, std::string_view message, std::string_view ok);
  static const std::vector<Dialog>& dialogs();

  static void Reset();
};

}  // namespace platform
