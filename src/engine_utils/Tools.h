#pragma once
// Small helpers that Lua calls (com.engine.Tools), and two callers in the
// system: the start component sets the frame rate, the whole-package
// download unpacks its zip with UnZip. Main thread only; no state is kept
// between calls.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform::anim {
class Animation;
class AnimationClip;
class AnimationState;
}  // namespace platform::anim
namespace platform::render {
class Camera;
}

namespace com::engine {

class Tools {
 public:
  // ---- Scene graph
  // The object at `path` ("a/b", relative to parent) below parent; nullptr
  // when parent is null or nothing is there.
  static platform::GameObject* FindChild(platform::Transform* parent, std::string_view path);
  // The component T on the object FindChild finds (on parent itself for an
  // empty path), or nullptr.
  template <class T>
  static T* FindInChild(platform::Transform* parent, std::string_view path) {
    if (parent == nullptr) return nullptr;
    platform::GameObject* go = path.empty() ? parent->gameObject() : FindChild(parent, path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A new empty object; below parent (zero position, no rotation, scale one,
  // parent's layer) when there is one, else at the root of the scene.
  static platform::GameObject* addChild(platform::GameObject* parent);
  // A clone of `prefab` below parent (taking parent's layer) when both exist;
  // the clone's local pose is reset either way. nullptr without a prefab.
  static platform::GameObject* addChild(platform::GameObject* parent, platform::GameObject* prefab);
  // Puts child below parent so that its former world pose becomes its pose
  // relative to parent. Nothing when parent is null.
  static void Relation(platform::Transform* child, platform::Transform* parent);
  // Destroys every child object of tr (at the end of the frame).
  static void DestroyAllChilds(platform::Transform* tr);
  // The first root object named "MapRoot" among the active objects, else the
  // first active object of that name anywhere, else nullptr.
  static platform::GameObject* GetMapRootGo();

  // ---- Vectors and grid cells
  static platform::Vector3 To3D(platform::Vector2 pos2D) { return {pos2D.x, 0, pos2D.y}; }
  static platform::Vector2 To2D(platform::Vector3 pos3D) { return {pos3D.x, pos3D.z}; }
  static platform::Vector3 Clone(platform::Vector3 v) { return v; }
  // Two decimals, as the text "#0.00" of the value reads back.
  static float GetShortFloat(float value);
  static platform::Vector3 GetShortVector3(platform::Vector3 vct);
  // {offsetX + floor(-z / gridSize), offsetZ + floor(x / gridSize)} of the
  // position cut to two decimals.
  static std::vector<int32_t> ToGridPos(platform::Vector3 pos, int32_t offsetX, int32_t offsetZ, float gridSize);

  // ---- Animation clips
  static std::vector<platform::anim::AnimationClip*> GetAnimationClips(const platform::anim::Animation* ani);
  static std::vector<platform::anim::AnimationState*> GetAnimationStates(const platform::anim::Animation* ani);
  // Adds to ani every clip of aniSr whose name ani lacks, then destroys
  // aniSr's object when isDestorySr is set.
  static void ExtraCopyClips(platform::anim::Animation* ani, platform::anim::Animation* aniSr, bool isDestorySr);

  // ---- Texts (UTF-8). A "character" is one Unicode code point; malformed
  // bytes count one character each.
  // Bytes of the text in the platform's encoding (UTF-8); 0 for none.
  static int32_t GetStrLen(std::optional<std::string_view> str);
  static bool StringContains(std::string_view checkStr, std::string_view matchStr);
  static std::string GetTrimString(std::optional<std::string_view> str);
  // `length` characters from character `start`; std::out_of_range outside the text.
  static std::string SubStringCSharp(std::string_view str, int32_t start, int32_t length);
  // The characters between display columns start and end (ASCII one column,
  // others two); std::invalid_argument when end < start.
  static std::optional<std::string> SubString(std::optional<std::string_view> str, int32_t start, int32_t end);
  // str with its first occurrence of s replaced by r.
  static std::optional<std::string> StrReplace(std::optional<std::string_view> str, std::string_view s,
                                               std::string_view r);
  // info with every occurrence of oldStr replaced; std::invalid_argument for an empty oldStr.
  static std::optional<std::string> InfoReplace(std::optional<std::string_view> info, std::string_view oldStr,
                                                std::string_view newStr);
  // Negative, 0 or positive; none sorts first. Letters compare without case
  // first, then lower before upper; everything else by code point.
  static int32_t CompareString(std::optional<std::string_view> a, std::optional<std::string_view> b);

  // ---- Cameras and input
  static int32_t GetCullingMask(std::string_view name, bool opposite);
  // Adds the layer's bit to the camera's mask when opposite is true, removes it when false.
  static void SetCullingMask(platform::render::Camera* cam, std::string_view name, bool opposite);
  static void SetCameraClearFlags(platform::render::Camera* cam, int32_t flag);
  // The first touch's screen position, (-1, -1) without a touch.
  static platform::Vector2 GetInputPos();
  // The frame rate for a quality level: 3 gives 60, 2 gives 45, any other 30.
  static void SetFrameRate(int level);

  // ---- Zip extraction
  using UnZipProgress = std::function<void(int64_t done, int64_t total)>;
  using UnZipError = std::function<void()>;
  // Extracts the zip into unZipDir (empty: the folder beside the zip named
  // like it), one entry per frame; see UnZip.h. The caller runs the routine.
  static platform::Routine UnZip(std::string zipFilePath, std::string unZipDir, std::string password,
                                 UnZipProgress callback, UnZipError errorCallback);
};

}  // namespace com::engine
