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

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::strerror(err); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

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

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& why, FileAccess access) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      why = "cannot create folder: " + ec.message();
      return false;
    }
  }
  static std::atomic<unsigned> counter{0};
  std::string tmp = path + std::string(kTempInfix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const bool ownerOnly = access == FileAccess::OwnerOnly;
  // O_NOFOLLOW: a link planted at the temp name must not redirect the write.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666);
  if (fd < 0) {
    int err = errno;
    why = "cannot create " + tmp + ": " + ErrnoText(err);
    return false;
  }
  // A stale temp file of the same name keeps its old mode through O_TRUNC,
  // and a umask may strip the owner's bits: set the mode outright.
  bool ok = !ownerOnly || ::fchmod(fd, 0600) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    why = ErrnoText(err);
    std::remove(tmp.c_str());
    return false;
  }
  // The rename itself survives a power cut only once the folder is synced.
  std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::vector<std::string> RemoveStaleTempFiles(const std::string& path, std::string& why) {
  std::vector<std::string> removed;
  why.clear();
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + std::string(kTempInfix);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    // No folder yet: nothing was ever written there.
    if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      why = "cannot look for temporary files in " + folder.string() + ": " + ec.message();
    return removed;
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
      removed.push_back(it->path().string());
    } else if (removeError) {
      why = "cannot remove " + it->path().string() + ": " + removeError.message();
    }
  }
  if (ec && why.empty()) why = "cannot look for temporary files in " + folder.string() + ": " + ec.message();
  return removed;
}

ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& why) {
  FILE* f = std::fopen(path.c_str(), "rbe");
  if (f == nullptr) {
    // No file, or no folder yet: a first run, nothing to keep.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    why = ErrnoText(errno);
    return ReadResult::Failed;
  }
  out.clear();
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool failed = std::ferror(f) != 0;
  int err = errno;
  std::fclose(f);
  if (failed) {
    why = ErrnoText(err);
    return ReadResult::Failed;
  }
  return ReadResult::Read;
}

bool MoveAside(const std::string& path, std::string& aside, std::string& why) {
  std::string base = path + ".corrupt-" + UtcStamp();
  for (int n = 1; n < 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return true;
    why = ErrnoText(errno);
    return false;
  }
  why = "too many files set aside already";
  return false;
}

DocumentResult ReadJsonDocument(const std::string& path, nlohmann::json& doc, std::string& problem) {
  std::string text, why;
  switch (ReadWholeFile(path, text, why)) {
    case ReadResult::Missing: return DocumentResult::Missing;
    case ReadResult::Failed:
      problem = "cannot be read: " + why;
      return DocumentResult::Unusable;
    case ReadResult::Read: break;
  }
  doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    problem = "is not valid JSON";
    return DocumentResult::Unusable;
  }
  return DocumentResult::Read;
}

}  // namespace platform
