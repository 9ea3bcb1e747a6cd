/*
 * Computes MD5 through an OpenSSL digest context that each object owns. Updates feed the context,
 * and reading the digest finalises it and initialises it again, so an object is ready for new
 * input. The one-shot helpers and the file digest are built on the same calls. Library failures
 * are thrown as CryptoError, while file errors come back as a Result.
 */
#include "platform/crypto/Md5.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Hex.h"

namespace platform {

struct Md5::Ctx {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~Ctx() { EVP_MD_CTX_free(ctx); }
};

namespace {

[[noreturn]] void Fail(const char* what) {
  // OpenSSL's error queue belongs to the thread; entries left there could be mistaken for the
  // cause of a later, unrelated failure.
  ERR_clear_error();
  throw CryptoError(std::string("MD5: ") + what);
}

void Init(EVP_MD_CTX* ctx) {
  // A failed allocation in Ctx arrives here as a null pointer.
  if (ctx == nullptr || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) Fail("unavailable");
}

}  // namespace

Md5::Md5() : ctx_(std::make_unique<Ctx>()) { Init(ctx_->ctx); }
// Defaulted here because unique_ptr needs the complete Ctx to delete it.
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

Md5& Md5::Update(std::span<const uint8_t> bytes) {
  if (EVP_DigestUpdate(ctx_->ctx, bytes.data(), bytes.size()) != 1) Fail("update failed");
  return *this;
}

Md5& Md5::Update(std::string_view bytes) {
  return Update(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::array<uint8_t, Md5::kSize> Md5::Digest() {
  std::array<uint8_t, kSize> out{};
  unsigned length = 0;
  if (EVP_DigestFinal_ex(ctx_->ctx, out.data(), &length) != 1 || length != kSize) Fail("final failed");
  // A finalised context takes no more updates until it is initialised again.
  Init(ctx_->ctx);
  return out;
}

std::string Md5::HexDigest() {
  auto d = Digest();
  return ToHex(std::span<const uint8_t>(d));
}

std::string Md5::Hex(std::span<const uint8_t> bytes) { return Md5().Update(bytes).HexDigest(); }
std::string Md5::Hex(std::string_view bytes) { return Md5().Update(bytes).HexDigest(); }

Result<std::string> Md5::FileHex(const std::filesystem::path& file) {
  auto fail = [&](const char* what, int err) {
    const std::error_code code(err, std::generic_category());
    return Error(std::string(what) + " '" + file.string() + "': " + code.message(), code);
  };
  struct Fd {
    int fd;
    ~Fd() {
      if (fd >= 0) ::close(fd);
    }
  } f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return fail("cannot open", errno);
  Md5 digest;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(f.fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // Saved at once, since later calls may overwrite errno.
      int err = errno;
      // A signal interrupted the read before any data came; try again.
      if (err == EINTR) continue;
      return fail("cannot read", err);
    }
    digest.Update(std::string_view(buffer, static_cast<size_t>(n)));
  }
  return digest.HexDigest();
}

}  // namespace platform
