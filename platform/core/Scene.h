#pragma once
// Scenes: named sets of root objects. Scenes are built by registered builder
// functions (bundled scenes register theirs when their bundle is loaded); a
// load requested during a frame completes at the end of that frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AsyncOperation;
class GameObject;

struct Scene {
  int handle = 0;
  std::string name;
  bool isLoaded = false;
  bool IsValid() const { return handle != 0; }
  std::vector<GameObject*> GetRootGameObjects() const;
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  using Builder = std::function<void(const Scene&)>;

  // Registers (or replaces) the builder of a scene name.
  static void RegisterScene(std::string name, Builder builder);
  // Removes the builder of a scene name (an unloaded bundle's scenes); false
  // when none was registered. Loaded scenes stay.
  static bool UnregisterScene(std::string_view name);
  static bool CanLoad(std::string_view name);

  static Scene GetActiveScene();
  [[nodiscard]] static bool SetActiveScene(const Scene& scene);
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene GetSceneAt(int index);

  // Queues the load for the end of the frame. Single unloads every loaded
  // scene first (objects kept with DontDestroyOnLoad survive). Returns false
  // and logs when no builder is registered under the name.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at the end of the frame.
  [[nodiscard]] static bool UnloadScene(const Scene& scene);

  // Loads over later frames: the operation's progress rises at the end of
  // each frame until, at the end of the asyncLoadFrames-th one, the scene is
  // built as LoadScene builds it (Single unloads the others first), the
  // operation is done and its callbacks run. nullptr and an error log when
  // no builder is registered under the name. The scene is not found by name
  // until it is built.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at the end of the frame, then the operation is done. nullptr
  // (nothing happens) for a scene that is not loaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);
  // Frames an asynchronous load takes (at least 1; 3 unless a test sets
  // another). GlobalState::Reset restores it and drops unfinished loads.
  static int asyncLoadFrames();
  static void SetAsyncLoadFrames(int frames);

  // Called once per frame by the player loop (its last phase).
  static void CompletePendingLoads();
};

}  // namespace platform
