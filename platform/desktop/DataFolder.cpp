/*
 * Gives a desktop tool file access below one root folder. Each operation first joins its relative
 * path to the root, then works through std::filesystem or the shared file helpers. Writes check
 * that the parent folder exists before handing over to the helpers that replace or create files.
 * Failures come back as Error values with a code, and the existence queries answer false instead.
 */
#include "platform/desktop/DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/storage/FileHelpers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

Error PathError(const std::string& what, const std::string& path, const std::error_code& ec) {
  return Error(what + " " + path + ": " + ec.message(), ec);
}

// The folder that holds `path` must be there: the tools' files live in
// folders of the project, which a write never makes up.
Status NeedFolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent part and refers to the working directory, so there is nothing
  // to check.
  if (parent.empty()) return {};
  std::error_code ec;
  if (fs::is_directory(parent, ec)) return {};
  return Error("no folder " + parent.string(), std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace

DataFolder DataFolder::ApplicationData() { return DataFolder(Application::dataPath); }

DataFolder DataFolder::WorkingDirectory() { return DataFolder(""); }

std::string DataFolder::PathOf(std::string_view relative) const {
  // An empty root must not gain a slash, or "a.txt" would turn into the absolute path "/a.txt".
  if (root_.empty()) return std::string(relative);
  std::string path = root_;
  // Adds a slash only when neither side brings one: "data" with "x" and "data" with "/x" both give
  // "data/x".
  if (!path.ends_with('/') && !relative.starts_with('/')) path += '/';
  path += relative;
  return path;
}

bool DataFolder::FolderExists(std::string_view relative) const {
  std::error_code ec;
  // The error_code overload keeps this from throwing; a path that cannot be examined counts as no
  // folder.
  return fs::is_directory(PathOf(relative), ec);
}

bool DataFolder::FileExists(std::string_view relative) const {
  std::error_code ec;
  return fs::is_regular_file(PathOf(relative), ec);
}

Result<std::vector<DataFolder::Entry>> DataFolder::List(std::string_view relative) const {
  const std::string folder = PathOf(relative);
  std::vector<Entry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return PathError("cannot list", folder, ec);
  // A failed increment turns the iterator into the end iterator, so the loop just stops; the check
  // after it tells an error from a complete listing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    Entry e;
    e.name = it->path().filename().string();
    e.path = (fs::path(folder) / e.name).string();
    std::error_code typeError;
    // status() follows links, so a link takes the kind of its target and a dangling one becomes
    // Other. The separate error code keeps one unreadable entry from failing the whole listing.
    const fs::file_type type = it->status(typeError).type();
    e.kind = type == fs::file_type::regular     ? Kind::File
             : type == fs::file_type::directory ? Kind::Folder
                                                : Kind::Other;
    entries.push_back(std::move(e));
  }
  if (ec) return PathError("cannot list", folder, ec);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

Result<std::string> DataFolder::Read(std::string_view relative, size_t maxBytes) const {
  return ReadWholeFile(PathOf(relative), maxBytes);
}

Status DataFolder::Write(std::string_view relative, std::string_view bytes) const {
  std::vector<FileWrite> one{{PathOf(relative), bytes}};
  if (Status folder = NeedFolderOf(one[0].path); !folder) return folder;
  return ReplaceFilesTogether(one);
}

Status DataFolder::Create(std::string_view relative, std::string_view bytes) const {
  const std::string path = PathOf(relative);
  if (Status folder = NeedFolderOf(path); !folder) return folder;
  return CreateFileAtomically(path, bytes);
}

Status DataFolder::WriteTogether(const std::vector<Change>& changes) const {
  std::vector<FileWrite> files;
  for (const Change& c : changes) {
    files.push_back({PathOf(c.relative), c.bytes});
    // Every folder is checked before the first file is touched, so a missing one leaves all files
    // unchanged.
    if (Status folder = NeedFolderOf(files.back().path); !folder) return folder;
  }
  return ReplaceFilesTogether(files);
}

Status DataFolder::Delete(std::string_view relative) const {
  const std::string path = PathOf(relative);
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is removed as a link. Real folders
  // are refused here because fs::remove would delete an empty one.
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    return Error("cannot delete " + path + ": it is a folder", std::make_error_code(std::errc::is_a_directory));
  }
  // For a path that does not exist, remove returns false without setting ec, so deleting twice
  // succeeds.
  fs::remove(path, ec);
  if (ec) return PathError("cannot delete", path, ec);
  return {};
}

}  // namespace platform
