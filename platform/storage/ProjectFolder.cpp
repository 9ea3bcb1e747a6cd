/*
 * Lists, reads and writes files below one root folder. Each operation first passes its path
 * through Resolve, which looks only at the path's text, and goes to the disk once that succeeds.
 * Failures are returned as values, except in FolderExists, which answers false.
 */
#include "platform/storage/ProjectFolder.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/storage/FileHelpers.h"

namespace platform {

namespace fs = std::filesystem;

Result<fs::path> ProjectFolder::Resolve(std::string_view relative) const {
  fs::path rel{std::string(relative)};
  // Has to come before the join below, because joining with an absolute path would discard root_.
  if (rel.has_root_path()) return Error("path '" + std::string(relative) + "' is not relative to the project");
  for (const fs::path& part : rel) {
    // Any ".." is refused, even in "a/../b", which would end up inside the root again.
    if (part == "..") return Error("path '" + std::string(relative) + "' leaves the project folder");
  }
  return root_ / rel;
}

bool ProjectFolder::FolderExists(std::string_view relative) const {
  Result<fs::path> path = Resolve(relative);
  std::error_code ec;
  return path && fs::is_directory(*path, ec);
}

Result<std::vector<std::string>> ProjectFolder::ListFiles(std::string_view folder, std::string_view suffix) const {
  Result<fs::path> dir = Resolve(folder);
  if (!dir) return dir.error();
  std::error_code ec;
  fs::directory_iterator it(*dir, ec);
  std::vector<std::string> names;
  // A failed open or step sets ec and ends the loop; the check after it turns that into an error,
  // so a partial list is not returned.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Kept apart from ec, so one entry whose kind cannot be read is skipped and the listing goes
    // on.
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    if (!it->path().native().ends_with(suffix)) continue;
    names.push_back(it->path().filename().string());
  }
  if (ec) return Error("cannot list '" + dir->string() + "': " + ec.message(), ec);
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

Result<std::string> ProjectFolder::ReadText(std::string_view relative) const {
  Result<fs::path> path = Resolve(relative);
  if (!path) return path.error();
  Result<std::string> bytes = ReadWholeFile(*path);
  if (!bytes) return bytes;
  std::string text = std::move(bytes).value();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

Status ProjectFolder::WriteText(std::string_view relative, std::string_view bytes) const {
  Result<fs::path> path = Resolve(relative);
  if (!path) return path.error();
  std::error_code ec;
  const fs::path parent = path->parent_path();
  // Checked first so that a missing folder gets an error code of its own.
  if (!fs::is_directory(parent, ec)) {
    return Error("cannot write '" + path->string() + "': the folder '" + parent.string() + "' does not exist",
                 std::make_error_code(std::errc::no_such_file_or_directory));
  }
  return WriteFileAtomically(path->string(), bytes);
}

}  // namespace platform
