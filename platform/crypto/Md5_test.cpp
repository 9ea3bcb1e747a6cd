/*
 * Checks MD5 against published digests, whole and in slices, and the file digest against the
 * in-memory one. The error cases compare both the message and the error code.
 */
#include "platform/crypto/Md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using platform::Md5;

namespace {

// RFC 1321, appendix A.5.
TEST(Md5Test, ReferenceDigestsOfBytesAndSlices) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  // The last input is 80 bytes, longer than MD5's 64-byte block, so it takes more than one block
  // even before padding.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Md5::Hex(c.bytes), c.digest);
    // Split across updates, the digest is the same.
    Md5 md5;
    // Integer division makes the first slice empty for the one-byte input (1 / 3 = 0), so an empty
    // update is covered too; 80 bytes split into 26 and 54.
    md5.Update(std::string_view(c.bytes).substr(0, c.bytes.size() / 3));
    md5.Update(std::string_view(c.bytes).substr(c.bytes.size() / 3));
    EXPECT_EQ(md5.HexDigest(), c.digest);
    // The digest object starts over once read.
    EXPECT_EQ(md5.Update(c.bytes).HexDigest(), c.digest);
  }
}

TEST(Md5Test, FileDigestAndItsErrors) {
  const platform::testing::TempDir dir;
  std::string big;
  // The pattern repeats every 251 bytes, which does not divide the 64 KiB buffer, so slices lost
  // or swapped would change the digest.
  for (int i = 0; i < 200000; ++i) big += static_cast<char>(i * 31 % 251);  // several read slices
  EXPECT_EQ(Md5::FileHex(dir.Write("big.bin", big)).value(), Md5::Hex(big));

  struct Case {
    fs::path path;
    std::string message;
    std::errc code;
  };
  // A directory can be opened read-only, and only reading it fails, which reaches the second error
  // path.
  const Case cases[] = {
      {dir / "missing", "cannot open '" + (dir / "missing").string() + "': No such file or directory",
       std::errc::no_such_file_or_directory},
      {dir.path(), "cannot read '" + dir.path().string() + "': Is a directory", std::errc::is_a_directory},
  };
  for (const auto& c : cases) {
    const platform::Result<std::string> digest = Md5::FileHex(c.path);
    ASSERT_FALSE(digest) << "no error for " << c.path;
    EXPECT_EQ(digest.error().message(), c.message);
    EXPECT_EQ(digest.error().code(), c.code);
  }
}

}  // namespace
