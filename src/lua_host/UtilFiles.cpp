// Corvane::Util: the data folder and the file operations Lua calls.
//
// Lua's paths are outside input (scripts arrive with the hot update), so
// every write and delete is confined: the target's real path (".." and
// links resolved) must lie inside the data folder, and a copy's source
// inside the data folder or the streaming assets. A path that leads
// elsewhere is logged and refused with an error to the caller; nothing is
// touched. Reads that write nothing (IsFileExit, md5file, GetLocalVersion)
// are not confined.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "lua_host/Util.h"
#include "platform/core/Application.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"

namespace fs = std::filesystem;

namespace Corvane {

namespace {

std::string Slashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The path below a folder as the runtime writes it: one "/" between them.
std::string Join(const std::string& dir, const std::string& name) {
  return dir.ends_with("/") ? dir + name : dir + "/" + name;
}

fs::path Real(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  return ec ? fs::path() : p;
}

bool Inside(const fs::path& real, const std::string& root) {
  if (root.empty() || real.empty()) return false;
  const fs::path r = Real(root);
  if (r.empty()) return false;
  auto rel = real.lexically_relative(r);
  return !rel.empty() && *rel.begin() != "..";
}

// The data folder and, for reading, the streaming assets.
void Confine(const std::string& path, bool readOnly, const char* what) {
  const fs::path real = Real(path);
  if (Inside(real, Util::DataPath())) return;
  if (readOnly && Inside(real, platform::Application::streamingAssetsPath)) return;
  const std::string why = std::string("Util.") + what + ": " + path + " lies outside the client's data folder; refused";
  Debug::LogError(why);
  throw std::invalid_argument(why);
}

// A name of a file in the data folder, not a path.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string ChatLogFile(const std::string& fileName) { return Util::DataPath() + "/" + fileName + ".txt"; }

// Entries directly in a folder, files and folders, in name order; a missing
// folder throws.
std::vector<fs::directory_entry> Entries(const std::string& dir) {
  std::vector<fs::directory_entry> out;
  for (const auto& e : fs::directory_iterator(fs::path(dir))) out.push_back(e);
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return out;
}

bool IsRealFolder(const fs::directory_entry& e) {
  std::error_code ec;
  return e.symlink_status(ec).type() == fs::file_type::directory;
}

}  // namespace

std::string Util::DataPath() {
  using platform::Application;
  using platform::RuntimePlatform;
  std::string folder;
  if (Application::isEditor) {
    folder = Application::streamingAssetsPath;
  } else if (Application::platform == RuntimePlatform::Android ||
             Application::platform == RuntimePlatform::IPhonePlayer) {
    folder = Application::persistentDataPath;
  } else {
    Debug::LogError("DataPath 不存在");
    return "";
  }
  return folder + "/" + GameConsts::GetOS() + "/";
}

std::string Util::AppContentPath() {
  using platform::Application;
  using platform::RuntimePlatform;
  if (Application::platform == RuntimePlatform::IPhonePlayer) return Application::dataPath + "/Raw/";
  if (Application::platform == RuntimePlatform::Android) return "jar:file://" + Application::dataPath + "!/assets/";
  return Application::dataPath + "/StreamingAssets/";
}

bool Util::IsFileExit(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

void Util::CopyFiles(const std::string& srcDirIn, const std::string& desDirIn, const std::string& filter) {
  const std::string srcDir = Slashes(srcDirIn);
  const std::string desDir = Slashes(desDirIn);
  Confine(srcDir, true, "CopyFiles");
  Confine(desDir, false, "CopyFiles");
  fs::create_directories(fs::path(desDir));
  for (const auto& e : Entries(srcDir)) {
    const std::string name = e.path().filename().string();
    const std::string path = Join(srcDir, name);
    if (!filter.empty() && path.ends_with(filter)) continue;
    const std::string target = Join(desDir, name);
    if (IsRealFolder(e)) {
      CopyFiles(path, target, filter);
    } else {
      Confine(target, false, "CopyFiles");
      fs::copy_file(e.path(), fs::path(target), fs::copy_options::overwrite_existing);
    }
  }
}

void Util::CopyFolder(const std::string& srcDirIn, const std::string& desDirIn, bool overwrite) {
  const std::string srcDir = Slashes(srcDirIn);
  const std::string desDir = Slashes(desDirIn);
  Confine(srcDir, true, "CopyFolder");
  Confine(desDir, false, "CopyFolder");
  std::vector<std::string> folders;
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(srcDir))) {
    const std::string path = Slashes(e.path().string());
    (IsRealFolder(e) ? folders : files).push_back(path);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  auto targetOf = [&](std::string path) {
    path = platform::ReplaceAll(std::move(path), srcDir, desDir);
    Confine(path, false, "CopyFolder");
    return path;
  };
  for (const std::string& f : folders) fs::create_directories(fs::path(targetOf(f)));
  for (const std::string& f : files) {
    const std::string target = targetOf(f);
    fs::create_directories(fs::path(target).parent_path());
    fs::copy_file(fs::path(f), fs::path(target),
                  overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
  }
}

void Util::DeleteFiles(const std::string& dirIn, const std::optional<std::vector<std::string>>& filterFiles) {
  const std::string dir = Slashes(dirIn);
  Confine(dir, false, "DeleteFiles");
  auto kept = [&](const std::string& path) {
    return filterFiles && std::find(filterFiles->begin(), filterFiles->end(), path) != filterFiles->end();
  };
  for (const auto& e : Entries(dir)) {
    const std::string path = Join(dir, e.path().filename().string());
    if (IsRealFolder(e)) {
      if (kept(path))
        DeleteFiles(path, filterFiles);
      else
        fs::remove_all(e.path());
    } else if (!kept(path)) {
      // A link goes as a link; what it leads to stays.
      fs::remove(e.path());
    }
  }
}

void Util::WritePrivateChatLog(const std::string& fileName, const std::optional<std::string>& text) {
  if (!PlainName(fileName)) {
    Debug::LogError("WritePrivateChatLog: \"" + fileName + "\" is no plain file name; nothing is written");
    return;
  }
  const std::string folder = DataPath();
  if (folder.empty()) return;
  fs::create_directories(fs::path(folder));
  const std::string file = ChatLogFile(fileName);
  std::error_code ec;
  // Replaced, not written through: a link of that name goes, its target stays.
  if (fs::exists(fs::symlink_status(fs::path(file), ec))) fs::remove(fs::path(file));
  if (!text || text->empty()) return;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("WritePrivateChatLog: cannot create " + file);
  out << *text;  // an error while writing is dropped, as the log is only a convenience
}

std::string Util::ReadPrivateChatLog(const std::string& fileName) {
  if (!PlainName(fileName)) {
    Debug::LogError("ReadPrivateChatLog: \"" + fileName + "\" is no plain file name");
    return "";
  }
  const std::string folder = DataPath();
  if (folder.empty()) return "";
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
  const std::string file = ChatLogFile(fileName);
  if (!fs::is_regular_file(fs::path(file), ec)) return "";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  if (in.bad()) return "";
  if (s.starts_with("\xEF\xBB\xBF")) s.erase(0, 3);
  return s;
}

int32_t Util::GetLocalVersion() {
  const std::string file = platform::Application::ResolveFilePath(localVersionFile());
  std::ifstream in(file);
  if (!in) throw std::runtime_error("GetLocalVersion: cannot open " + localVersionFile());
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return 0;
  const std::optional<int32_t> v = platform::ParseInt32(line);
  if (!v) throw std::invalid_argument("GetLocalVersion: the first line is no number");
  return *v;
}

bool Util::SetLocalVersion(int32_t version) {
  const std::string file = platform::Application::ResolveFilePath(localVersionFile());
  // Its home is the streaming assets; it is written nowhere else but the data folder.
  const fs::path real = Real(file);
  if (!Inside(real, platform::Application::streamingAssetsPath)) Confine(file, false, "SetLocalVersion");
  std::ofstream out(file, std::ios::app);
  if (!out) throw std::runtime_error("SetLocalVersion: cannot open " + localVersionFile());
  out << version << "\n";
  out.flush();
  return true;
}

}  // namespace Corvane
