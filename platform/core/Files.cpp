#include "platform/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <unistd.h>

namespace platform {

Result<std::string> ReadWholeFile(const std::filesystem::path& path) { return ReadWholeFile(path, 0); }

Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  auto fail = [&](const char* what, int err) {
    const std::error_code code(err, std::generic_category());
    return Error(std::string(what) + " '" + path.string() + "': " + code.message(), code);
  };
  FILE* f = std::fopen(path.c_str(), "rbe");
  if (f == nullptr) return fail("cannot open", errno);
  std::string out;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (maxBytes > 0 && n > maxBytes - out.size()) {
      std::fclose(f);
      const std::error_code code = std::make_error_code(std::errc::file_too_large);
      return Error("cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes", code);
    }
    out.append(buf, n);
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) return fail("cannot read", err);
  return out;
}

bool IsMissingFile(const Error& error) {
  return error.code() == std::errc::no_such_file_or_directory || error.code() == std::errc::not_a_directory;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace platform
