/*
 * Gathers the widgets of each panel, batches them into draw calls and numbers those calls with
 * render queues. The first LateUpdate of a frame runs UpdateAll, which walks the shared panel list
 * in creation order and carries one running queue from panel to panel. Awake and OnDestroy keep
 * that list. A panel's starting queue has to be settled before UpdateDrawCalls, which numbers the
 * calls from it.
 */
#include "platform/toolkit/Panel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"

namespace platform::toolkit {

Vector4 Panel::finalClipRegion() const {
  const Vector2 c = finalClipCenter();
  if (hasClipping()) return {c.x, c.y, baseClipSize.x, baseClipSize.y};
  return {clipOffset.x, clipOffset.y, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

namespace {

// top is true just for the panel's own object, whose Panel component must not stop the walk. A
// nested panel's object is skipped whole, including widgets on that same object.
void CollectWidgets(const GameObject* go, std::vector<Widget*>& out, bool top) {
  if (!go->activeInHierarchy()) return;
  if (!top && go->GetComponent<Panel>() != nullptr) return;  // that panel draws its own
  for (Widget* w : go->GetComponents<Widget>())
    if (w->enabled()) out.push_back(w);
  for (int i = 0; i < go->transform()->childCount(); ++i)
    CollectWidgets(go->transform()->GetChild(i)->gameObject(), out, false);
}

// What a widget is drawn from: neighbours with the same image batch.
const void* ImageOf(const Widget* w) {
  if (auto* s = dynamic_cast<const Sprite*>(w)) return s->atlas();
  if (auto* t = dynamic_cast<const Texture*>(w)) return t->mainTexture();
  // One address shared by every label, so neighbouring labels compare equal.
  if (dynamic_cast<const Label*>(w) != nullptr) return &typeid(Label);
  // Any other widget is its own key and starts a new call.
  return w;
}

}  // namespace

std::vector<Ref<Panel>>& Panel::List() {
  static std::vector<Ref<Panel>> panels;
  return panels;
}

const std::vector<Ref<Panel>>& Panel::list() { return List(); }

void Panel::ResetStatics() {
  List().clear();
  // A frame number seen before the reset must not hold back the first pass after it.
  lastFrame_ = -1;
}

void Panel::Awake() { List().emplace_back(this); }

void Panel::OnDestroy() {
  auto& panels = List();
  // Also drops references whose panel is already gone.
  std::erase_if(panels, [this](const Ref<Panel>& p) { return p.get() == nullptr || p.get() == this; });
}

std::vector<Widget*> Panel::Widgets() const {
  std::vector<Widget*> out;
  CollectWidgets(gameObject(), out, true);
  std::stable_sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) { return a->depth < b->depth; });
  return out;
}

void Panel::UpdateDrawCalls() {
  drawCalls_.clear();
  const void* last = nullptr;
  for (const Widget* w : Widgets()) {
    const void* image = ImageOf(w);
    // Only the previous widget counts: atlas A, a label, then atlas A again makes three calls. The
    // emptiness test gives a first widget with a null image its call, as null equals the initial
    // value of last.
    if (!drawCalls_.empty() && image == last) continue;
    last = image;
    const int32_t n = static_cast<int32_t>(drawCalls_.size());
    drawCalls_.push_back(renderQueue == RenderQueue::Explicit ? startingRenderQueue : startingRenderQueue + n);
  }
  if (renderQueue != RenderQueue::Model) return;
  // These materials are shared, so the queue also applies to other renderers using them, and the
  // last panel to set it wins.
  for (auto* r : gameObject()->GetComponentsInChildren<render::Renderer>(true))
    for (render::Material* m : r->sharedMaterials())
      if (m != nullptr) m->set_renderQueue(startingRenderQueue);
}

void Panel::UpdateAll() {
  int32_t queue = kFirstQueue;
  float modelZ = 2400;
  auto panels = List();  // a panel's rebuild may destroy another
  for (const Ref<Panel>& ref : panels) {
    Panel* p = ref.get();
    if (p == nullptr || !p->isActiveAndEnabled()) continue;
    const auto calls = [p] { return static_cast<int32_t>(p->drawCalls_.size()); };
    switch (p->renderQueue) {
      case RenderQueue::Automatic:
        p->startingRenderQueue = queue;
        p->UpdateDrawCalls();
        queue += calls();
        break;
      case RenderQueue::StartAt:
        p->UpdateDrawCalls();
        // An empty panel leaves the queue alone. Two calls starting at 4000 move it to 4002, while
        // a start below the current queue never pulls it back.
        if (calls() != 0) queue = std::max(queue, p->startingRenderQueue + calls());
        break;
      case RenderQueue::Explicit:
        p->UpdateDrawCalls();
        if (calls() != 0) queue = std::max(queue, p->startingRenderQueue + 1);
        break;
      case RenderQueue::Model: {
        p->startingRenderQueue = queue;
        p->UpdateDrawCalls();
        // A panel that keeps its own z also uses up no step of modelZ.
        if (!p->IgoreZ) {
          Transform* t = p->transform();
          const Vector3 at = t->localPosition();
          t->set_localPosition({at.x, at.y, modelZ});
          modelZ -= 600;
        }
        // Starting at 3002 with two calls, the next panel gets 3005. The extra one is taken even
        // without widgets, which leaves a queue for the models.
        queue = p->startingRenderQueue + calls() + 1;
        break;
      }
    }
  }
}

void Panel::LateUpdate() {
  // Once a frame, from whichever panel runs first.
  if (Time::frameCount() == lastFrame_) return;
  // Shared by all panels, so the other LateUpdate calls of this frame return early.
  lastFrame_ = Time::frameCount();
  UpdateAll();
}

}  // namespace platform::toolkit
