#pragma once
// The bundle request queue: requests for one key are merged into one read,
// a pooled key answers at once, and the result goes to every waiting request
// in arrival order. A component on the persistent "Engine" object.

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/LoaderItem.h"
#include "assets/Loaders.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"

namespace com::engine::massload {

class MassLoader : public platform::MonoBehaviour {
 public:
  std::vector<LoaderItemPtr> waitList;
  // In start order (the order of the progress poll); a list, so that a
  // finished load leaves it at the same cost however many are running.
  std::list<std::shared_ptr<BaseLoader>> loadingList;
  std::unordered_map<std::string, std::vector<LoaderItemPtr>> itemDic;
  bool isInit = false;

  static inline const std::vector<std::string> ignoreSceneAtStart = {
      "1000",     "1001",     "1002",     "BS-0005B", "BS-0000", "BS-0003", "BS-3004", "BS-0005", "BS-2006",
      "BS-0002A", "BS-0005B", "BS-0004B", "3005",     "3012",    "3022",    "9002",    "9003"};
  static inline const std::vector<std::string> ignoreMechaAtStart = {
      "TORVEK_MOD0003", "TORVEK_MOD0034", "TORVEK_MOD0001", "TORVEK_MOD0004", "TORVEK_MOD0016",
      "TORVEK_MOD0008", "TORVEK_MOD0014", "TORVEK_MOD0009", "TORVEK_MOD0011", "TORVEK_MOD0025",
      "TORVEK_MOD0027", "TORVEK_MOD0033", "TORVEK_MOD0005", "camera"};
  // Lua reads and writes them as whole lists.
  static inline std::vector<std::string> ignoreScene = ignoreSceneAtStart;
  static inline std::vector<std::string> ignoreMecha = ignoreMechaAtStart;

  // The queue, added on first use to the start-up driver's object (or to a
  // persistent "MassLoader" object when there is none).
  static MassLoader* Instance();
  static platform::GameObject* Target();

  void init();
  // Raises std::runtime_error for a kind without a loader class; the request
  // then leaves nothing behind.
  void Add(const LoaderItemPtr& item);
  void RemoveItem(const std::string& filename);

  static std::string GetRealAssetBundleLoaderPath(const std::string& fileName, bool isWWW, bool canDownload = false);
  static std::string getAssetBundleLoaderPath(const std::string& fileName, bool canDownload) {
    return GetRealAssetBundleLoaderPath(fileName, true, canDownload);
  }
  static bool IsDownloadAsset(const std::string& fileName);

  void Start() override;
  void Update() override;

 private:
  void LoadNextItem();
  void CompleteHandler(const std::shared_ptr<BaseLoader>& loader);
  void FailureHandler(const std::shared_ptr<BaseLoader>& loader);
  void RemoveLoader(const std::shared_ptr<BaseLoader>& loader);

  std::unordered_map<const BaseLoader*, std::list<std::shared_ptr<BaseLoader>>::iterator> loadingIndex_;

  static inline platform::Ref<MassLoader> instance_;
  static inline platform::Ref<platform::GameObject> target_;
  static void ResetLists() {
    ignoreScene = ignoreSceneAtStart;
    ignoreMecha = ignoreMechaAtStart;
  }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("MassLoader", &ResetLists);
};

}  // namespace com::engine::massload
