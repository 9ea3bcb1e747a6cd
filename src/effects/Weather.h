#pragma once
// Weather on map scenes and effect templates: rain splashes scattered on the
// ground below a point from a capped pool, and tiles of snow or sand flakes
// kept around a moving point, each tile one mesh a shader animates.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

// One splash: plays its sprite sheet once, cell by cell, then hands itself
// back (finishCallback), destroys or hides itself.
class RainSplash : public platform::MonoBehaviour {
 public:
  float speed = 10;  // cells a second
  int countX = 1;    // a count below 1 reads as 1
  int countY = 1;
  int index = 0;  // the first cell
  float delayTime = 0;
  float endHoldTime = 0;
  bool isAuToDestory = false;
  std::function<void(platform::GameObject*)> finishCallback;

  platform::render::Material* material() const { return mat.get(); }
  int currentIndex() const { return curIndex; }
  // Cells count row by row from the top row, left to right.
  static platform::Vector2 CellOffset(int cell, int countX, int countY);

  void Awake() override;
  void OnEnable() override;

 private:
  platform::Routine Play();
  void Show(int cell);
  void End();

  std::shared_ptr<platform::render::Material> mat;
  int curIndex = 0;
};

class Rain : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::GameObject> splashTemp;
  float range = 5;
  float rate = 1;  // batches a second
  int minPerCount = 1;
  int maxPerCount = 5;
  int limitTotallCount = 20;
  float minSplashTime = 0.3f;
  float maxSplashTime = 1;
  float sizeOffset = 0.2f;

  const std::vector<platform::Ref<platform::GameObject>>& splashes() const { return splashList; }
  const std::vector<platform::Ref<platform::GameObject>>& pool() const { return splashPool; }
  platform::GameObject* root() const { return parentObj.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // One batch now (the routine makes one every 1 / rate seconds).
  void Batch();

 private:
  platform::Routine RainRoutine();
  void MakeSplash(float x, float z);
  platform::GameObject* TakeSplash();
  void Recycle(platform::GameObject* splash);
  void DestroyRoot();

  std::vector<platform::Ref<platform::GameObject>> splashList;
  std::vector<platform::Ref<platform::GameObject>> splashPool;
  platform::Ref<platform::GameObject> parentObj;
  platform::Coroutine routine_;
};

// One tile of flakes: a mesh of num camera-facing flakes in a cube of
// +-range, drifting by material values alone.
class Drop : public platform::MonoBehaviour {
 public:
  int num = 300;
  float size = 0.2f;
  float range = 16;
  float offsetX = 0;
  float offsetZ = 0;
  float dropSpeed = 2;
  bool isFaceCamera = true;
  bool isSandStorm = false;

  platform::Vector3 drift() const { return move_; }
  platform::render::Mesh* mesh() const { return mesh_.get(); }
  // Four equal vertices a flake at a random point of the cube, corner UVs,
  // two triangles a flake, bounds too large to cull.
  static std::shared_ptr<platform::render::Mesh> BuildFlakes(int num, float range);

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  platform::render::Material* OwnMaterial();

  platform::Vector3 move_;
  platform::Ref<platform::render::Renderer> render;
  platform::Ref<platform::render::Camera> mainCamera;
  std::shared_ptr<platform::render::Mesh> mesh_;
};

class DropArea : public platform::MonoBehaviour {
 public:
  platform::Ref<Drop> dropTemp;
  int num = 100;
  float range = 10;
  float size = 0.2f;
  float offsetX = 0;
  float offsetZ = 0;
  float dropSpeed = 2;
  bool isFaceCamera = true;

  const std::vector<platform::Ref<platform::GameObject>>& tiles() const { return objList; }
  const std::vector<platform::Ref<platform::GameObject>>& pool() const { return objPool; }
  platform::GameObject* root() const { return parentObj.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine AreaRoutine();
  void Check();
  void MakeTile();
  void Recycle(platform::GameObject* tile);
  void DestroyRoot();

  std::vector<platform::Ref<platform::GameObject>> objList;
  std::vector<platform::Ref<platform::GameObject>> objPool;
  platform::Ref<platform::GameObject> parentObj;
  float campare_rate = 0;
  float recycle_rate = 0;
  platform::Coroutine routine_;
};
