#include "platform/storage/FileHelpers.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::strerror(err); }

constexpr std::string_view kTempInfix = ".tmp-";

// The pid of "<pid>-<n>", or 0 when the text is not of that form.
pid_t WriterOf(std::string_view suffix) {
  const size_t dash = suffix.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == suffix.size()) return 0;
  auto digits = [](std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; };
  if (!digits(suffix.substr(0, dash)) || !digits(suffix.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(suffix.substr(0, dash))));
}

bool Runs(pid_t pid) {
  // EPERM: it runs, under another user.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

}  // namespace

namespace {

Error ErrnoError(const std::string& what, int err) {
  return Error(what.empty() ? ErrnoText(err) : what + ": " + ErrnoText(err),
               std::error_code(err, std::generic_category()));
}

std::string NextTempName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTempInfix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A complete, flushed temp file beside `path` holding `bytes`; on failure
// nothing is left behind. The error is the bare reason, as callers word
// their own context.
Result<std::string> WriteTemp(const std::string& path, std::string_view bytes, bool ownerOnly) {
  std::string tmp = NextTempName(path);
  // O_NOFOLLOW: a link planted at the temp name must not redirect the write.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666);
  if (fd < 0) return ErrnoError("cannot create " + tmp, errno);
  // A stale temp file of the same name keeps its old mode through O_TRUNC,
  // and a umask may strip the owner's bits: set the mode outright.
  bool ok = !ownerOnly || ::fchmod(fd, 0600) == 0;
  ok = ok && platform::WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::remove(tmp.c_str());
    return ErrnoError("", err);
  }
  return tmp;
}

// A rename or link survives a power cut only once the folder is synced.
void SyncFolderOf(const std::string& path) {
  const fs::path target(path);
  std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

Status WriteFileAtomically(const std::string& path, std::string_view bytes, FileAccess access) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Error("cannot create folder: " + ec.message(), ec);
  }
  Result<std::string> tmp = WriteTemp(path, bytes, access == FileAccess::OwnerOnly);
  if (!tmp) return tmp.error();
  if (std::rename(tmp->c_str(), path.c_str()) != 0) {
    const int err = errno;
    std::remove(tmp->c_str());
    return ErrnoError("", err);
  }
  SyncFolderOf(path);
  return {};
}

Status CreateFileAtomically(const std::string& path, std::string_view bytes) {
  Result<std::string> tmp = WriteTemp(path, bytes, false);
  if (!tmp) return tmp.error();
  // link() never replaces: the name is taken whole or not at all.
  const int rc = ::link(tmp->c_str(), path.c_str());
  const int err = errno;
  std::remove(tmp->c_str());
  if (rc != 0) return ErrnoError(err == EEXIST ? path + " exists already" : "cannot create " + path, err);
  SyncFolderOf(path);
  return {};
}

Status ReplaceFilesTogether(const std::vector<FileWrite>& files) {
  struct Step {
    std::string tmp;   // the new content
    std::string prev;  // a second name of the old file, "" when there was none
  };
  std::vector<Step> steps;
  auto dropAll = [&] {
    for (const Step& s : steps) {
      if (!s.tmp.empty()) std::remove(s.tmp.c_str());
      if (!s.prev.empty()) std::remove(s.prev.c_str());
    }
  };
  for (const FileWrite& f : files) {
    Result<std::string> tmp = WriteTemp(f.path, f.bytes, false);
    if (!tmp) {
      dropAll();
      return Error(f.path + ": " + tmp.error().message(), tmp.error().code());
    }
    steps.push_back({std::move(tmp).value(), {}});
    // The old content keeps a name of its own (a temp name, which the sweep
    // of stale temp files knows), so that a failed rename can put it back.
    std::string prev = NextTempName(f.path);
    if (::link(f.path.c_str(), prev.c_str()) == 0) {
      steps.back().prev = std::move(prev);
    } else if (errno != ENOENT) {
      const int err = errno;
      dropAll();
      return ErrnoError("cannot keep the old " + f.path, err);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::rename(steps[i].tmp.c_str(), files[i].path.c_str()) == 0) {
      steps[i].tmp.clear();
      continue;
    }
    const int err = errno;
    for (size_t j = 0; j < i; ++j) {
      if (!steps[j].prev.empty() && std::rename(steps[j].prev.c_str(), files[j].path.c_str()) == 0) {
        steps[j].prev.clear();
      } else if (steps[j].prev.empty()) {
        std::remove(files[j].path.c_str());
      }
    }
    dropAll();
    return ErrnoError("cannot replace " + files[i].path, err);
  }
  dropAll();  // the old contents' second names
  for (const FileWrite& f : files) SyncFolderOf(f.path);
  return {};
}

TempFileSweep RemoveStaleTempFiles(const std::string& path) {
  TempFileSweep sweep;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + std::string(kTempInfix);
  auto cannotLook = [&](const std::error_code& ec) {
    return Error("cannot look for temporary files in " + folder.string() + ": " + ec.message(), ec);
  };
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    // No folder yet: nothing was ever written there.
    if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) sweep.status = cannotLook(ec);
    return sweep;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const pid_t pid = WriterOf(std::string_view(name).substr(prefix.size()));
    if (pid <= 0 || (pid != ::getpid() && Runs(pid))) continue;
    std::error_code typeError;
    const fs::file_type type = it->symlink_status(typeError).type();
    if (type != fs::file_type::regular && type != fs::file_type::symlink) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) {
      sweep.removed.push_back(it->path().string());
    } else if (removeError) {
      sweep.status = Error("cannot remove " + it->path().string() + ": " + removeError.message(), removeError);
    }
  }
  if (ec && sweep.status) sweep.status = cannotLook(ec);
  return sweep;
}

Result<std::string> MoveAside(const std::string& path) {
  std::string base = path + ".corrupt-" + UtcStamp();
  for (int n = 1; n < 1000; ++n) {
    std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    int err = errno;
    return Error(ErrnoText(err), std::error_code(err, std::generic_category()));
  }
  return Error("too many files set aside already");
}

Result<nlohmann::json> ReadJsonDocument(const std::string& path) {
  Result<std::string> text = ReadWholeFile(path);
  if (!text) {
    if (IsMissingFile(text.error())) return text.error();
    return Error("cannot be read: " + text.error().code().message(), text.error().code());
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Error("is not valid JSON");
  return doc;
}

}  // namespace platform
