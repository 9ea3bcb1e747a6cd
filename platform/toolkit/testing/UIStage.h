#pragma once
// A small UI for the toolkit's tests: a 1920 x 1080 screen, a UI root with
// an orthographic UI camera of one unit a pixel (screen (960, 540) is the
// root's origin), frames of 0.05 s, and the toolkit's hooks recording what
// reaches Lua in `calls`.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/UICamera.h"
#include "platform/toolkit/UIRoot.h"

namespace platform::toolkit::uitest {

class UIStage : public ::testing::Test {
 protected:
  static constexpr int kUILayer = 5;

  void SetUp() override {
    GlobalState::Reset();
    RegisterComponents();
    Screen::width = 1920;
    Screen::height = 1080;
    driver = std::make_unique<FixedStepDriver>(0.05);
    root = GameObject::Create("UIRoot");
    root->set_layer(kUILayer);
    root->AddComponent<UIRoot>();
    GameObject* camGo = root->CreateChild("Camera");
    camGo->transform()->set_localPosition({0, 0, -100});
    auto* cam = camGo->AddComponent<render::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 540;
    cam->cullingMask = 1 << kUILayer;
    camGo->AddComponent<UICamera>();
    UICamera::SetUIRoot(root);
    Services s;
    s.eventSender = [this](const EventArgsPtr& e) {
      if (e->evtKey == "ON_CLICK_UI" && !recordClickReports) return;
      calls.push_back("event " + e->evtKey + " " + e->arg + " " + (e->obj ? e->obj->name() : "-"));
    };
    s.soundSender = [this](int32_t type, int32_t arg) {
      calls.push_back("sound " + std::to_string(type) + " " + std::to_string(arg));
    };
    s.objectCaller = [this](std::string_view module, std::string_view func, const std::string& arg, GameObject* obj) {
      calls.push_back(std::string(module) + "." + std::string(func) + " " + arg + " " + (obj ? obj->name() : "-"));
    };
    Services::Install(s);
  }
  void TearDown() override { GlobalState::Reset(); }

  // A UI element under the root with a box of w x h pixels at a screen point.
  GameObject* Element(const std::string& name, Vector2 screen, Vector2 size) {
    GameObject* go = root->CreateChild(name);
    go->set_layer(kUILayer);
    go->transform()->set_localPosition({screen.x - 960, screen.y - 540, 0});
    go->AddComponent<physics::BoxCollider>()->size = {size.x, size.y, 1};
    return go;
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::unique_ptr<FixedStepDriver> driver;
  GameObject* root = nullptr;
  std::vector<std::string> calls;
  // The UI camera reports every click on the screen ("ON_CLICK_UI"); tests
  // of other reports leave them out unless they ask.
  bool recordClickReports = false;
  LogCapture log;
};

}  // namespace platform::toolkit::uitest
