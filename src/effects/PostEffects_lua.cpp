/*
 * Exposes the screen effects to Lua: their tunable fields, their callbacks and the calls that
 * start, change or stop them. RegisterEffectsLua is the entry point; it registers the layers these
 * bindings build on, then hands the effect binders to the registry. BindPostEffects describes one
 * class per chained statement, with Base naming the parent whose members scripts also reach.
 * Member pointers serve where the C++ signature suits Lua as it is, and lambdas adapt the rest,
 * such as captures that take a rectangle as a table.
 */
#include "effects/CameraEffects.h"
#include "effects/CatchScreenTexture.h"
#include "effects/Effects.h"
#include "effects/PostEffects.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"
#include "platform/render/RendererLua.h"
#include "platform/toolkit/Toolkit.h"

namespace lua = platform::lua;

namespace effects_lua {

namespace {
// Lua's rectangles are tables with x, y, width and height; missing ones read 0.
platform::Rect RectOf(const lua::LuaTable& t) {
  // A value that is no table gives the zero rectangle instead of an error, so a script may pass
  // nil for the rectangle.
  if (!t.isTable()) return {};
  // Each key is looked up on its own, so a partial table works: {x = 2, width = 5} becomes Rect(2,
  // 0, 5, 0).
  auto f = [&](const char* k) { return t.TryGet<float>(k).value_or(0.0f); };
  return {f("x"), f("y"), f("width"), f("height")};
}
}  // namespace

void BindPostEffects(lua::LuaState& s) {
  // Bound ahead of the three classes below that name it as their Base. The material has a getter
  // and no setter, so a script can reach the material but cannot swap it for another.
  lua::Class<PostEffectsBase>(s, "PostEffectsBase")
      .Base<platform::Behaviour>()
      .ReadOnly("material", [](PostEffectsBase& e) { return e.material(); });
  // Both callback fields are open to scripts: luaCallback holds a Lua function, callback a C++
  // one.
  lua::Class<ColorEffect>(s, "ColorEffect")
      .Base<PostEffectsBase>()
      .Field("color", &ColorEffect::color)
      .Field("duration", &ColorEffect::duration)
      .Field("fadeIn", &ColorEffect::fadeIn)
      .Field("fadeOut", &ColorEffect::fadeOut)
      .Field("luaCallback", &ColorEffect::luaCallback)
      .Field("callback", &ColorEffect::callback);
  // dist and strength work as a pair: the radial blur shader spreads its samples by their product
  // times 0.1, clamped to 0..1, so 1 and 2 give 0.2. centerX and centerY are fractions of the
  // picture, with 0.5 and 0.5 as the middle.
  lua::Class<BattleRadialBlurEffect>(s, "BattleRadialBlurEffect")
      .Base<PostEffectsBase>()
      .Field("dist", &BattleRadialBlurEffect::dist)
      .Field("strength", &BattleRadialBlurEffect::strength)
      .Field("centerX", &BattleRadialBlurEffect::centerX)
      .Field("centerY", &BattleRadialBlurEffect::centerY)
      .Field("duration", &BattleRadialBlurEffect::duration)
      .Field("fadeValue", &BattleRadialBlurEffect::fadeValue)
      .Field("luaCallback", &BattleRadialBlurEffect::luaCallback)
      .Field("callback", &BattleRadialBlurEffect::callback);
  // One instance can serve several CameraBlur and CameraColor drivers, and count is the number of
  // uses they hold. At 0 the effect merely copies the picture, so a script that writes count by
  // hand shifts the same tally the drivers raise and lower.
  lua::Class<BlurAndColorEffect>(s, "BlurAndColorEffect")
      .Base<PostEffectsBase>()
      .Method("ChangeBlurByIndex", &BlurAndColorEffect::ChangeBlurByIndex)
      .Method("ResetColor", &BlurAndColorEffect::ResetColor)
      .Method("ResetBlur", &BlurAndColorEffect::ResetBlur)
      .Method("OverAnEffect", &BlurAndColorEffect::OverAnEffect)
      .Method("AddAnEffect", &BlurAndColorEffect::AddAnEffect)
      .Method("Stop", &BlurAndColorEffect::Stop)
      .Field("_color", &BlurAndColorEffect::_color)
      .Field("_fSampleDist", &BlurAndColorEffect::_fSampleDist)
      .Field("_fSampleStrength", &BlurAndColorEffect::_fSampleStrength)
      .Field("_centerX", &BlurAndColorEffect::_centerX)
      .Field("_centerY", &BlurAndColorEffect::_centerY)
      .Field("blurType", &BlurAndColorEffect::blurType)
      .Field("count", &BlurAndColorEffect::count);
  // A driver for BlurAndColorEffect, hence the Behaviour base rather than PostEffectsBase. The
  // lambda accessors compile whether a member is declared in CameraBlur or inherited, whereas a
  // pointer to an inherited member has the base class in its type. The callback setters take their
  // function by value and move it in, which saves a second copy.
  lua::Class<CameraBlur>(s, "CameraBlur")
      .Base<platform::Behaviour>()
      .Method("Play", [](CameraBlur& c) { c.Play(); })
      .Field("dist", &CameraBlur::dist)
      .Field("strength", &CameraBlur::strength)
      .Field("centerX", &CameraBlur::centerX)
      .Field("centerY", &CameraBlur::centerY)
      .Property(
          "duration", [](const CameraBlur& c) { return c.duration; }, [](CameraBlur& c, float v) { c.duration = v; })
      .Property(
          "fadeIn", [](const CameraBlur& c) { return c.fadeIn; }, [](CameraBlur& c, float v) { c.fadeIn = v; })
      .Property(
          "fadeOut", [](const CameraBlur& c) { return c.fadeOut; }, [](CameraBlur& c, float v) { c.fadeOut = v; })
      .Field("blurType", &CameraBlur::blurType)
      .Property(
          "luaCallback", [](const CameraBlur& c) { return c.luaCallback; },
          [](CameraBlur& c, lua::LuaFunction f) { c.luaCallback = std::move(f); })
      .Property(
          "callback", [](const CameraBlur& c) { return c.callback; },
          [](CameraBlur& c, std::function<void()> f) { c.callback = std::move(f); });
  // Same shape as CameraBlur, with a colour in place of the blur settings. The alpha of color is
  // the strength at full level: with 0.8 and a one second fade in, the alpha a quarter second in
  // is 0.2.
  lua::Class<CameraColor>(s, "CameraColor")
      .Base<platform::Behaviour>()
      .Method("Play", [](CameraColor& c) { c.Play(); })
      .Field("color", &CameraColor::color)
      .Property(
          "duration", [](const CameraColor& c) { return c.duration; }, [](CameraColor& c, float v) { c.duration = v; })
      .Property(
          "fadeIn", [](const CameraColor& c) { return c.fadeIn; }, [](CameraColor& c, float v) { c.fadeIn = v; })
      .Property(
          "fadeOut", [](const CameraColor& c) { return c.fadeOut; }, [](CameraColor& c, float v) { c.fadeOut = v; })
      .Property(
          "luaCallback", [](const CameraColor& c) { return c.luaCallback; },
          [](CameraColor& c, lua::LuaFunction f) { c.luaCallback = std::move(f); })
      .Property(
          "callback", [](const CameraColor& c) { return c.callback; },
          [](CameraColor& c, std::function<void()> f) { c.callback = std::move(f); })
      .Field("isIgnoreScaledTime", &CameraColor::isIgnoreScaledTime);
  // Capture callbacks receive a Texture2D, so scripts need its size; both values are read only
  // because they describe pixels already taken.
  lua::Class<platform::Texture2D>(s, "Texture2D")
      .Base<platform::Object>()
      .ReadOnly("width", [](const platform::Texture2D& t) { return t.width(); })
      .ReadOnly("height", [](const platform::Texture2D& t) { return t.height(); });
  // The two captures by rectangle go through lambdas because their C++ forms take a platform Rect,
  // which RectOf builds from the Lua table. The callback is moved on, since the capture keeps it
  // until a later frame.
  lua::Class<CatchScreenTexture>(s, "CatchScreenTexture")
      .Base<platform::Behaviour>()
      .Field("isAutoDestroy", &CatchScreenTexture::isAutoDestroy)
      .Method("CaptureByOrbis", &CatchScreenTexture::CaptureByOrbis)
      .Method("CaptureByRect",
              [](CatchScreenTexture& c, lua::LuaTable rect, CatchScreenTexture::DelegateCaptureTexture cb) {
                c.CaptureByRect(RectOf(rect), std::move(cb));
              })
      .Method("CaptureByCamera", [](CatchScreenTexture& c, platform::render::Camera* camera, lua::LuaTable rect,
                                    CatchScreenTexture::DelegateCaptureTexture cb) {
        c.CaptureByCamera(camera, RectOf(rect), std::move(cb));
      });
}

}  // namespace effects_lua

namespace effects_lua {
// Declared here rather than in a header, so these signatures must match the definitions or the
// link fails.
void BindAnimators(lua::LuaState& s);
void BindGhosts(lua::LuaState& s);
}  // namespace effects_lua

// Takes no LuaState: it records what to bind, and the binders receive their state as an argument
// later. The engine, renderer and toolkit layers come before the effects, whose bindings name
// types such as Behaviour, Object and Camera.
void effects::RegisterEffectsLua() {
  lua::RegisterEngineTypes();
  // Renderers and materials cross as their own layers bind them
  // (ReplayerTxMat.CCom.render, MatUVChange.ChangeMat).
  platform::render::RegisterRendererLua();
  platform::toolkit::RegisterToolkitLua();
  RegisterBehavioursLua();
  lua::Registry::AddOnce({effects_lua::BindPostEffects, effects_lua::BindAnimators, effects_lua::BindGhosts});
}
