#pragma once
// Test-only: the built-in resources a screen needs (the UI root with its four
// canvases and cameras, the mask, view templates) and a small screen with a
// checked view, for both framework copies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "framework/PoolManager.h"
#include "framework/ResourceManager.h"
#include "framework/TweenManager.h"
#include "framework/UIHandler.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RectTransform.h"

namespace framework_testing {

using platform::GameObject;

// A view with two widget references, registered in declaration order.
template <class Copy>
struct TestMono : framework_detail::UIMono<Copy> {
  platform::Ref<platform::gui::Button> btn_close;
  platform::Ref<platform::gui::Text> text_title;
};

// The UI root "[UIRoot]": canvases "bg", "main_back", "main_front",
// "transitions", each with its camera.
template <class Copy>
std::shared_ptr<GameObject> UIRootTemplate() {
  using Config = framework_detail::UIConfig<Copy>;
  auto root = GameObject::CreateDetached("[UIRoot]");
  auto* config = root->AddComponent<Config>();
  platform::Ref<GameObject> Config::*canvases[] = {&Config::ui_canvas_bg, &Config::ui_canvas_main_back,
                                                   &Config::ui_canvas_main_front, &Config::ui_canvas_transitions};
  platform::Ref<platform::render::Camera> Config::*cameras[] = {
      &Config::camera_canvas_bg, &Config::camera_canvas_main_back, &Config::camera_canvas_main_front,
      &Config::camera_canvas_transitions};
  const char* names[] = {"bg", "main_back", "main_front", "transitions"};
  for (int i = 0; i < 4; ++i) {
    GameObject* canvas = root->CreateChild(names[i]);
    canvas->AddComponent<platform::gui::RectTransform>()->sizeDelta = {1280, 720};
    auto* c = canvas->AddComponent<platform::gui::Canvas>();
    auto* camera = canvas->CreateChild(std::string(names[i]) + "_camera")->AddComponent<platform::render::Camera>();
    c->worldCamera = camera;
    canvas->SetActive(i != 3);  // a layer made active when a screen goes in
    config->*canvases[i] = canvas;
    config->*cameras[i] = camera;
  }
  return root;
}

// A view template named `name` with the test view's widgets.
template <class Copy>
std::shared_ptr<GameObject> ViewTemplate(const std::string& name, bool withTitle = true) {
  auto view = GameObject::CreateDetached(name);
  view->AddComponent<platform::gui::RectTransform>()->sizeDelta = {600, 400};
  view->AddComponent<platform::gui::CanvasGroup>();
  auto* mono = view->AddComponent<TestMono<Copy>>();
  GameObject* close = view->CreateChild("btn_close");
  close->AddComponent<platform::gui::RectTransform>();
  mono->btn_close = close->AddComponent<platform::gui::Button>();
  if (withTitle) {
    GameObject* title = view->CreateChild("text_title");
    mono->text_title = title->AddComponent<platform::gui::Text>();
  }
  return view;
}

template <class Copy>
std::string ViewPath(const std::string& name) {
  return platform::Format(framework_detail::CopySettings<Copy>::uiPathFormat,
                          framework_detail::CopySettings<Copy>::uiDir, name);
}

// Starts every test from the one global reset (fresh framework singletons), with
// the components registered and the root, the mask and the view "TestView"
// shipped for both copies.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    platform::gui::RegisterComponents();
    Vexor::RegisterFrameworkComponents();
    Register<framework_detail::FrameworkCopy>("TestMono");
    Register<framework_detail::MapEditorCopy>("MapEditor.TestMono");
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    driver->Step();
    auto mask = GameObject::CreateDetached("Lib_Mask");
    mask->AddComponent<platform::gui::RectTransform>();
    mask->AddComponent<platform::gui::Image>();
    mask->AddComponent<platform::gui::Button>();
    platform::Resources::Add("UI/View/Lib_Mask", std::move(mask));
    platform::Resources::Add("UI/[UIRoot]", UIRootTemplate<framework_detail::FrameworkCopy>());
    Ship<framework_detail::FrameworkCopy>("TestView");
  }
  void TearDown() override {
    driver.reset();
    ResetAll();
  }
  template <class Copy>
  static void Ship(const std::string& name, bool withTitle = true) {
    platform::Resources::Add(ViewPath<Copy>(name), ViewTemplate<Copy>(name, withTitle));
  }
  template <class Copy>
  static void Register(const std::string& name) {
    platform::ComponentRegistry::Register<TestMono<Copy>>(name)
        .Reference("btn_close", &TestMono<Copy>::btn_close)
        .Reference("text_title", &TestMono<Copy>::text_title);
  }
  static void ResetAll() { platform::GlobalState::Reset(); }

  std::unique_ptr<platform::FixedStepDriver> driver;
};

}  // namespace framework_testing
