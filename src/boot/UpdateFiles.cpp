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

bool MakeFolderOf(const std::string& path, std::string& why) {
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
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

bool WriteWhole(const std::string& path, std::string_view bytes, std::string& why) {
  if (!MakeFolderOf(path, why)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  // Space taken first: a file whose blocks are already allocated is renamed
  // over the old one without the file system stopping to write it out.
  if (!bytes.empty()) (void)::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size()));
  const char* data = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (!ok) why = "cannot write " + path + ": " + std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    why = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool Swap(const std::string& temp, const std::string& target, std::string& why) {
  if (!MakeFolderOf(target, why)) return false;
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    why = "cannot put " + target + " in place: " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool FlushToDisk(const std::string& folder, std::string& why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) {
    why = "cannot flush " + folder + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

bool WriteAndSwap(const std::string& temp, const std::string& target, std::string_view bytes, std::string& why) {
  return WriteWhole(temp, bytes, why) && Swap(temp, target, why);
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
