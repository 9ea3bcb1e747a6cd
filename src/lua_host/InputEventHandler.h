#pragma once
// Touch and key input for Lua: one component on "Engine" that turns the
// player's touches and the back key into calls of the Lua module
// "InputEvent" (through Corvane::Util::CallMethod, which skips a missing
// function). It does nothing until Lua chooses a mode:
//
// - Normal: a touch that begins off the UI is ray-cast through the hit
//   camera ("InputEvent.HitGo" with the hit record), and the first touch's
//   position is reported when it changes ("InputEvent.TouchChangePos").
// - Battle: the same, after the gesture recogniser's step: a click is
//   ray-cast against the battle grid ("InputEvent.HitGrid" with the cell),
//   a drag reported step by step ("InputEvent.DragGrid"), a pinch as
//   "InputEvent.Zoom".
// - Main: only the back key.
//
// In every mode but None the back key goes to the SDK's exit, or, without an
// SDK facade, to Lua's "InputEvent.EscapeKey". Main thread only.

#include <cstdint>
#include <memory>

#include "lua_host/BattleInputContrl.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace com::game {

class InputEventHandler : public platform::MonoBehaviour {
 public:
  enum class Input_Mode : int32_t { None = 0, Normal = 1, Battle = 2, Main = 3 };

  // The grid's cells are hit within this distance of the grid camera.
  static constexpr float kGridDistance = 200.0f;

  // The handler, set when it is created (null once destroyed).
  static InputEventHandler* instance() { return instance_.get(); }

  Input_Mode mode = Input_Mode::None;
  platform::Ref<platform::render::Camera> hitGo_camera;
  std::unique_ptr<BattleInputContrl> battlleInputControl;
  // Only the bit of the layer named "Grid" (bit 31 when there is none).
  int gridLayer = 0;
  platform::Vector3 cur_touch_pos;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The modes; each resets the recogniser first. Battle takes the grid
  // camera as the hit camera, Main clears it, None and Normal keep it.
  void SetInputMode_None();
  void SetInputMode_Normal();
  void SetInputMode_Battle();
  void SetInputMode_Main();
  void Reset();
  // The grid cell under a screen point, in any mode; null for none.
  platform::GameObject* CheckHitGridObj(platform::Vector3 clickPos);
  // The grid ray cast: through the camera register's current grid camera,
  // every hit within kGridDistance on gridLayer, the first as the physics
  // engine lists them.
  bool CheckHitGrid(platform::Vector3 clickPos, platform::physics::RaycastHit& hit);

  // The recogniser's callbacks.
  void BattleSwicthInputStatus(PressStatus status, platform::Vector3 nowPos, platform::Vector3 lastPos,
                               platform::Vector3 pressPos, float zoomDis);
  void BattleTouchChange(platform::Vector3 /*pos*/) {}
  void BattleTouchZooming(float delta) { Zoom(delta); }

  // The per-frame checks and the reports to Lua.
  void KeyEvent();
  void HitEvent();
  void CheckTouch();
  void HitGo(platform::Vector3 clickPos);
  void HitGrid(platform::Vector3 clickPos);
  void DragGrid(platform::Vector2 now, platform::Vector2 last);
  void Zoom(float delta);

  // The mask of the layer named "Grid": 1 << (its index modulo 32), so a
  // missing layer (-1) gives bit 31.
  static int GridMask();

 private:
  static inline platform::Ref<InputEventHandler> instance_;
};

}  // namespace com::game
