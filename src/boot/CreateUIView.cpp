// Engine's view helpers: how a view bundle becomes a view under
// "UIRoot/Container_Load", and the boot screens' retry of a failed load.

#include <string>

#include "assets/LoaderHelp.h"
#include "assets/Loaders.h"
#include "assets/MassLoader.h"
#include "assets/UrlHelp.h"
#include "boot/Engine.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"

using namespace com::engine::massload;

// Waits in a coroutine on the engine and then calls again once; another failure has to ask for its
// own retry. Without an engine there is nothing to run the wait, and the request is dropped.
void Engine::RetryLater(const std::string& what, std::function<void()> again) {
  Debug::LogError(what + " did not load; asking again in 1 s");
  Engine* engine = instance();
  if (!engine) return;
  struct Retry {
    // Takes the function by value, so that it lives in the coroutine's own frame across the wait.
    static platform::Routine After(std::function<void()> again) {
      co_await platform::WaitForSeconds{1.0};
      again();
    }
  };
  engine->StartCoroutine(Retry::After(std::move(again)));
}

// The action runs once the bundle has loaded, and gets null if no view could be made from it. The
// failure callback covers only the load itself.
void Engine::CreateUIView(const std::string& viewName, ViewAction action, std::function<void()> failed) {
  LoaderHelp::LoadAB(
      UrlHelp::GetViewUrl(viewName),
      [viewName, action = std::move(action)](const LoaderItemPtr& item) {
        // The loaded asset may be the view's object or a bundle that holds it; if it is neither,
        // the item's own bundle is tried.
        platform::GameObject* obj = dynamic_cast<platform::GameObject*>(item->asset.get());
        platform::AssetBundle* bundle = obj ? nullptr : dynamic_cast<platform::AssetBundle*>(item->asset.get());
        if (!obj && !bundle) bundle = item->assetAb.get();
        platform::GameObject* view = StartCreatePanel(viewName, bundle, obj);
        if (action) action(view);
      },
      UnLoadType::Part, false,
      failed ? LoadFailureDelegate([failed](const LoaderItemPtr&) { failed(); }) : LoadFailureDelegate{}, {}, false,
      LoadLevel::LEVEL_200);
}

platform::GameObject* Engine::StartCreatePanel(const std::string& viewName, platform::AssetBundle* bundle,
                                               platform::GameObject* obj) {
  if (!obj && bundle) obj = bundle->LoadAsset<platform::GameObject>(viewName);
  if (!obj) {
    Debug::LogError("StartCreatePanel: the view " + viewName + " is not in its bundle");
    return nullptr;
  }
  // Without the container the view is still created, only without a parent.
  platform::GameObject* parent = platform::GameObject::Find("UIRoot/Container_Load");
  platform::GameObject* go = platform::Instantiate(obj, parent ? parent->transform() : nullptr);
  if (!go) return nullptr;
  go->set_name(viewName);
  // Scale and position are relative to the parent, so they are set after the view has been
  // attached.
  go->transform()->set_localScale(platform::Vector3{1, 1, 1});
  go->transform()->set_localPosition(platform::Vector3{0, 0, 0});
  return go;
}
