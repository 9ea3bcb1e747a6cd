/*
 * Blends widget rectangles between a normal and a folded anchor layout by moving a number between
 * 0 and 1 a little each frame. A play command stores a target and timers; Update or a coroutine
 * then takes the steps, writes the offsets into the widgets and clears isPlay before any callback
 * runs. List entries also shift the siblings below by the change in their own bottom edge, and
 * need InitSortData before Update animates them. The accordion lays out its whole stack on each
 * step and opens the next cell from the callback that ends the closing.
 */
#include "platform/toolkit/UIFold.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Toggle.h"

namespace platform::toolkit {

namespace {

// Left, right, top, bottom.
Vector4 OffsetsLRTB(const Widget& w) {
  return {static_cast<float>(w.leftAnchor.absolute), static_cast<float>(w.rightAnchor.absolute),
          static_cast<float>(w.topAnchor.absolute), static_cast<float>(w.bottomAnchor.absolute)};
}

void ApplyLRTB(Widget& w, Vector4 v) {
  w.leftAnchor.absolute = static_cast<int32_t>(v.x);
  w.rightAnchor.absolute = static_cast<int32_t>(v.y);
  w.topAnchor.absolute = static_cast<int32_t>(v.z);
  w.bottomAnchor.absolute = static_cast<int32_t>(v.w);
  w.ResetAndUpdateAnchors();
}

// Accordion vectors hold bottom before top, so z and w trade places to fit ApplyLRTB.
void ApplyLRBT(Widget& w, Vector4 v) { ApplyLRTB(w, {v.x, v.y, v.w, v.z}); }

// With normal (0, 200, 0, -50) and offset (0, -100), sameSize gives (0, 200, -100, -150), the box
// moved down; otherwise the result is (0, 200, 0, -150), a box 100 taller.
Vector4 FoldOf(Vector4 normal, Vector2 offset, bool sameSize) {
  if (sameSize) return {normal.x + offset.x, normal.y + offset.x, normal.z + offset.y, normal.w + offset.y};
  return {normal.x, normal.y + offset.x, normal.z, normal.w + offset.y};
}

// Between the ends the blend is cut toward zero to whole units; the ends are
// the layouts themselves.
Vector4 Blend(Vector4 normal, Vector4 fold, float p) {
  if (p <= 0) return normal;
  if (p >= 1) return fold;
  // A bottom edge going from -50 to -150 is at -87.5 for p 0.375 and is stored as -87.
  const Vector4 v = normal + (fold - normal) * p;
  return {std::trunc(v.x), std::trunc(v.y), std::trunc(v.z), std::trunc(v.w)};
}

// The step time of a fold, or a negative value while the game is paused.
float StepTime(bool ignoreTimeScale, double& frameTime) {
  if (ignoreTimeScale) {
    // Real time is measured from the previous call, so Play has to set frameTime; otherwise the
    // first step would cover all the idle time before it.
    const double now = Time::realtimeSinceStartup();
    const double dt = now - frameTime;
    frameTime = now;
    return static_cast<float>(dt);
  }
  if (Time::timeScale() <= 0) return -1;
  return static_cast<float>(Time::deltaTime());
}

// One step of the proportion toward its target.
void StepToward(float& proportion, float target, float step) {
  if (std::fabs(target - proportion) <= step)
    proportion = target;
  else
    proportion += target > proportion ? step : -step;
}

void RunOnce(std::function<void()>& cb) {
  if (!cb) return;
  // The member is emptied before the call, so a callback that stores a new one for the next play
  // does not have it wiped afterwards.
  auto run = std::move(cb);
  cb = nullptr;
  run();
}

}  // namespace

// ---- UIFold

void UIFold::InitData() {
  // The present offsets become the normal layout, so datas must be filled first and the widgets
  // unfolded; on a folded widget the offset would be added a second time.
  for (FoldData& d : datas) {
    if (!d.widget) continue;
    d.normal_anchor = OffsetsLRTB(*d.widget);
    d.fold_anchor = FoldOf(d.normal_anchor, d.offset, isSameSize);
  }
  proportion = target_proportion = 0;
  frameTime = Time::realtimeSinceStartup();
  isPlay = false;
  stayTime = delayTime;
}

// proportion stays where it is, so a command given halfway turns the motion round from there
// instead of jumping to an end.
void UIFold::Play(float target) {
  target_proportion = target;
  isPlay = true;
  stayTime = delayTime;
  frameTime = Time::realtimeSinceStartup();
}

void UIFold::FoldOpen() { Play(1); }
void UIFold::FoldResume() { Play(0); }
void UIFold::FoldOpenSoon() {
  proportion = 1;
  Play(1);
}
void UIFold::FoldResumeSoon() {
  proportion = 0;
  Play(0);
}
void UIFold::FoldOpenReversed() {
  proportion = target_proportion = 1;
  // Refresh clears isPlay when the blend is at an end, so Play must come after it. The callback is
  // held back for the end of the way home.
  Refresh(true);
  Play(0);
}
void UIFold::FordFinish() {
  proportion = target_proportion = 0;
  Refresh(false);
}

void UIFold::Refresh(bool _ignore_callBack) {
  const float p = std::clamp(aniCurve.Evaluate(proportion), 0.0f, 1.0f);
  // An empty list leaves before the end test, so isPlay stays set and the callback is kept.
  // Entries without a widget do not prevent the end.
  if (datas.empty()) return;
  for (FoldData& d : datas)
    if (d.widget) ApplyLRTB(*d.widget, Blend(d.normal_anchor, d.fold_anchor, p));
  if (p > 0 && p < 1) return;
  isPlay = false;
  if (!_ignore_callBack) RunOnce(callback);
}

void UIFold::Update() {
  if (!isPlay) return;
  const float dt = StepTime(ignoreTimeScale, frameTime);
  if (dt < 0) return;
  // The frame that uses up the delay also moves, by its full dt: with a delay of 0.5 and frames of
  // 0.125, three frames wait and the fourth steps.
  if (stayTime > 0) {
    stayTime -= dt;
    if (stayTime > 0) return;
  }
  StepToward(proportion, target_proportion, dt * (target_proportion > 0 ? openSpeed : foldSpeed));
  Refresh(false);
}

// ---- UIFoldListSort

bool UIFoldListSort::HasRect() {
  if (data.rect) return true;
  Log(LogType::Error, "UIFoldListSort: data.rect is not set", this);
  return false;
}

void UIFoldListSort::Awake() {
  if (data.rect) originalWidget = static_cast<float>(data.rect->bottomAnchor.absolute);
  // A missing rect still adds a 0, which keeps this list index for index with extra_datas.
  originalExtraWidget.clear();
  for (const FoldData& d : extra_datas)
    originalExtraWidget.push_back(d.rect ? static_cast<float>(d.rect->bottomAnchor.absolute) : 0.0f);
}

void UIFoldListSort::InitData() {
  if (data.rect) {
    data.normal_anchor = OffsetsLRTB(*data.rect);
    data.fold_anchor = FoldOf(data.normal_anchor, data.offset, isSameSize);
  }
  for (FoldData& d : extra_datas) {
    if (!d.rect) continue;
    d.normal_anchor = OffsetsLRTB(*d.rect);
    d.fold_anchor = FoldOf(d.normal_anchor, d.offset, isSameSize);
  }
  proportion = target_proportion = 0;
  frameTime = Time::realtimeSinceStartup();
  isPlay = false;
}

void UIFoldListSort::OnEnable() {
  if (!isPlay) InitData();
  if (data.rect) {
    data.rect->bottomAnchor.absolute = static_cast<int32_t>(originalWidget);
    data.rect->ResetAndUpdateAnchors();
  }
  for (size_t i = 0; i < extra_datas.size() && i < originalExtraWidget.size(); ++i) {
    if (!extra_datas[i].rect) continue;
    extra_datas[i].rect->bottomAnchor.absolute = static_cast<int32_t>(originalExtraWidget[i]);
    extra_datas[i].rect->ResetAndUpdateAnchors();
  }
  RefreshPosition();
}

void UIFoldListSort::OnDisable() {
  isPlay = false;
  isStart = false;
}

// Gathers the entries under the same parent, this one included, in child order, which
// RefreshPosition uses to tell who is below. It is a snapshot: siblings added later need another
// InitSortData.
void UIFoldListSort::GetChildInfos() {
  childList.clear();
  Transform* parent = transform()->parent();
  if (parent == nullptr) {
    childList.emplace_back(this);
    return;
  }
  for (int i = 0; i < parent->childCount(); ++i)
    for (UIFoldListSort* s : parent->GetChild(i)->gameObject()->GetComponents<UIFoldListSort>())
      childList.emplace_back(s);
}

void UIFoldListSort::InitSortData() {
  if (!HasRect()) return;
  GetChildInfos();
  isStart = true;
  lateValue = static_cast<float>(data.rect->bottomAnchor.absolute);
}

void UIFoldListSort::Play(float target) {
  target_proportion = target;
  isPlay = true;
  stayTime = delayTime;
  endTime = switchDelayTime;
  frameTime = Time::realtimeSinceStartup();
}

bool UIFoldListSort::CheckPlay() {
  if (!isStart) return false;
  Play(isOpen ? 1.0f : 0.0f);
  return true;
}
void UIFoldListSort::FoldOpen() { Play(1); }
void UIFoldListSort::FoldResume() { Play(0); }
void UIFoldListSort::ResetPlayData(bool _isStart) {
  if (_isStart)
    Play(target_proportion);
  else
    isPlay = false;
}
void UIFoldListSort::FoldOpenSoon() {
  proportion = target_proportion = 1;
  Refresh();
  RefreshPosition();
  isOpen = true;
}
void UIFoldListSort::FoldResumeSoon() {
  proportion = target_proportion = 0;
  Refresh();
  RefreshPosition();
  isOpen = false;
}
void UIFoldListSort::FoldOpenReversed() {
  proportion = target_proportion = 1;
  Refresh();
  Play(0);
}

void UIFoldListSort::Refresh() {
  const float p = std::clamp(proportion, 0.0f, 1.0f);
  if (data.rect) ApplyLRTB(*data.rect, Blend(data.normal_anchor, data.fold_anchor, p));
  RefreshExtra();
}

void UIFoldListSort::RefreshExtra() {
  const float p = std::clamp(proportion, 0.0f, 1.0f);
  for (FoldData& d : extra_datas)
    if (d.rect) ApplyLRTB(*d.rect, Blend(d.normal_anchor, d.fold_anchor, p));
}

// When the bottom edge goes from -50 to -90, the later siblings move by -40. Adding differences
// rather than setting positions lets several entries push the same sibling.
void UIFoldListSort::RefreshPosition() {
  if (!data.rect) return;
  const float b = static_cast<float>(data.rect->bottomAnchor.absolute);
  bool after = false;
  for (const Ref<UIFoldListSort>& s : childList) {
    if (s.get() == this) {
      after = true;
      continue;
    }
    if (!after || !s) continue;
    Transform* t = s->transform();
    Vector3 p = t->localPosition();
    p.y += b - lateValue;
    t->set_localPosition(p);
  }
  lateValue = b;
}

void UIFoldListSort::Update() {
  if (!isPlay || !isStart) return;
  if (!HasRect()) {
    isPlay = false;
    return;
  }
  // Taken before the sibling check, so real time spent waiting is used up frame by frame and does
  // not arrive as one large step.
  const float dt = StepTime(ignoreTimeScale, frameTime);
  if (dt < 0) return;
  // A sibling playing toward 0 holds this entry back. Its isPlay lasts until its switchDelayTime
  // has run out, so the wait includes that pause.
  for (const Ref<UIFoldListSort>& s : childList)
    if (s && s.get() != this && s->isPlay && s->target_proportion <= 0) return;
  if (stayTime > 0) {
    stayTime -= dt;
    if (stayTime > 0) return;
  }
  const float before = proportion;
  StepToward(proportion, target_proportion, dt * (target_proportion > 0 ? speedOpen : speedFold));
  // The layout follows one step behind, except that a step from one end
  // straight to the other still shows.
  const bool crossed = (before <= 0 && proportion >= 1) || (before >= 1 && proportion <= 0);
  // At speed 4 and frames of 0.125 a step is 0.5: going from 0 to 0.5 draws nothing, from 0.5 to 1
  // draws the open layout. At speed 100 a single step lands on 1, and only crossed catches that.
  if ((before > 0 && before < 1) || crossed) {
    Refresh();
    RefreshPosition();
  }
  const float p = std::clamp(proportion, 0.0f, 1.0f);
  if (p > 0 && p < 1) return;
  if (endTime > 0) endTime -= dt;
  if (endTime > 0) return;
  isPlay = false;
  RunOnce(callback);
}

// ---- UIInfoFlod

void UIInfoFlod::Start() {
  if (!uitoggle) {
    Log(LogType::Error, "UIInfoFlod: uitoggle is not set", this);
    return;
  }
  toggleStatus = uitoggle->value();
  isFoldOpen = false;
}

void UIInfoFlod::Update() {
  if (!uitoggle) return;
  const bool v = uitoggle->value();
  if (v != toggleStatus) {
    const bool wasOpen = isFoldOpen;
    // Each change flips the fold whatever the new value is, so the first change opens it even when
    // the toggle goes off.
    isFoldOpen = !isFoldOpen;
    if (uifold) {
      if (wasOpen)
        uifold->FoldResume();
      else
        uifold->FoldOpen();
    }
    toggleStatus = v;
  }
  // Compared every frame, not just on a change, so an entry whose InitSortData comes late still
  // catches up. isOpen is set first because CheckPlay takes its direction from it.
  if (listSort && listSort->isStart && v != listSort->isOpen) {
    listSort->isOpen = v;
    listSort->CheckPlay();
  }
}

// ---- UIScrollViewFold

void UIScrollViewFold::Init(bool _ignoreRefresh) {
  if (!isInit) {
    isInit = true;
    minCellSize = cellSize - cellFoldSize;
    maxCellSize = cellSize;
    if (_ignoreRefresh) return;
  }
  RefreshSoon();
}

bool UIScrollViewFold::CellReady(const FoldCellData& cell) {
  if (cell.cellGo) return true;
  Log(LogType::Error, "UIScrollViewFold: a cell has no cellGo", this);
  return false;
}

void UIScrollViewFold::RefreshSoon() {
  if (!isInit) Init(true);
  float y = cellStartPos.y;
  for (size_t i = 0; i < datas.size(); ++i) {
    const bool chosen = static_cast<int32_t>(i) == choiceIndex;
    if (CellReady(datas[i])) {
      datas[i].cellGo->transform()->set_localPosition({cellStartPos.x, y, cellStartPos.z});
      for (const FoldData& d : datas[i].cellDatas)
        if (d.widget) ApplyLRBT(*d.widget, chosen ? d.normal_anchor : d.fold_anchor);
    }
    y -= chosen ? maxCellSize : minCellSize;
  }
  isPlay = false;
  // A running IE_Fold is not stopped here: with curIndex at -1 its steps leave the layout alone,
  // and its callback still runs at the end.
  curIndex = -1;
}

void UIScrollViewFold::HideAsSoon() {
  choiceIndex = -1;
  RefreshSoon();
}

// _value says how far the cell at curIndex is open, and the others are drawn closed. With a closed
// size of 40 and a cellFoldSize of 60, 0.25 makes the current cell take 55.
void UIScrollViewFold::RefreshByValue(float _value) {
  std::ostringstream text;
  text << "RefreshByValue:" << _value << ",Index:" << curIndex;
  Log(LogType::Warning, text.str(), this);
  if (curIndex < 0) return;
  float y = cellStartPos.y;
  for (size_t i = 0; i < datas.size(); ++i) {
    const bool current = static_cast<int32_t>(i) == curIndex;
    if (CellReady(datas[i])) {
      datas[i].cellGo->transform()->set_localPosition({cellStartPos.x, y, cellStartPos.z});
      for (const FoldData& d : datas[i].cellDatas) {
        if (!d.widget) continue;
        if (!current) {
          ApplyLRBT(*d.widget, d.fold_anchor);
          continue;
        }
        const Vector4 v = d.fold_anchor + (d.normal_anchor - d.fold_anchor) * _value;
        ApplyLRBT(*d.widget, {std::trunc(v.x), std::trunc(v.y), std::trunc(v.z), std::trunc(v.w)});
      }
    }
    y -= minCellSize;
    if (current) y -= cellFoldSize * _value;
  }
}

// The parameters are held by value because the coroutine outlives the call that started it. isPlay
// is set before the wait, so OnChoice also ignores choices during the delay.
Routine UIScrollViewFold::IE_Fold(float _delayTime, std::function<void()> _callBack) {
  isPlay = true;
  if (_delayTime > 0) co_await WaitForSeconds{_delayTime};
  if (playDuration <= 0) {
    RefreshSoon();
    curIndex = -1;
    isPlay = false;
    if (_callBack) _callBack();
    co_return;
  }
  Log(LogType::Warning, "Fold:" + std::to_string(curIndex), this);
  const float start = value, change = target_value - value;
  float fraction = 0;
  for (;;) {
    fraction = std::clamp(fraction + static_cast<float>(Time::deltaTime()) / playDuration, 0.0f, 1.0f);
    RefreshByValue(start + fraction * change);
    if (fraction >= 1) {
      // Cleared before the callback, which may be an Open that starts the next animation; clearing
      // afterwards would wipe its isPlay and curIndex.
      isPlay = false;
      curIndex = -1;
      if (_callBack) _callBack();
      co_return;
    }
    co_await EndOfFrame{};
  }
}

void UIScrollViewFold::Open(int32_t index, float delay) {
  isFold = false;
  curIndex = index;
  playDuration = openTime;
  value = 0;
  target_value = 1;
  choiceIndex = index;
  StartCoroutine(IE_Fold(delay, endCallBack));
}

void UIScrollViewFold::OnChoice(int32_t _index) {
  if (isPlay) return;
  if (_index < 0 && choiceIndex < 0) return;
  if (!isInit) Init(false);
  if (_index == choiceIndex) {
    isFold = true;
    curIndex = _index;
    playDuration = foldTime;
    value = 1;
    target_value = 0;
    choiceIndex = -1;
    StartCoroutine(IE_Fold(0, nullptr));
    return;
  }
  if (choiceIndex < 0) {
    Open(_index, 0);
    return;
  }
  curIndex = choiceIndex;
  isFold = true;
  choiceIndex = -1;
  playDuration = foldTime;
  value = 1;
  target_value = 0;
  std::function<void()> then;
  if (_index >= 0) {
    // The component may be gone by the time the closing ends, so the callback holds a Ref it can
    // test. A negative _index closes the open cell and opens none.
    Ref<UIScrollViewFold> self(this);
    then = [self, _index] {
      if (self) self->Open(_index, self->delayTime);
    };
  }
  StartCoroutine(IE_Fold(0, std::move(then)));
}

}  // namespace platform::toolkit
