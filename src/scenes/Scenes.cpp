#include "scenes/Scenes.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Screen.h"
#include "platform/lua/Bind.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Components.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererLua.h"
#include "platform/render/Shader.h"
#include "scenes/SceneParser.h"
#include "scenes/TransparentControl.h"
#include "ui/UiComponents.h"

void RegisterScenesComponents() {
  platform::render::RegisterComponents();
  platform::physics::RegisterComponents();
  RegisterUiComponents();
  platform::ComponentRegistry::Register<TransparentControl>("TransparentControl")
      .Field("height", &TransparentControl::height)
      .Field("destTransparent", &TransparentControl::destTransparent)
      .Field("fadeInTime", &TransparentControl::fadeInTime)
      .Field("halfVct", &TransparentControl::halfVct);
  platform::ComponentRegistry::Register<TransparentProp>("TransparentProp");
}

void RegisterScenesLua() {
  platform::render::RegisterCameraLua();
  platform::render::RegisterMeshLua();
  platform::render::RegisterRendererLua();
  platform::lua::Registry::AddOnce(
      {scenes_lua::BindSceneParser, scenes_lua::BindTransparentControl, scenes_lua::BindAreaMapGridMaker});
}

void InstallMapServices() {
  if (platform::LayerMask::NameToLayer(com::game::scene::SceneParser::OcclusionLayer) < 0)
    (void)platform::LayerMask::SetLayerName(kOcclusionTranLayer, com::game::scene::SceneParser::OcclusionLayer);
  using platform::render::ShaderPropertyType;
  if (platform::render::Shader::Find(com::game::scene::SceneParser::HalfTransShader) == nullptr)
    platform::render::Shader::Add(std::string(com::game::scene::SceneParser::HalfTransShader),
                                  {{"_Color", ShaderPropertyType::Color}, {"_MainTex", ShaderPropertyType::Texture}});
  RegisterScenesComponents();
}
