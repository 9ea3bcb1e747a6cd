#include "lua_host/GameManager.h"

#include "lua_host/LuaManager.h"
#include "lua_host/Util.h"
#include "platform/core/Application.h"
#include "settings/Debug.h"
#include "settings/GameDefine.h"

namespace {
std::function<void(const std::string&)>& Mark() {
  static std::function<void(const std::string&)> mark;
  return mark;
}
}  // namespace

namespace Corvane {

void GameManager::SetReportMark(std::function<void(const std::string&)> mark) { Mark() = std::move(mark); }

void GameManager::ResetToStart() {
  loginData.clear();
  enterBattleData.clear();
  battleBackRollData.clear();
  Mark() = nullptr;
}

void GameManager::Start() {
  if (!initialize) StartLua();
}

void GameManager::StartLua() {
  if (Mark()) Mark()("StartLua");
  Corvane::LuaManager* lua = LuaManager();
  if (lua == nullptr) return;
  platform::Ref<GameManager> self(this);
  lua->InitStart([self] {
    GameManager* gm = self.get();
    if (gm == nullptr) return;
    if (Corvane::LuaManager* l = gm->LuaManager()) l->DoFile("Main");
    gm->StartCoroutine(gm->EnterAfterMain());
  });
}

platform::Routine GameManager::EnterAfterMain() {
  co_await platform::WaitForSeconds{0.3};
  Corvane::Util::CallMethod("Main", "Enter");
  initialize = true;
}

void GameManager::OnDestroy() {
  if (auto* lua = AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua)) lua->Close();
  Debug::Log("~GameManager was destroyed");
}

}  // namespace Corvane

std::string LuaConst::osDir() {
  std::string mark = GameDefine::ExtraMark();
  return mark.empty() ? std::string("Android") : "Android/" + mark;
}

std::string LuaConst::luaResDir() {
  return platform::Format("{0}/{1}/Lua", platform::Application::persistentDataPath, osDir());
}

std::string LuaConst::streamDir() { return platform::Application::streamingAssetsPath + "/" + osDir() + "/"; }
