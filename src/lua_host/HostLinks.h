#pragma once
// What the Lua host's services read of the start-up driver, its camera
// register and its server configuration, which sit above this folder. The
// start-up driver installs the links (boot's InstallClientServices); tests
// install their own; GlobalState::Reset empties them. A link left empty reads as nothing: no camera, no
// object, an empty text, and a write that goes nowhere.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/render/Camera.h"

namespace Corvane {

struct HostLinks {
  // The camera register's cameras, read live.
  std::function<platform::render::Camera*()> mainCamera;
  std::function<platform::render::Camera*()> uiCamera;
  std::function<platform::render::Camera*()> gridCamera;
  // The start-up driver's objects: "UIRoot", the world effect container and
  // the UI effect root, which the panel manager publishes.
  std::function<platform::GameObject*()> uiRoot;
  std::function<platform::GameObject*()> effectPool;
  std::function<platform::GameObject*()> uiEffectRoot;
  std::function<void(platform::GameObject*)> setUiEffectRoot;
  // The component the utility library's routines run on (the start-up driver).
  std::function<platform::MonoBehaviour*()> routineHost;
  // The start-up driver's app version and the server configuration's values.
  std::function<std::string()> appVersion;
  std::function<std::string()> resourceUrl;
  std::function<std::string()> languageFix;
  std::function<std::string()> isReview;
  std::function<std::string()> isGooglePlayReview;
  // The language controller's stored choice of language (its type's value).
  std::function<void(int)> saveUserLanguage;

  static const HostLinks& Installed() { return Stored(); }
  // Replaces every link at once; Install({}) empties them.
  static void Install(HostLinks links) { Stored() = std::move(links); }

  // Reading a link: its value, or the empty one.
  template <class R>
  static R Read(const std::function<R()>& link) {
    return link ? link() : R{};
  }

 private:
  static HostLinks& Stored() {
    static HostLinks links;
    return links;
  }
  static void Forget() { Stored() = HostLinks{}; }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("HostLinks", &Forget);
};

}  // namespace Corvane
