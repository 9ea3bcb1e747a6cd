#pragma once
// Test-only: zip archives written with libzip, entry by entry, for the
// extraction's tests, the package download's tests and the benchmarks.

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine_utils_test {

struct ZipEntry {
  std::string name;
  std::string data;      // ignored for folder entries (names ending in "/")
  bool store = false;    // stored instead of deflated
  std::string password;  // AES-256 when set
  bool link = false;     // a Unix symbolic link whose target is `data`
};

// Writes the archive; throws std::runtime_error when libzip refuses.
inline void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) throw std::runtime_error("zip_open " + path + " failed: " + std::to_string(code));
  auto fail = [&](const std::string& what) {
    const std::string why = zip_error_strerror(zip_get_error(z));
    zip_discard(z);
    throw std::runtime_error(what + ": " + why);
  };
  for (const ZipEntry& e : entries) {
    zip_int64_t index;
    if (!e.name.empty() && e.name.back() == '/') {
      index = zip_dir_add(z, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
      if (index < 0) fail("zip_dir_add " + e.name);
      continue;
    }
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    if (src == nullptr) fail("zip_source_buffer " + e.name);
    index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(src);
      fail("zip_file_add " + e.name);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (e.store && zip_set_file_compression(z, i, ZIP_CM_STORE, 0) != 0) fail("store " + e.name);
    if (!e.password.empty() && zip_file_set_encryption(z, i, ZIP_EM_AES_256, e.password.c_str()) != 0) {
      fail("encrypt " + e.name);
    }
    if (e.link && zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX,
                                                   static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) != 0) {
      fail("link " + e.name);
    }
  }
  // The buffers above must live until the archive is written here.
  if (zip_close(z) != 0) fail("zip_close " + path);
}

}  // namespace engine_utils_test
