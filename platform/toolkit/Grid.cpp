/*
 * Places children in cells or in a stacked column, and swaps two rows of a one-column grid after a
 * drag. GetChildList fixes the order, ResetPosition turns it into local positions, and Finish
 * applies the scroll bounds and runs the callback. An exchange calls GetGameObjIndex,
 * GetClosestGameObj and ChangePos in that order, with the item still where it was dropped, because
 * the first two read y values that ChangePos overwrites.
 */
#include "platform/toolkit/Grid.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

namespace {

void Call(const std::function<void()>& f, const Object* context) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("onReposition failed: ") + e.what(), context);
  }
}

}  // namespace

std::vector<Transform*> Grid::GetChildList() const {
  std::vector<Transform*> list;
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!hideInactive || c->gameObject()->activeSelf()) list.push_back(c);
  }
  if (sorting == Sorting::Alphabetic) {
    // The sort is stable, so children with equal names keep their sibling order.
    std::stable_sort(list.begin(), list.end(),
                     [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
  }
  return list;
}

void Grid::ResetPosition(const std::vector<Transform*>& list) const {
  int x = 0, y = 0;
  for (Transform* t : list) {
    if (t == nullptr) continue;
    const Vector3 at = t->localPosition();
    // x counts cells along a line and y counts lines. Horizontal with two per line and cells of 50
    // x 100 puts the third child at x 0, y 1, which is (0, -100). Vertical swaps the roles, so a
    // line runs downwards.
    const Vector3 cell = arrangement == Arrangement::Horizontal
                             ? Vector3{cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), at.z}
                             : Vector3{cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), at.z};
    t->set_localPosition(cell);
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
}

void Grid::Finish() {
  if (keepWithinPanel) {
    if (Transform* p = transform()->parent())
      if (auto* view = p->gameObject()->GetComponentInParent<ScrollView>()) view->RestrictWithinBounds(true);
  }
  Call(onReposition, this);
}

void Grid::Reposition() {
  // Cleared before the layout, so a callback that sets it again gets another layout on the next
  // update.
  repositionNow = false;
  ResetPosition(GetChildList());
  Finish();
}

void Grid::Start() { Reposition(); }

void Grid::Update() {
  if (repositionNow) Reposition();
}

int32_t Grid::GetGameObjIndex(Transform* item) const {
  const std::vector<Transform*> list = GetChildList();
  if (list.empty() || item == nullptr) return -1;
  const std::string& name = item->gameObject()->name();
  for (size_t r = 0; r < list.size(); ++r) {
    // ResetPosition forms the same product for a one-line vertical grid, so the exact comparison
    // below matches rows it placed. With b at -100 and c at -200, row 0 is free.
    const float rowY = -static_cast<float>(r) * cellHeight;
    const bool taken = std::any_of(list.begin(), list.end(), [&](Transform* c) {
      return c->gameObject()->name() != name && c->localPosition().y == rowY;
    });
    if (!taken) return static_cast<int32_t>(r);
  }
  return -1;
}

void Grid::Undo(std::vector<Transform*>& list, Transform* item, int32_t fromIndex) {
  if (item == nullptr || fromIndex < 0) return;
  const std::string& name = item->gameObject()->name();
  std::vector<Transform*> moved;
  std::erase_if(list, [&](Transform* t) {
    if (t->gameObject()->name() != name) return false;
    moved.push_back(t);
    return true;
  });
  // The index counts the list after removal: for [b, c, a] and index 0, a is taken out and put
  // before b. An index past the end appends.
  const size_t at = std::min(static_cast<size_t>(fromIndex), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
}

int32_t Grid::GetClosestGameObj(Transform* item, int32_t fromIndex) const {
  std::vector<Transform*> list = GetChildList();
  if (list.empty() || item == nullptr) return -1;
  // The result is an index into this rearranged list, so ChangePos needs the same fromIndex to
  // reach the same row.
  Undo(list, item, fromIndex);
  const std::string& name = item->gameObject()->name();
  const float y = item->localPosition().y;
  float best = std::numeric_limits<float>::infinity();
  int32_t index = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->gameObject()->name() == name) continue;
    const float d = std::fabs(y - list[i]->localPosition().y);
    if (d < best) {
      best = d;
      index = static_cast<int32_t>(i);
    }
  }
  // An item at y -180 is 20 from a row at -200, which is below 50 for a cell height of 100.
  // Exactly 50 gives -1, and so does a list without other children, where best is still infinite.
  return best < cellHeight / 2 ? index : -1;
}

void Grid::ChangePos(Transform* item, int32_t fromIndex, int32_t toIndex) {
  std::vector<Transform*> list = GetChildList();
  Undo(list, item, fromIndex);
  const auto n = static_cast<int32_t>(list.size());
  // An index of -1 skips the swap, but the sibling order and positions are still written, which
  // puts a dropped item back in its cell.
  if (fromIndex >= 0 && toIndex >= 0 && fromIndex < n && toIndex < n)
    std::swap(list[static_cast<size_t>(fromIndex)], list[static_cast<size_t>(toIndex)]);
  // The new order is the children's order, so the next layout keeps it.
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetSiblingIndex(static_cast<int>(i));
  ResetPosition(list);
  Finish();
}

void Table::Reposition() {
  repositionNow = false;
  Transform* t = transform();
  float y = 0;
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!c->gameObject()->activeSelf()) continue;
    const Vector3 at = c->localPosition();
    c->set_localPosition({at.x, y, at.z});
    const auto* w = c->gameObject()->GetComponent<Widget>();
    // A widget 40 high with padding 10 puts the next child at -50. A child without a widget adds
    // only the padding, and an inactive one adds nothing.
    y -= (w != nullptr ? static_cast<float>(w->height) : 0.0f) + padding;
  }
  Call(onReposition, this);
}

void Table::Update() {
  if (repositionNow) Reposition();
}

}  // namespace platform::toolkit
