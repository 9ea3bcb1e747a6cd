/*
 * Owns the Lua state from creation to teardown and is the C++ side's way into it. Awake builds the
 * state, its loader and its bindings; InitStart then runs a coroutine that fetches the script
 * bundles one after another, hands them to the loader, attaches the per-frame pump and calls the
 * caller's action. Calls by name go through Find, which yields an invalid function when there is
 * no live state. Close undoes all of it. Hooks and the progress display are static, shared by
 * every manager until a global reset.
 */
#include "lua_host/LuaManager.h"

#include <vector>

#include "assets/LoaderHelp.h"
#include "lua_host/AppConst.h"
#include "lua_host/LuaBindings.h"
#include "lua_host/LuaMono.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Time.h"
#include "platform/lua/Bind.h"
#include "platform/lua/Modules.h"
#include "settings/Debug.h"

namespace Corvane {

namespace {

// A function-local static is built on first use, so a hook may be added during static
// initialisation of another source file, whatever the order.
std::vector<LuaManager::StateHook>& Hooks() {
  static std::vector<LuaManager::StateHook> hooks;
  return hooks;
}

std::function<void(float)>& Display() {
  static std::function<void(float)> display;
  return display;
}

void ShowLoad(float value) {
  if (Display()) Display()(value);
}

// A Lua bundle that failed is asked for again after this pause, each failure
// logged: the start cannot go on without the scripts.
constexpr double kLuaBundleRetrySeconds = 1.0;

}  // namespace

void LuaManager::AddStateHook(StateHook hook) { Hooks().push_back(std::move(hook)); }
void LuaManager::ClearStateHooks() { Hooks().clear(); }
void LuaManager::SetLoadDisplay(std::function<void(float)> display) { Display() = std::move(display); }

namespace {
// Registered during static initialisation. The callback goes through the accessors, so it works
// even if neither static was touched before.
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("LuaManager", [] {
  Hooks().clear();
  Display() = nullptr;
});
}  // namespace

void LuaManager::Awake() {
  AppConst::Init();
  RegisterSystemLua();
  loader = std::make_unique<LuaLoader>();
  funcs.clear();
  systemTypes.clear();
  // The native modules come before the class bindings: the state is made
  // without them and this manager applies them itself.
  lua = std::make_unique<platform::lua::LuaState>(platform::lua::LuaState::Bindings::ByOwner);
  // The state keeps this raw pointer, so the loader must outlive it; Close disposes of the state
  // first and frees the loader last.
  LuaLoader* l = loader.get();
  lua->SetFileLoader([l](std::string_view name) { return l->ReadFile(name); });
  platform::lua::OpenNativeModules(*lua);
  // Every class of the system; the delegate factory is part of these
  // bindings and needs nothing more.
  platform::lua::Registry::Apply(*lua);
  for (const auto& hook : Hooks()) {
    platform::lua::LuaState::StackGuard guard(lua->L(), 0);  // a hook leaves the stack as it found it
    hook(*lua);
  }
  // Without a game object the routine host is left out and routines stays null, which Close allows
  // for.
  if (platform::GameObject* host = gameObject()) {
    routines = host->AddComponent<platform::lua::LuaRoutineHost>();
    routines->ServeGlobals(*lua);
  }
}

void LuaManager::OnDestroy() { Close(); }

void LuaManager::InitStart(std::function<void()> action) {
  Debug::LogWarning("LuaManager InitStart");
  const double t0 = platform::Time::realtimeSinceStartup();
  StartCoroutine(IE_ReadLuaAbs([this, t0, action = std::move(action)] {
    LoadLuaOver(platform::Time::realtimeSinceStartup() - t0);
    if (action) action();
  }));
}

platform::Routine LuaManager::IE_ReadLuaAbs(std::function<void()> action) {
  using namespace com::engine::massload;
  const double t1 = platform::Time::realtimeSinceStartup();
  Debug::Log("初始化Lua代码加载路径 DebugConsts.LuaBundle=True  开始加载lua文件");
  // Loaded in this order, one at a time: loaded is both the count of finished bundles and the
  // index of the next one.
  const std::vector<std::string> files = {"lua.orbis3d", LuaLoader::ConfigBundleFile()};
  ShowLoad(0.2f);
  // Shared with the request callbacks, which may outlive this routine.
  struct Progress {
    size_t loaded = 0;
    bool pending = false;
    double retryAt = -1;
  };
  auto p = std::make_shared<Progress>();
  // Lets the callback notice that the manager has gone. It also checks loader, which Close resets
  // while the manager itself may live on.
  platform::Ref<LuaManager> self(this);
  while (p->loaded < files.size()) {
    // At most one request is under way. retryAt starts at -1, so the first request does not wait.
    if (!p->pending && platform::Time::realtimeSinceStartup() >= p->retryAt) {
      // Set before the request: a callback that ran inside LoadAB would clear it, and setting it
      // afterwards would leave the loop waiting for good.
      p->pending = true;
      const std::string file = files[p->loaded];
      LoaderHelp::LoadAB(
          "lua/" + file,
          [self, file, p, n = files.size()](const LoaderItemPtr& item) {
            if (self && self->loader) self->loader->AddLuaBundle(file, item->assetAb.get());
            ++p->loaded;
            p->pending = false;
            // With two bundles, the first gives 1 * 0.8 / 2 + 0.2 = 0.6 and the second 1.0.
            ShowLoad(static_cast<float>(p->loaded) * 0.8f / static_cast<float>(n) + 0.2f);
          },
          UnLoadType::No, true,
          [file, p](const LoaderItemPtr&) {
            Debug::LogError("Lua bundle lua/" + file + " did not load; asking again");
            // loaded stays as it was, so the loop asks for the same file once the pause is over.
            p->pending = false;
            p->retryAt = platform::Time::realtimeSinceStartup() + kLuaBundleRetrySeconds;
          });
    }
    co_await platform::NextFrame{};
  }
  co_await platform::NextFrame{};
  ShowLoad(1.0f);
  Debug::Log("lua文件加载完成，用时 " + platform::ToText(platform::Time::realtimeSinceStartup() - t1) + " 秒");
  if (action) action();
}

void LuaManager::LoadLuaOver(double durtion) {
  ShowLoad(1.0f);
  Debug::Log("lua文件加载完成，用时 " + platform::ToText(durtion) + " 秒");
  // Added only now, with both bundles registered, because the pump looks up its functions a single
  // time in its Start.
  if (auto* host = gameObject()) loop = host->AddComponent<LuaMono>();
}

void LuaManager::DoFile(const std::string& filename) {
  if (lua) lua->DoFile(filename);
}

platform::lua::LuaFunction LuaManager::Find(std::string_view funcName) {
  if (!lua || lua->disposed()) return {};
  return lua->GetFunction(funcName, true);
}

void LuaManager::CallFunction(std::string_view funcName) {
  if (auto f = Find(funcName); f.valid()) f.Call();
}

platform::lua::LuaValue LuaManager::CallFunctionResult(std::string_view funcName) {
  auto f = Find(funcName);
  return f.valid() ? f.CallResult() : platform::lua::LuaValue{};
}

platform::lua::LuaFunction LuaManager::GetFunction(std::string_view funcName) {
  // A hit skips the state altogether, until LuaGC or Close empties the cache. Since a miss is not
  // stored, a function defined later is still found.
  if (auto it = funcs.find(funcName); it != funcs.end()) return it->second;
  auto f = Find(funcName);
  if (f.valid()) funcs.emplace(std::string(funcName), f);
  return f;
}

void LuaManager::LuaGC() {
  // Cached handles go first, so that they do not keep functions alive through the collection.
  funcs.clear();
  if (lua && !lua->disposed()) lua->Collect();
}

// The order matters: the pump and the caches let go of their Lua functions while the state still
// exists, then the state is disposed of, then the loader it reads through. Each step tolerates
// null, so the call from OnDestroy after an explicit Close does nothing more.
void LuaManager::Close() {
  if (auto* pump = loop.get()) pump->Release();
  loop = nullptr;
  funcs.clear();
  systemTypes.clear();
  if (auto* host = routines.get()) platform::Object::Destroy(host);
  routines = nullptr;
  if (lua) lua->Dispose();
  lua.reset();
  loader.reset();
}

}  // namespace Corvane
