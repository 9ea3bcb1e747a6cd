/*
 * Builds the asset folder name and the four paths together on first use and hands out writable
 * references to them. Each accessor goes through Get(), which fills one shared FolderState under a
 * mutex and publishes it with an atomic flag. ResetStatics clears that flag, so the next accessor
 * builds the values again.
 */
#include "settings/GameConsts.h"

#include <atomic>
#include <mutex>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "settings/GameDefine.h"

namespace {

struct Folders {
  std::string osDir;
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string streamingAssetsUrl;
  std::string persistentDataUrl;
};

struct FolderState {
  std::mutex mutex;
  std::atomic<bool> ready{false};
  Folders folders;
};

FolderState& State() {
  static FolderState s;
  return s;
}

// The storage never moves, so references handed out stay valid across a
// reset; only the values are recomputed.
Folders& Get() {
  FolderState& s = State();
  // Pairs with the release store below: a thread that reads true also sees the finished strings,
  // without taking the lock.
  if (s.ready.load(std::memory_order_acquire)) return s.folders;
  std::lock_guard lock(s.mutex);
  // Checked again because another thread may have filled the folders while this one waited. The
  // mutex already orders the memory, so a relaxed load is enough.
  if (!s.ready.load(std::memory_order_relaxed)) {
    using platform::Application;
    Folders& f = s.folders;
    f.osDir = "Android";
    std::string mark = GameDefine::ExtraMark();
    // With the mark "hdlq/dc", osDir becomes "Android/hdlq/dc", and a persistent folder
    // "/home/files" gives "/home/files/Android/hdlq/dc/".
    if (!mark.empty()) f.osDir += "/" + mark;
    f.persistentDataPath = Application::persistentDataPath + "/" + f.osDir + "/";
    f.streamingAssetsPath = Application::dataPath + "!assets" + "/" + f.osDir + "/";
    f.streamingAssetsUrl = Application::streamingAssetsPath + "/" + f.osDir + "/";
    f.persistentDataUrl = "file://" + Application::persistentDataPath + "/" + f.osDir + "/";
    s.ready.store(true, std::memory_order_release);
  }
  return s.folders;
}

}  // namespace

std::string& GameConsts::osDir() { return Get().osDir; }
std::string& GameConsts::PersistentDataPath() { return Get().persistentDataPath; }
std::string& GameConsts::StreamingAssetsPath() { return Get().streamingAssetsPath; }
std::string& GameConsts::StreamingAssetsUrl() { return Get().streamingAssetsUrl; }
std::string& GameConsts::PersistentDataUrl() { return Get().persistentDataUrl; }

void GameConsts::ResetStatics() {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  s.folders = Folders{};
  s.ready.store(false, std::memory_order_release);
}

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("GameConsts", &GameConsts::ResetStatics);
}  // namespace
