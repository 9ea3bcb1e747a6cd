#include "boot/UpdateFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "settings/GameConsts.h"

namespace fs = std::filesystem;

namespace update_files {

namespace {

platform::Status MakeFolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return {};
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return platform::Error("cannot create " + folder.string() + ": " + ec.message(), ec);
  return {};
}

platform::Error FromErrno(std::string what, int error) {
  return platform::Error(what + ": " + std::strerror(error), std::error_code(error, std::generic_category()));
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string DownloadTemp() { return GameConsts::PersistentDataPath() + std::string(kDownloadTemp); }

platform::Status WriteWhole(const std::string& path, std::string_view bytes) {
  if (platform::Status folder = MakeFolderOf(path); !folder) return folder;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno("cannot create " + path, errno);
  // Space taken first: a file whose blocks are already allocated is renamed
  // over the old one without the file system stopping to write it out.
  if (!bytes.empty()) (void)::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size()));
  const char* data = bytes.data();
  size_t left = bytes.size();
  int error = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return {};
  ::unlink(path.c_str());
  return FromErrno("cannot write " + path, error);
}

platform::Status Swap(const std::string& temp, const std::string& target) {
  if (platform::Status folder = MakeFolderOf(target); !folder) return folder;
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return FromErrno("cannot put " + target + " in place", error);
  }
  return {};
}

platform::Status FlushToDisk(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return FromErrno("cannot flush " + folder, error);
  }
  ::close(fd);
  return {};
}

platform::Status WriteAndSwap(const std::string& temp, const std::string& target, std::string_view bytes) {
  if (platform::Status written = WriteWhole(temp, bytes); !written) return written;
  return Swap(temp, target);
}

bool IsWebAddress(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (rest >= url.size() || url[rest] == '/') return false;  // no host
  for (char ch : url) {
    const auto b = static_cast<unsigned char>(ch);
    if (b <= 0x20 || b == 0x7F) return false;
  }
  return true;
}

}  // namespace update_files
