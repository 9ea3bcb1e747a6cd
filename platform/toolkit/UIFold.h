#pragma once
// Folds: rectangles blended between two anchor layouts. UIFold blends a set
// of widgets; UIFoldListSort blends one list entry and pushes the entries
// below it as its bottom edge moves, waiting while a sibling folds closed;
// UIInfoFlod lets a toggle drive both; UIScrollViewFold is an accordion of
// cells, one open at a time. Anchor vectors of UIFold and UIFoldListSort are
// (left, right, top, bottom); those of UIScrollViewFold are (left, right,
// bottom, top).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

class Toggle;

class UIFold : public MonoBehaviour {
 public:
  struct FoldData {
    Ref<Widget> widget;
    Vector2 offset;
    Vector4 normal_anchor;  // left, right, top, bottom at proportion 0
    Vector4 fold_anchor;    // the same at proportion 1
  };

  float delayTime = 0;
  bool ignoreTimeScale = false;
  // The offset moves the whole rectangle, or only its right and bottom edges.
  bool isSameSize = true;
  std::vector<FoldData> datas;
  // Called once when a play reaches its end, then cleared.
  std::function<void()> callback;
  float openSpeed = 3;
  float foldSpeed = 3;
  AnimationCurve aniCurve{{Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)}};

  bool isPlay = false;
  float proportion = 0;
  float target_proportion = 0;
  double frameTime = 0;
  float stayTime = 0;

  // Both layouts from the rectangles' current offsets.
  void InitData();
  void FoldOpen();
  void FoldResume();
  void FoldOpenSoon();
  void FoldResumeSoon();
  // The open layout at once, then after the delay back to the normal one.
  void FoldOpenReversed();
  void FordFinish();
  void Refresh(bool _ignore_callBack);

  void Awake() override { InitData(); }
  void Update() override;

 private:
  void Play(float target);
};

class UIFoldListSort : public MonoBehaviour {
 public:
  struct FoldData {
    Ref<Widget> rect;
    Vector2 offset;
    Vector4 normal_anchor;  // left, right, top, bottom
    Vector4 fold_anchor;
  };

  float delayTime = 0;
  bool ignoreTimeScale = false;
  bool isSameSize = true;
  std::vector<FoldData> extra_datas;
  FoldData data;
  std::function<void()> callback;
  float speedOpen = 1;
  float speedFold = 1;
  float switchDelayTime = 0;
  bool isOpen = false;
  bool isStart = false;

  bool isPlay = false;
  float proportion = 0;
  float target_proportion = 0;
  double frameTime = 0;
  float stayTime = 0;
  float endTime = 0;
  std::vector<Ref<UIFoldListSort>> childList;
  float lateValue = 0;
  float originalWidget = 0;
  std::vector<float> originalExtraWidget;

  void InitData();
  void InitSortData();
  bool CheckPlay();
  void FoldOpen();
  void FoldResume();
  void FoldOpenSoon();
  void FoldResumeSoon();
  void FoldOpenReversed();
  void ResetPlayData(bool _isStart);
  void FordFinish() {}
  void Refresh();
  void RefreshExtra();
  void GetChildInfos();
  // Moves the later siblings by how far this entry's bottom edge moved.
  virtual void RefreshPosition();

  void Awake() override;
  void Start() override { InitData(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Play(float target);
  bool HasRect();
};

class UIInfoFlod : public MonoBehaviour {
 public:
  Ref<UIFold> uifold;
  Ref<UIFoldListSort> listSort;
  Ref<Toggle> uitoggle;
  bool toggleStatus = false;
  bool isFoldOpen = false;

  void Start() override;
  void Update() override;
};

class UIScrollViewFold : public MonoBehaviour {
 public:
  struct FoldData {
    Ref<Widget> widget;
    Vector4 normal_anchor;  // left, right, bottom, top of the open cell
    Vector4 fold_anchor;    // the same, closed
  };
  struct FoldCellData {
    Ref<GameObject> cellGo;
    std::vector<FoldData> cellDatas;
  };

  float delayTime = 0.15f;
  float openTime = 0.6f;
  float foldTime = 0.6f;
  Vector3 cellStartPos;
  float cellSize = 100;
  float cellFoldSize = 100;
  std::vector<FoldCellData> datas;
  int32_t choiceIndex = -1;
  int32_t clickIndex = -1;
  int32_t curIndex = -1;
  std::function<void()> endCallBack;
  bool isFold = false;

  float minCellSize = 0;
  float maxCellSize = 0;
  bool isInit = false;
  bool isPlay = false;
  float playDuration = 0;
  float value = 0;
  float target_value = 0;

  void Init(bool _ignoreRefresh);
  void OnChoice(int32_t _index);
  // Every cell closed at once.
  void HideAsSoon();
  void RefreshSoon();
  void RefreshByValue(float _value);
  Routine IE_Fold(float _delayTime, std::function<void()> _callBack);

 private:
  void Open(int32_t index, float delay);
  bool CellReady(const FoldCellData& cell);
};

}  // namespace platform::toolkit
