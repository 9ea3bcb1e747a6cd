/*
 * Makes the UI types known to the platform by name. RegisterUiComponents lists each component with
 * the members that belong to its saved form, plain values through Field and links to other objects
 * through Reference. InstallUiShaders declares the shaders with the properties each one accepts.
 * The two functions share no state.
 */
#include <utility>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Toolkit.h"
#include "ui/InputNavigator.h"
#include "ui/LumoHtmlLabel.h"
#include "ui/LumoLinkText.h"
#include "ui/Radar.h"
#include "ui/RenderModelTools.h"
#include "ui/UIButtonObjs.h"
#include "ui/UIClipper.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/UIInputField.h"
#include "ui/UIInputPSW.h"
#include "ui/UILayoutGroupN.h"
#include "ui/UIModelMask.h"
#include "ui/UIModelMultiMask.h"
#include "ui/UIParticleScale.h"
#include "ui/UIScrollLabel.h"
#include "ui/UITextureFull.h"
#include "ui/UITextureSize.h"
#include "ui/UIWidgetColorSameTime.h"
#include "ui/UiComponents.h"

void RegisterUiComponents() {
  using platform::ComponentRegistry;
  // The toolkit's own components, such as the labels these types refer to, are registered here as
  // well, so a caller needs just this one function.
  platform::toolkit::RegisterComponents();
  // The label copies are left out because Refresh rebuilds them from the text and the template
  // label.
  ComponentRegistry::Register<LumoHtmlLabel>("LumoHtmlLabel")
      .Field("text", &LumoHtmlLabel::text)
      .Reference("label", &LumoHtmlLabel::label);
  // The link list is not registered: SetLinkText fills it from the text.
  ComponentRegistry::Register<LumoLinkText>("LumoLinkText")
      .Field("text", &LumoLinkText::text)
      .Field("clickEvent", &LumoLinkText::clickEvent)
      .Field("isUnderLine", &LumoLinkText::isUnderLine)
      .Field("linkColor", &LumoLinkText::linkColor)
      .Field("addHeight", &LumoLinkText::addHeight)
      .Reference("label", &LumoLinkText::label);
  ComponentRegistry::Register<UIScrollLabel>("UIScrollLabel")
      .Field("START_DELAY", &UIScrollLabel::START_DELAY)
      .Field("SPEED_PER_UNIT", &UIScrollLabel::SPEED_PER_UNIT)
      .Field("END_DELAY", &UIScrollLabel::END_DELAY)
      .Reference("originLb", &UIScrollLabel::originLb);
  ComponentRegistry::Register<Radar>("Radar").Field("scale", &Radar::scale);
  ComponentRegistry::Register<RenderModelTools>("RenderModelTools")
      .Field("texWidth", &RenderModelTools::texWidth)
      .Field("texHeight", &RenderModelTools::texHeight)
      .Field("cache", &RenderModelTools::cache)
      .Field("loaderFile", &RenderModelTools::loaderFile)
      .Reference("tex", &RenderModelTools::tex)
      .Reference("ca", &RenderModelTools::ca);
  // Registered by name alone, with no member listed; the same holds for the other entries below
  // that have no Field or Reference.
  ComponentRegistry::Register<UIModelMask>("UIModelMask");
  ComponentRegistry::Register<UIModelMultiMask>("UIModelMultiMask")
      .Reference("m_targetPanel", &UIModelMultiMask::m_targetPanel);
  ComponentRegistry::Register<UIClipper>("UIClipper");
  ComponentRegistry::Register<UIParticleScale>("UIParticleScale");
  ComponentRegistry::Register<UITextureFull>("UITextureFull");
  ComponentRegistry::Register<UITextureSize>("UITextureSize")
      .Field("designWidth", &UITextureSize::designWidth)
      .Field("designHeight", &UITextureSize::designHeight)
      .Reference("target", &UITextureSize::target);
  ComponentRegistry::Register<UIWidgetColorSameTime>("UIWidgetColorSameTime")
      .Field("colorStart", &UIWidgetColorSameTime::colorStart)
      .Field("colorEnd", &UIWidgetColorSameTime::colorEnd)
      .Field("durtion", &UIWidgetColorSameTime::durtion)
      .Reference("widget", &UIWidgetColorSameTime::widget);
  ComponentRegistry::Register<UILayoutGroupN>("UILayoutGroupN")
      .Field("verticalSpace", &UILayoutGroupN::verticalSpace)
      .Field("isReset", &UILayoutGroupN::isReset);
  // The visibility flag and the onChange callback are run-time state and stay out of the list.
  ComponentRegistry::Register<UIFollowTarget>("UIFollowTarget")
      .Field("disableIfInvisible", &UIFollowTarget::disableIfInvisible)
      .Field("destroyWithTarget", &UIFollowTarget::destroyWithTarget)
      .Field("offset", &UIFollowTarget::offset)
      .Reference("target", &UIFollowTarget::target)
      .Reference("gameCamera", &UIFollowTarget::gameCamera)
      .Reference("uiCamera", &UIFollowTarget::uiCamera);
  // Its target, cameras and offset arrive through StartFollow, so there is nothing to list.
  ComponentRegistry::Register<UIFollowWorldObject>("UIFollowWorldObject");
  {
    // The registration is kept in a variable because two parties add to it: first the toolkit's
    // InputField contributes its own saved fields, then the filter patterns follow. The braces
    // keep the short name out of the rest of the function.
    auto input = ComponentRegistry::Register<UIInputField>("UIInputField");
    platform::toolkit::InputField::AddSavedFields(input);
    input.Field("patterns", &UIInputField::patterns);
  }
  ComponentRegistry::Register<UIInputPSW>("UIInputPSW")
      .Field("isShow", &UIInputPSW::isShow)
      .Reference("input", &UIInputPSW::input);
  // The object sets are lists of references, set by code.
  ComponentRegistry::Register<UIButtonObjs>("UIButtonObjs");
  // Nothing to list: the event system is looked up in Start, and the lock is static and lasts for
  // part of a frame.
  ComponentRegistry::Register<InputNavigator>("InputNavigator");
}

void InstallUiShaders() {
  using platform::render::Shader;
  using P = platform::render::ShaderPropertyType;
  const std::vector<platform::render::ShaderProperty> particles = {{"_MainTex", P::Texture}, {"_TintColor", P::Color}};
  // A copy, so that adding _Area leaves the list of the unclipped particle shaders as it is. The
  // clipped pair ends up with _MainTex, _TintColor and _Area.
  auto clipped = particles;
  clipped.push_back({"_Area", P::Vector});
  const std::vector<platform::render::ShaderProperty> model = {
      {"_Color", P::Color}, {"_MainTex", P::Texture}, {"_IsUIMask", P::Float}, {"_Area", P::Vector}};
  const std::pair<const char*, std::vector<platform::render::ShaderProperty>> shaders[] = {
      {"Unlit/Color", {{"_Color", P::Color}}},
      {"Particles/Additive", particles},
      {"Particles/Blend", particles},
      {"Clip/Particles Additive", clipped},
      {"Clip/Particles Blend", clipped},
      {"Beffio/Upgrade Clear Coat/Mecha - Metallic", model},
      {"Mobile/Color Mask", model},
  };
  // A name that is already known keeps its existing properties, which also makes a second call add
  // nothing.
  for (const auto& [name, properties] : shaders)
    if (Shader::Find(name) == nullptr) Shader::Add(name, properties);
}
