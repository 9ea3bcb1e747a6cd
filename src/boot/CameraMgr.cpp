#include "boot/CameraMgr.h"

#include "platform/core/Screen.h"
#include "settings/Settings.h"

namespace {
constexpr TextSetting kUILayerName{"uiLayerName", "UI"};
}  // namespace

int CameraMgr::UILayer() { return platform::LayerMask::NameToLayer(kUILayerName.Get()); }

void CameraMgr::Init() {
  if (!instance_) instance_ = this;
  MainCamera = platform::render::Camera::main();
  UICamera = platform::render::Camera::FindForLayer(UILayer());
}
