#include "platform/core/Application.h"

#include <filesystem>

namespace platform {

std::string Application::ResolveFilePath(std::string_view path) {
  if (dataPath.empty()) return std::string(path);
  std::string prefix = dataPath + "!assets";
  if (path.substr(0, prefix.size()) != prefix) return std::string(path);
  std::string_view rest = path.substr(prefix.size());
  if (!rest.empty() && rest.front() != '/') return std::string(path);  // "<dataPath>!assetsX" is another name
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  std::string out = streamingAssetsPath;
  if (!rest.empty()) {
    out += '/';
    out += rest;
  }
  return out;
}

void Application::ResetToStart() {
  platform = RuntimePlatform::Android;
  version = "1.0.0";
  isEditor = false;
  isDebugBuild = false;
  runInBackground = false;
  targetFrameRate = -1;
  quitRequested = false;
  lastOpenedURL.clear();
  dataPath.clear();
  streamingAssetsPath.clear();
  persistentDataPath.clear();
  temporaryCachePath.clear();
}

void Application::UseFolders(const std::string& root) {
  namespace fs = std::filesystem;
  dataPath = root + "/data";
  streamingAssetsPath = dataPath + "/StreamingAssets";
  persistentDataPath = root + "/persistent";
  temporaryCachePath = root + "/cache";
  fs::create_directories(streamingAssetsPath);
  fs::create_directories(persistentDataPath);
  fs::create_directories(temporaryCachePath);
}

}  // namespace platform
