/*
 * Fills the Lua table com.engine.Tools: most entries pass straight to the C++ helper of the same
 * name, through a lambda where an overload has to be picked or a Lua string or nil turned into a
 * text argument. Unzipping takes a path of its own. The table first gets a native function that
 * returns a stepper over a ZipExtractor, then a Lua chunk replaces that entry with a wrapper that
 * drives the stepper from a coroutine. The chunk reads the native entry, so it has to run after
 * the registration.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine_utils/LuaBindings.h"
#include "engine_utils/Tools.h"
#include "engine_utils/UnZip.h"
#include "platform/anim/Animation.h"
#include "platform/lua/Bind.h"
#include "platform/render/Camera.h"

namespace lua = platform::lua;
using com::engine::Tools;
using com::engine::ZipExtractor;
using platform::GameObject;
using platform::Transform;
using OptText = std::optional<std::string>;

namespace {

// Lua runs UnZip's result as a routine: StartRoutine(com.engine.Tools.UnZip(...)).
// The native part hands back one step function; the routine around it is
// Lua, so the callbacks run in the Lua routine and it yields between steps
// like any other. The step function returns {event, done, total} with the
// events of ZipExtractor::Event.
constexpr const char* kUnZipRoutine = R"(
local Tools = com.engine.Tools
local steps = Tools.UnZip
rawset(Tools, "UnZip", function(zipFilePath, unZipDir, password, callback, errorCallback)
  local step = steps(zipFilePath, unZipDir, password)
  return function()
    while true do
      local r = step()
      local e = r[1]
      if e == 1 and callback then callback(r[2], r[3]) end
      if (e == 2 or e == 4) and errorCallback then errorCallback() end
      if e >= 3 then return end
      coroutine.yield()
    end
  end
end)
)";

// The extractor sits in a shared_ptr because std::function copies its target: copies of the step
// function advance the same extraction. It is created when Lua calls UnZip, before the routine
// runs, and lives as long as a step function holds it.
std::function<std::vector<int64_t>()> UnZipSteps(std::string zipFilePath, std::string unZipDir, std::string password) {
  auto extraction = std::make_shared<ZipExtractor>(std::move(zipFilePath), std::move(unZipDir), std::move(password));
  return [extraction] {
    // Step comes before the two counters are read, so done and total describe the state after this
    // step.
    const auto e = extraction->Step();
    // Lua sees this as a table counted from 1: r[1] is the event, r[2] done and r[3] total. The
    // Lua loop reports event 2 as an error and goes on, reports 4 and ends, and ends on 3 without
    // a callback.
    return std::vector<int64_t>{static_cast<int64_t>(e), extraction->done(), extraction->total()};
  };
}

}  // namespace

void engine_utils_lua::BindTools(lua::LuaState& s) {
  using platform::anim::Animation;
  using platform::render::Camera;
  // The two addChild overloads share one Lua name, and a bare &Tools::addChild would be ambiguous,
  // hence the lambdas. Parameters typed OptText accept nil; those typed std::string refuse it.
  lua::StaticClass(s, "com.engine.Tools")
      .Static("FindChild", [](Transform* parent, const std::string& path) { return Tools::FindChild(parent, path); })
      .Static("addChild", [](GameObject* parent) { return Tools::addChild(parent); })
      .Static("addChild", [](GameObject* parent, GameObject* prefab) { return Tools::addChild(parent, prefab); })
      .Static("Relation", &Tools::Relation)
      .Static("To3D", &Tools::To3D)
      .Static("To2D", &Tools::To2D)
      .Static("GetShortFloat", &Tools::GetShortFloat)
      .Static("GetShortVector3", &Tools::GetShortVector3)
      .Static("ToGridPos", &Tools::ToGridPos)
      .Static("GetAnimationClips", [](Animation* ani) { return Tools::GetAnimationClips(ani); })
      .Static("GetAnimationStates",
              [](Animation* ani) {
                // Borrowed from the player, so a state read after its player is gone reads as destroyed.
                std::vector<std::weak_ptr<platform::anim::AnimationState>> states;
                // A null ani yields an empty list, so the loop body, which dereferences ani, does
                // not run for it.
                for (const auto* st : Tools::GetAnimationStates(ani)) states.push_back(ani->StateHandle(st->name()));
                return states;
              })
      .Static("ExtraCopyClips", &Tools::ExtraCopyClips)
      .Static("DestroyAllChilds", &Tools::DestroyAllChilds)
      .Static("GetStrLen", [](const OptText& str) { return Tools::GetStrLen(str); })
      .Static("StringContains", [](const std::string& checkStr,
                                   const std::string& matchStr) { return Tools::StringContains(checkStr, matchStr); })
      .Static("GetTrimString", [](const OptText& str) { return Tools::GetTrimString(str); })
      .Static("SubStringCSharp", [](const std::string& str, int32_t start,
                                    int32_t end) { return Tools::SubStringCSharp(str, start, end); })
      .Static("SubString",
              [](const OptText& str, int32_t start, int32_t end) { return Tools::SubString(str, start, end); })
      .Static("StrReplace", [](const OptText& str, const std::string& part,
                               const OptText& r) { return Tools::StrReplace(str, part, r.value_or("")); })
      .Static("InfoReplace",
              [](const OptText& info, const std::string& oldStr, const OptText& newStr) {
                // A nil newStr counts as empty text and so deletes the matches: "a-b" with "-" and
                // nil gives "ab". A nil info stays nil.
                return Tools::InfoReplace(info, oldStr, newStr.value_or(""));
              })
      .Static("CompareString", [](const OptText& a, const OptText& b) { return Tools::CompareString(a, b); })
      .Static("GetCullingMask",
              [](const std::string& name, bool opposite) { return Tools::GetCullingMask(name, opposite); })
      .Static("SetCullingMask",
              [](Camera* cam, const std::string& name, bool opposite) { Tools::SetCullingMask(cam, name, opposite); })
      .Static("SetCameraClearFlags", &Tools::SetCameraClearFlags)
      .Static("GetMapRootGo", &Tools::GetMapRootGo)
      .Static("GetInputPos", &Tools::GetInputPos)
      .Static("SetFrameRate", &Tools::SetFrameRate)
      .Static("UnZip", &UnZipSteps);
  // Runs last: the chunk keeps the native UnZip in a local before it overwrites the entry, and
  // without that entry the wrapper would have nothing to call.
  s.DoString(kUnZipRoutine, "=com.engine.Tools.UnZip");
}
