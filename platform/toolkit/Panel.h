#pragma once
// A panel: the widgets below it (down to the next panel) are drawn together,
// batched into draw calls, each with a render queue. Every frame, the first
// live panel hands out the queues to all panels in the order they were made,
// starting at 3000:
//
//   Automatic  starts at the current queue; the next panel starts after its
//              draw calls
//   StartAt    starts at startingRenderQueue; the current queue moves past
//              its draw calls when that is further
//   Explicit   every draw call at startingRenderQueue
//   Model      as Automatic, plus: the shared materials of every renderer
//              below it draw at its starting queue, its depth z becomes 2400
//              for the frame's first Model panel and 600 less for each further
//              one (unless IgoreZ), and the next panel starts one queue later
//              than after an Automatic panel, so 3D models show between the
//              panels around them.
//
// Draw calls: the panel's enabled widgets in depth order (ties in the order
// found), one call for each run of neighbours drawn from the same image (a
// sprite's atlas, a texture's texture, labels together).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform::toolkit {

class Widget;

class Panel : public MonoBehaviour {
 public:
  enum class RenderQueue : int32_t { Automatic = 0, StartAt = 1, Explicit = 2, Model = 3 };
  static constexpr int32_t kFirstQueue = 3000;

  RenderQueue renderQueue = RenderQueue::Automatic;
  int32_t startingRenderQueue = kFirstQueue;
  // A Model panel keeps its own depth (z).
  bool IgoreZ = false;
  int32_t depth = 0;
  // What the panel shows of its content: a region of its local space, the
  // centre at baseClipRegion's centre plus clipOffset (a scroll view moves
  // the offset against its content), a soft clip fading clipSoftness units in.
  enum class Clipping : int32_t { None = 0, SoftClip = 1 };
  Clipping clipping = Clipping::None;
  Vector2 baseClipCenter{};
  Vector2 baseClipSize{300, 300};
  Vector2 clipOffset{};
  Vector2 clipSoftness{4, 4};
  Vector2 finalClipCenter() const { return {baseClipCenter.x + clipOffset.x, baseClipCenter.y + clipOffset.y}; }
  // Whether the panel cuts its content to the clip region.
  bool hasClipping() const { return clipping == Clipping::SoftClip; }
  // What the panel shows, in its local space: centre (x, y) and size (z, w).
  // A panel that does not clip shows the whole screen around its offset.
  Vector4 finalClipRegion() const;

  // The render queue of each draw call, as last built.
  const std::vector<int32_t>& drawCalls() const { return drawCalls_; }
  // The widgets that belong to this panel (not to a panel below it).
  std::vector<Widget*> Widgets() const;
  // Rebuilds the draw calls from the widgets and the starting queue.
  void UpdateDrawCalls();

  // The queue pass over all panels (the first panel runs it each frame).
  static void UpdateAll();
  static const std::vector<Ref<Panel>>& list();

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  static std::vector<Ref<Panel>>& List();
  static inline int64_t lastFrame_ = -1;
  static void ResetStatics();
  static inline const bool resetRegistered_ = GlobalState::Register("toolkit::Panel", &ResetStatics);
  std::vector<int32_t> drawCalls_;
};

}  // namespace platform::toolkit
