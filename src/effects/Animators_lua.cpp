/*
 * Registers the animator components and their record types with Lua, so scripts can set fields,
 * enable a component to play it and receive its end callback. Components are bound with
 * platform::Behaviour as their base, which gives scripts the shared members such as `enabled`. The
 * three texture records are bound with constructors and converted by value, so a script builds
 * them itself and assigns finished lists.
 */
#include "effects/Animators.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

// The texture-by-resolution records cross as values, as the engine's vectors
// and curves do: Lua builds the lists and writes them whole, and a record
// read from a list and changed must be written back with its list.
namespace platform::lua {
// Needed for each of the three records, because they appear as elements of vectors that cross as
// fields.
template <>
struct Convert<ReplayerTxMat::CCom> : ValueConvert<ReplayerTxMat::CCom> {};
template <>
struct Convert<ReplayerTxMat::CInfo> : ValueConvert<ReplayerTxMat::CInfo> {};
template <>
struct Convert<ReplayerTxMat::Resolution> : ValueConvert<ReplayerTxMat::Resolution> {};
}  // namespace platform::lua

namespace effects_lua {
void BindAnimators(lua::LuaState& s) {
  lua::Class<ReplayerTxMat>(s, "ReplayerTxMat")
      .Base<platform::Behaviour>()
      .Field("coms", &ReplayerTxMat::coms)
      .Field("resolutions", &ReplayerTxMat::resolutions)
      .Field("resolutionIndex", &ReplayerTxMat::resolutionIndex);
  // The constructor lets Lua write ReplayerTxMat.CCom.New(), then fill the fields and put the
  // record in a list.
  lua::Class<ReplayerTxMat::CCom>(s, "ReplayerTxMat.CCom")
      .Constructor<>()
      .Field("render", &ReplayerTxMat::CCom::render)
      .Field("texturePropertyName", &ReplayerTxMat::CCom::texturePropertyName);
  lua::Class<ReplayerTxMat::CInfo>(s, "ReplayerTxMat.CInfo").Constructor<>().Field("tex", &ReplayerTxMat::CInfo::tex);
  lua::Class<ReplayerTxMat::Resolution>(s, "ReplayerTxMat.Resolution")
      .Constructor<>()
      .Field("infos", &ReplayerTxMat::Resolution::infos);
  // ChangeMat is read-only because the renderer owns that copy. It reads as nil when the object
  // had no renderer at Awake.
  lua::Class<Vexor::MatUVChange>(s, "Vexor.MatUVChange")
      .Base<platform::Behaviour>()
      .ReadOnly("ChangeMat", &Vexor::MatUVChange::ChangeMat);
  lua::Class<FlowEffect>(s, "FlowEffect")
      .Base<platform::Behaviour>()
      .Field("speed", &FlowEffect::speed)
      .Field("color", &FlowEffect::color)
      .Field("curHeight", &FlowEffect::curHeight);
  lua::Class<LumoColorEffect>(s, "LumoColorEffect")
      .Base<platform::Behaviour>()
      .Field("color", &LumoColorEffect::color)
      .Field("duration", &LumoColorEffect::duration)
      .Field("fadeIn", &LumoColorEffect::fadeIn)
      .Field("fadeOut", &LumoColorEffect::fadeOut)
      .Field("isIgnoreScaledTime", &LumoColorEffect::isIgnoreScaledTime)
      .Field("luaCallback", &LumoColorEffect::luaCallback)
      .Field("callback", &LumoColorEffect::callback);
  // Set the fields before `enabled`: enabling starts the envelope from the duration and fades held
  // at that moment.
  lua::Class<ChangeMaterialColor>(s, "ChangeMaterialColor")
      .Base<platform::Behaviour>()
      .Field("isChild", &ChangeMaterialColor::isChild)
      .Field("color", &ChangeMaterialColor::color)
      .Field("duration", &ChangeMaterialColor::duration)
      .Field("fadeIn", &ChangeMaterialColor::fadeIn)
      .Field("fadeOut", &ChangeMaterialColor::fadeOut)
      .Field("luaCallback", &ChangeMaterialColor::luaCallback)
      .Field("callback", &ChangeMaterialColor::callback);
  // duration and ftmep are declared in PingPongChange, so a pointer to either has the base class's
  // member type. The accessor functions take the derived class instead and keep the base class out
  // of Lua.
  lua::Class<OutLineChange>(s, "OutLineChange")
      .Base<platform::Behaviour>()
      .Property(
          "duration", [](const OutLineChange& c) { return c.duration; },
          [](OutLineChange& c, float v) { c.duration = v; })
      .Field("startColor", &OutLineChange::startColor)
      .Field("endColor", &OutLineChange::endColor)
      .Field("startLineWidth", &OutLineChange::startLineWidth)
      .Field("endLineWidth", &OutLineChange::endLineWidth)
      .Property(
          "ftmep", [](const OutLineChange& c) { return c.ftmep; }, [](OutLineChange& c, float v) { c.ftmep = v; });
  // Uses the same accessors for the inherited fields; from and to belong to this class and bind
  // directly.
  lua::Class<UnrealChange>(s, "UnrealChange")
      .Base<platform::Behaviour>()
      .Property(
          "duration", [](const UnrealChange& c) { return c.duration; },
          [](UnrealChange& c, float v) { c.duration = v; })
      .Field("from", &UnrealChange::from)
      .Field("to", &UnrealChange::to)
      .Property(
          "ftmep", [](const UnrealChange& c) { return c.ftmep; }, [](UnrealChange& c, float v) { c.ftmep = v; });
}
}  // namespace effects_lua
