#pragma once
// The preview's stage kit, for tests and the headless preview command: the
// templates a battle stage is built from (mechas, camera rigs, the UI root,
// the shadow, effects), the sounds, a battle scene loaded by name, the
// layers, and the editor asset source that answers their project paths and
// counts every call. The kit owns what it hands out; keep it alive while a
// player uses the stage.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"
#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor::testing {

// The project paths of the kit's standard weapon.
struct KitPaths {
  static constexpr std::string_view atkMecha = "Assets/Model/Kit/ATK_MOD/BIP.prefab";
  static constexpr std::string_view hurtMecha = "Assets/Model/Kit/HURT_MOD/BIP.prefab";
  static constexpr std::string_view showCamera = "Assets/Camera/Kit/show_camera.prefab";
  static constexpr std::string_view weaponCamera = "Assets/Camera/Kit/weapon_camera.prefab";
};

class StageKit {
 public:
  // Names the layers "OnGrid" (8) and "Lumo" (9), registers the component
  // classes and the game's shaders, the battle scene "B01", the standard
  // templates (the three view templates included) and sounds, and installs
  // the asset source.
  StageKit();
  ~StageKit();
  StageKit(const StageKit&) = delete;
  StageKit& operator=(const StageKit&) = delete;

  // ---- Templates by project path (replacing one of the same path).
  // A mecha: clip player on the top object with the given clips (1 s each,
  // "idle" ones looping), a "Bip001" body with a skinned renderer, a
  // "weapon" child, and when asked the guard nodes "def1" and "def2"
  // (inactive).
  platform::GameObject* AddMecha(std::string path, const std::vector<std::string>& clips, bool guardNodes = true);
  // A camera rig: clip player and camera on the top object.
  platform::GameObject* AddCameraRig(std::string path, const std::vector<std::string>& clips);
  // An effect under "Assets/Effect/" + name + ".prefab", with a "Rotation" child.
  platform::GameObject* AddEffect(std::string_view name);
  // A sound clip under its project path.
  void AddSound(std::string path, float seconds = 1);
  void AddAsset(std::string path, std::shared_ptr<platform::Object> asset);
  bool Has(std::string_view path) const;
  // Takes a path out of the source, so that loading it gives nothing.
  void Remove(std::string_view path);

  // A weapon of the kit's templates with `targetNum` defenders.
  std::shared_ptr<BattleAniWeaponData> Weapon(int32_t id = 7, int32_t targetNum = 1) const;

  // Loads a scene registered by the kit and runs one frame to finish it.
  void LoadScene(std::string_view name);
  // Registers a battle scene: a ground with one material, a sea with two,
  // a tree tagged "NoStaticCombine" and an inactive object.
  static void RegisterScene(std::string name);

  // The configuration map of a Lua chunk that returns { [id] = { ... } }.
  PlayBattleAni::LuaConfigMap ConfigMap(std::string_view chunk);
  // A scene config for "B01" with every zone and the light values.
  static constexpr std::string_view kSceneConfigs = R"(return {
    [3] = { path = "B01", turn = "0", lightpos = { "0,0.1,0" }, lightang = { "90,0,0" },
            sky = { "0,30,0" }, land = { "0,0,0" }, sea = { "0,-30,0" },
            enemysky = { "0,30,0" }, enemyland = { "0,0,0" }, enemysea = { "0,-30,0" } } })";

  // Every path asked of the source, in order.
  const std::vector<std::string>& requests() const { return requests_; }
  int calls() const { return static_cast<int>(requests_.size()); }
  int CallsFor(std::string_view path) const;
  void ClearRequests() { requests_.clear(); }

  platform::lua::LuaState& lua() { return lua_; }

 private:
  platform::Object* Find(std::string_view path) const;

  platform::lua::LuaState lua_;
  std::map<std::string, std::shared_ptr<platform::Object>, std::less<>> assets_;
  std::vector<std::string> requests_;
};

}  // namespace Vexor::BattleAniEditor::testing
