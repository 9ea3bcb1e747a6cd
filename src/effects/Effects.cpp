/*
 * Hands the effects to the two systems that reach them by name: Lua, through the binders, and the
 * component registry, through one chain per class that ties each saved name to a member. The
 * strings are separate from the C++ identifiers, so renaming a member leaves the saved name alone,
 * while changing a string breaks the data that uses it. That is why odd spellings such as durtion
 * or tyope have to stay as they are. A new member is not reachable by name until it is added to
 * its chain.
 */
#include "effects/Effects.h"

#include "effects/Activation.h"
#include "effects/CameraBehaviours.h"
#include "effects/EffectsLua.h"
#include "effects/FaceToCamera.h"
#include "effects/Followers.h"
#include "effects/Ghosts.h"
#include "effects/Movers.h"
#include "effects/Weather.h"
#include "platform/anim/Animation.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/lua/Bind.h"
#include "platform/render/Camera.h"
#include "platform/render/Components.h"

void effects::RegisterBehavioursLua() {
  platform::anim::RegisterAnimationLua();
  platform::render::RegisterCameraLua();
  // The binders are handed over as functions and not run here, since they need a Lua state to bind
  // into.
  platform::lua::Registry::AddOnce({effects_lua::BindTransformBehaviours, effects_lua::BindVideoPlayers});
}

// Lists of references and curves have no saved form in our templates: the
// components that hold them are set up by code or keep their defaults.
void effects::RegisterEffectComponents() {
  using platform::ComponentRegistry;
  // The engine's own components are registered along with the effects, so a caller needs just this
  // one function for both.
  platform::render::RegisterComponents();
  // Reference is for members that point to another object or component, Field for plain values
  // such as numbers, flags, vectors and enums.
  ComponentRegistry::Register<Particles>("Particles")
      .Reference("ps", &Particles::ps)
      .Reference("meshRootGo", &Particles::meshRootGo)
      .Field("psscale", &Particles::psscale)
      .Field("isInitStart", &Particles::isInitStart);
  ComponentRegistry::Register<RainSplash>("RainSplash")
      .Field("speed", &RainSplash::speed)
      .Field("countX", &RainSplash::countX)
      .Field("countY", &RainSplash::countY)
      .Field("index", &RainSplash::index)
      .Field("delayTime", &RainSplash::delayTime)
      .Field("endHoldTime", &RainSplash::endHoldTime)
      .Field("isAuToDestory", &RainSplash::isAuToDestory);
  ComponentRegistry::Register<Rain>("Rain")
      .Reference("splashTemp", &Rain::splashTemp)
      .Field("range", &Rain::range)
      .Field("rate", &Rain::rate)
      .Field("minPerCount", &Rain::minPerCount)
      .Field("maxPerCount", &Rain::maxPerCount)
      .Field("limitTotallCount", &Rain::limitTotallCount)
      .Field("minSplashTime", &Rain::minSplashTime)
      .Field("maxSplashTime", &Rain::maxSplashTime)
      .Field("sizeOffset", &Rain::sizeOffset);
  ComponentRegistry::Register<Drop>("Drop")
      .Field("num", &Drop::num)
      .Field("size", &Drop::size)
      .Field("range", &Drop::range)
      .Field("offsetX", &Drop::offsetX)
      .Field("offsetZ", &Drop::offsetZ)
      .Field("dropSpeed", &Drop::dropSpeed)
      .Field("isFaceCamera", &Drop::isFaceCamera)
      .Field("isSandStorm", &Drop::isSandStorm);
  // Repeats seven names of Drop, but each pointer belongs to DropArea, so a change to one chain
  // does not reach the other. The sand storm flag is registered for Drop alone.
  ComponentRegistry::Register<DropArea>("DropArea")
      .Reference("dropTemp", &DropArea::dropTemp)
      .Field("num", &DropArea::num)
      .Field("range", &DropArea::range)
      .Field("size", &DropArea::size)
      .Field("offsetX", &DropArea::offsetX)
      .Field("offsetZ", &DropArea::offsetZ)
      .Field("dropSpeed", &DropArea::dropSpeed)
      .Field("isFaceCamera", &DropArea::isFaceCamera);

  ComponentRegistry::Register<Ghost>("Ghost")
      .Field("duration", &Ghost::duration)
      .Field("interval", &Ghost::interval)
      .Field("Intension", &Ghost::Intension)
      .Field("rimColor", &Ghost::rimColor);
  ComponentRegistry::Register<Delay>("Delay").Field("delayTime", &Delay::delayTime);
  // No fields: registering the bare name is still needed for the component to be found by it.
  ComponentRegistry::Register<AutoPlayParticleSystem>("AutoPlayParticleSystem");
  ComponentRegistry::Register<SimulatePlayParticle>("SimulatePlayParticle")
      .Field("durtion", &SimulatePlayParticle::durtion)
      .Field("delay", &SimulatePlayParticle::delay)
      .Reference("nodePs", &SimulatePlayParticle::nodePs);

  // Rotate and Rotator are separate classes with different fields, so data saved for one does not
  // fit the other.
  ComponentRegistry::Register<Rotate>("Rotate")
      .Field("axis", &Rotate::axis)
      .Field("rate", &Rotate::rate)
      .Field("ignoreTimeScale", &Rotate::ignoreTimeScale);
  ComponentRegistry::Register<Rotator>("Rotator").Field("speed", &Rotator::speed);
  ComponentRegistry::Register<RotateSameTime>("RotateSameTime").Field("durtion", &RotateSameTime::durtion);
  ComponentRegistry::Register<ScaleSameTime>("ScaleSameTime")
      .Field("vctStart", &ScaleSameTime::vctStart)
      .Field("vctEnd", &ScaleSameTime::vctEnd)
      .Field("durtion", &ScaleSameTime::durtion);
  ComponentRegistry::Register<PositionSameTime>("PositionSameTime")
      .Field("durtion", &PositionSameTime::durtion)
      .Field("from", &PositionSameTime::from)
      .Field("to", &PositionSameTime::to)
      .Field("isWorld", &PositionSameTime::isWorld);
  ComponentRegistry::Register<LerpMove>("LerpMove")
      .Reference("targetRota", &LerpMove::targetRota)
      .Reference("target", &LerpMove::target)
      .Field("moveSpeed", &LerpMove::moveSpeed);
  // The m_ prefix is part of the saved names here.
  ComponentRegistry::Register<FollowWorldPos>("FollowWorldPos")
      .Reference("m_Target", &FollowWorldPos::m_Target)
      .Field("m_Offset", &FollowWorldPos::m_Offset);
  ComponentRegistry::Register<FollowTarget>("FollowTarget")
      .Reference("target", &FollowTarget::target)
      .Field("offset", &FollowTarget::offset)
      .Field("isLateUpdate", &FollowTarget::isLateUpdate)
      .Field("isUpdateRotate", &FollowTarget::isUpdateRotate)
      .Reference("checkRotateTr", &FollowTarget::checkRotateTr)
      .Field("rotateOffset", &FollowTarget::rotateOffset);
  // The registered name spells the namespace with dots, so the short class name alone does not
  // match it. The cameras list is left to code, and target is then replaced from that list each
  // frame.
  ComponentRegistry::Register<com::engine::FaceToCamera>("com.engine.FaceToCamera")
      .Field("lookAt", &com::engine::FaceToCamera::lookAt)
      .Reference("target", &com::engine::FaceToCamera::target)
      .Field("space", &com::engine::FaceToCamera::space)
      .Field("lockAxis", &com::engine::FaceToCamera::lockAxis);
  ComponentRegistry::Register<MirrorFlipCamera>("MirrorFlipCamera")
      .Field("flipHorizontal", &MirrorFlipCamera::flipHorizontal);
  // The component reads tyope when its object becomes active, so the saved value has to be set
  // before activation.
  ComponentRegistry::Register<WeightCameraCom>("WeightCameraCom").Field("tyope", &WeightCameraCom::tyope);
  ComponentRegistry::Register<EnableDepthBuffer>("EnableDepthBuffer").Field("enable", &EnableDepthBuffer::enable);

  // Unlike FaceToCamera, the activation classes are registered without their namespace. Names such
  // as Hide and Destroy are therefore taken for the whole registry, and another component must not
  // reuse them.
  ComponentRegistry::Register<activation::Timing>("Timing").Field("delayTime", &activation::Timing::delayTime);
  ComponentRegistry::Register<activation::Hide>("Hide").Field("time", &activation::Hide::time);
  ComponentRegistry::Register<activation::Destroy>("Destroy").Field("lifetime", &activation::Destroy::lifetime);
  ComponentRegistry::Register<activation::ActiveLumoTween>("ActiveLumoTween");
  ComponentRegistry::Register<activation::AutoPlayUITween>("AutoPlayUITween");
  ComponentRegistry::Register<activation::ViewTime>("ViewTime");
  ComponentRegistry::Register<Assets::Scripts::com::engine::tools::DrawAxis>("Assets.Scripts.com.engine.tools.DrawAxis")
      .Field("space", &Assets::Scripts::com::engine::tools::DrawAxis::space)
      .Field("length", &Assets::Scripts::com::engine::tools::DrawAxis::length);
}
