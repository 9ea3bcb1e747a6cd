#include "boot/AppUpgradeWipe.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "framework/Tools.h"
#include "settings/Debug.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "【清除本地文件】";

void LogError(const std::string& text) { Debug::LogError(std::string(kTag) + text); }

bool IsBelowOrAt(const fs::path& root, const fs::path& real) {
  auto [r, p] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return r == root.end();
}

// Where entries really are: the real path of the folder they are in, with
// their own name, which is not followed (removing a link removes the link).
// The folder's real path is kept, since the files come folder by folder.
class RealPaths {
 public:
  explicit RealPaths(fs::path root) : root_(std::move(root)) {}

  bool Inside(const fs::path& entry) {
    if (entry.parent_path() != lastParent_) {
      lastParent_ = entry.parent_path();
      std::error_code ec;
      lastReal_ = fs::canonical(lastParent_, ec);
      if (ec) lastReal_.clear();
    }
    return !lastReal_.empty() && IsBelowOrAt(root_, lastReal_);
  }

 private:
  fs::path root_;
  fs::path lastParent_;
  fs::path lastReal_;
};

// A file that stays is reported; the caller counts it as done all the same.
void RemoveFile(const fs::path& file) {
  std::error_code rm;
  fs::remove(file, rm);
  std::error_code probe;
  if (rm && fs::exists(fs::symlink_status(file, probe))) {
    LogError("cannot delete " + file.string() + ": " + rm.message());
  }
}

// The real directories (not links) directly in `folder`.
std::vector<fs::path> Subfolders(const std::string& folder) {
  std::vector<fs::path> dirs;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) dirs.push_back(it->path());
  }
  if (ec) LogError("cannot list " + folder + ": " + ec.message());
  return dirs;
}

}  // namespace

platform::Routine WipeAppUpgrade(std::string folder, std::string root, std::function<void(float)> progress) {
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) {
    LogError("cannot resolve " + root + ": " + ec.message() + "; nothing is deleted");
    co_return;
  }
  const fs::path realFolder = fs::canonical(folder, ec);
  if (ec) {
    LogError("cannot resolve " + folder + ": " + ec.message() + "; nothing is deleted");
    co_return;
  }
  if (!IsBelowOrAt(realRoot, realFolder)) {
    LogError(folder + " leads outside " + realRoot.string() + "; nothing there is deleted");
    co_return;
  }
  RealPaths real(realRoot);

  std::vector<fs::path> listed;
  std::vector<fs::path> dirs;
  try {
    Vexor::Tools::GetDir(folder, listed, dirs);
  } catch (const fs::filesystem_error& e) {
    LogError(std::string("cannot list the folder: ") + e.what());
  }
  std::vector<fs::path> files;
  size_t outside = 0;
  for (fs::path& file : listed) {
    if (real.Inside(file))
      files.push_back(std::move(file));
    else
      ++outside;
  }
  if (outside > 0) {
    LogError(std::to_string(outside) + " files below " + folder + " lie outside " + realRoot.string() + " and stay");
  }

  const size_t total = files.size();
  for (size_t done = 0; done < total;) {
    const size_t batchEnd = std::min(total, done + kWipeFilesPerFrame);
    for (; done < batchEnd; ++done) RemoveFile(files[done]);
    if (progress) progress(Vexor::Tools::GetTwoFloatValue(static_cast<float>(done) * 100.0f / total));
    if (done < total) co_await platform::NextFrame{};
  }

  for (const fs::path& dir : Subfolders(folder)) {
    if (!real.Inside(dir)) {
      LogError(dir.string() + " lies outside " + realRoot.string() + " and stays");
      continue;
    }
    std::error_code rm;
    fs::remove_all(dir, rm);
    if (rm) LogError("cannot delete " + dir.string() + ": " + rm.message());
  }
}
