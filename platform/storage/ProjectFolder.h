#pragma once
// Files of a development tool, by paths relative to the project folder
// ("Assets/Data/battleanidata/1001.json"). Every path stays below the root:
// an absolute path or one with a ".." part is refused, so names taken from
// data cannot reach elsewhere.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class ProjectFolder {
 public:
  explicit ProjectFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // The full path of a relative one, or an error for a path that would leave
  // the root.
  Result<std::filesystem::path> Resolve(std::string_view relative) const;

  // True for an existing folder (a link to one counts); false for anything
  // else, a path that would leave the root included.
  bool FolderExists(std::string_view relative) const;

  // The names of the regular files directly in the folder (sub-folders are
  // not searched) whose full path ends with `suffix`, compared byte for byte
  // (".json" takes neither "a.JSON" nor "a.json.txt"), in byte order of the
  // names. A folder that cannot be listed is an error.
  Result<std::vector<std::string>> ListFiles(std::string_view folder, std::string_view suffix) const;

  // The whole file as text, a UTF-8 byte-order mark at its start dropped.
  // A missing file is an error IsMissingFile tells.
  Result<std::string> ReadText(std::string_view relative) const;

  // Replaces the file with `bytes` through a temp file renamed into place
  // (WriteFileAtomically): a write that fails leaves the old file whole. The
  // folder must exist; a missing one is an error, nothing is created.
  Status WriteText(std::string_view relative, std::string_view bytes) const;

 private:
  std::filesystem::path root_;
};

}  // namespace platform
