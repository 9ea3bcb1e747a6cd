#include "lua_host/InputEventHandler.h"

#include "lua_host/HostLinks.h"
#include "lua_host/SDK.h"
#include "lua_host/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLua.h"
#include "platform/toolkit/UICamera.h"

namespace com::game {

using platform::Vector2;
using platform::Vector3;
using platform::physics::Physics;
using platform::physics::RaycastHit;

namespace {

platform::render::Camera* GridCamera() { return Corvane::HostLinks::Read(Corvane::HostLinks::Installed().gridCamera); }

bool Usable(const platform::render::Camera* c) {
  return c != nullptr && c->gameObject() != nullptr && c->gameObject()->activeInHierarchy();
}

}  // namespace

int InputEventHandler::GridMask() {
  const int layer = platform::LayerMask::NameToLayer("Grid");
  // The remainder keeps the sign (-1 stays -1) and the shift takes its low
  // five bits, so no layer gives bit 31.
  const unsigned shift = static_cast<unsigned>(layer % 32) & 31u;
  return static_cast<int>(1u << shift);
}

void InputEventHandler::Awake() { instance_ = this; }

void InputEventHandler::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void InputEventHandler::Start() {
  mode = Input_Mode::None;
  hitGo_camera = Corvane::HostLinks::Read(Corvane::HostLinks::Installed().mainCamera);
  battlleInputControl = std::make_unique<BattleInputContrl>();
  battlleInputControl->Init([this](PressStatus s, Vector3 now, Vector3 last, Vector3 press,
                                   float zoom) { BattleSwicthInputStatus(s, now, last, press, zoom); },
                            [this](Vector3 pos) { BattleTouchChange(pos); },
                            [this](float delta) { BattleTouchZooming(delta); });
  gridLayer = GridMask();
  battlleInputControl->Reset();
}

void InputEventHandler::Update() {
  if (mode == Input_Mode::None) return;
  KeyEvent();
  switch (mode) {
    case Input_Mode::Normal:
      HitEvent();
      CheckTouch();
      break;
    case Input_Mode::Battle:
      if (battlleInputControl) battlleInputControl->CheckPress();
      HitEvent();
      CheckTouch();
      break;
    default: break;
  }
}

void InputEventHandler::Reset() {
  if (battlleInputControl) battlleInputControl->Reset();
}

void InputEventHandler::SetInputMode_None() {
  Reset();
  mode = Input_Mode::None;
}

void InputEventHandler::SetInputMode_Normal() {
  Reset();
  mode = Input_Mode::Normal;
}

void InputEventHandler::SetInputMode_Battle() {
  Reset();
  mode = Input_Mode::Battle;
  hitGo_camera = GridCamera();
}

void InputEventHandler::SetInputMode_Main() {
  Reset();
  mode = Input_Mode::Main;
  hitGo_camera = nullptr;
}

void InputEventHandler::KeyEvent() {
  if (!platform::Input::GetKeyDown(platform::KeyCode::Escape)) return;
  // Held for the call: the exit may replace the facade.
  if (std::shared_ptr<SDK> sdk = SDK::Instance)
    sdk->OnExit();
  else
    Corvane::Util::ExitGame();
}

void InputEventHandler::HitEvent() {
  if (platform::Input::touchCount() < 1) return;
  const platform::Touch t = platform::Input::GetTouch(0);
  if (t.phase != platform::TouchPhase::Began) return;
  if (platform::toolkit::UICamera::IsOnUI()) return;
  HitGo({t.position.x, t.position.y, 0});
}

void InputEventHandler::CheckTouch() {
  if (platform::Input::touchCount() < 1) return;
  const platform::Touch t = platform::Input::GetTouch(0);
  const Vector3 pos{t.position.x, t.position.y, 0};
  if (BattleInputContrl::Same(pos, cur_touch_pos)) return;
  cur_touch_pos = pos;
  Corvane::Util::CallMethod("InputEvent", "TouchChangePos", pos);
}

void InputEventHandler::HitGo(Vector3 clickPos) {
  platform::render::Camera* cam = hitGo_camera.get();
  if (!Usable(cam)) return;
  RaycastHit hit;
  if (Physics::Raycast(cam->ScreenPointToRay(clickPos), hit)) Corvane::Util::CallMethod("InputEvent", "HitGo", hit);
}

bool InputEventHandler::CheckHitGrid(Vector3 clickPos, RaycastHit& hit) {
  platform::render::Camera* cam = GridCamera();
  if (cam == nullptr) return false;
  const auto hits = Physics::RaycastAll(cam->ScreenPointToRay(clickPos), kGridDistance, gridLayer);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

platform::GameObject* InputEventHandler::CheckHitGridObj(Vector3 clickPos) {
  RaycastHit hit;
  return CheckHitGrid(clickPos, hit) ? hit.gameObject() : nullptr;
}

void InputEventHandler::HitGrid(Vector3 clickPos) {
  if (!Usable(GridCamera())) return;
  if (platform::GameObject* cell = CheckHitGridObj(clickPos)) Corvane::Util::CallMethod("InputEvent", "HitGrid", cell);
}

void InputEventHandler::DragGrid(Vector2 now, Vector2 last) {
  Corvane::Util::CallMethod("InputEvent", "DragGrid", now, last);
}

void InputEventHandler::Zoom(float delta) { Corvane::Util::CallMethod("InputEvent", "Zoom", delta); }

void InputEventHandler::BattleSwicthInputStatus(PressStatus status, Vector3 nowPos, Vector3 lastPos,
                                                Vector3 /*pressPos*/, float zoomDis) {
  switch (status) {
    case PressStatus::Zoom: Zoom(zoomDis); break;
    case PressStatus::Drag: DragGrid({nowPos.x, nowPos.y}, {lastPos.x, lastPos.y}); break;
    case PressStatus::Click: HitGrid(nowPos); break;
    default: break;
  }
}

}  // namespace com::game
