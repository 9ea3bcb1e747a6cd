#include "platform/crypto/Aes128Cbc.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>
#include <version>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace platform {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// OpenSSL keeps failures on a per-thread queue; leaving them there would make
// a later, unrelated OpenSSL caller read a stale error.
[[noreturn]] void Fail(const std::string& what) {
  ERR_clear_error();
  throw CryptoError("AES-128-CBC: " + what);
}

void CheckSize(const char* what, size_t size, size_t wanted) {
  if (size == wanted) return;
  if (size == 0) Fail(std::string(what) + " is empty");
  Fail(std::string(what) + " must be " + std::to_string(wanted) + " bytes, got " + std::to_string(size));
}

// OpenSSL would only notice at the final block, with a vaguer error.
void CheckCipherLength(size_t size) {
  if (size == 0) Fail("ciphertext is empty (a padded ciphertext has at least one block)");
  if (size % Aes128Cbc::kBlockSize != 0)
    Fail("ciphertext length " + std::to_string(size) + " is not a multiple of the 16-byte block");
}

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace

// The kept context and the direction its key schedule was set up for (AES
// deciphers with another schedule than it enciphers).
struct Aes128Cbc::Context {
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx;
  int direction = -1;  // 1 encipher, 0 decipher, -1 not set up
};

Aes128Cbc::Aes128Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  CheckSize("key", key.size(), kKeySize);
  CheckSize("IV", iv.size(), kIvSize);
  std::copy(key.begin(), key.end(), key_.begin());
  std::copy(iv.begin(), iv.end(), iv_.begin());
}

Aes128Cbc::Aes128Cbc(std::string_view key, std::string_view iv) : Aes128Cbc(Bytes(key), Bytes(iv)) {}

Aes128Cbc::Aes128Cbc(const Aes128Cbc& other) : key_(other.key_), iv_(other.iv_) {}

Aes128Cbc& Aes128Cbc::operator=(const Aes128Cbc& other) {
  if (this == &other) return *this;
  delete context_;  // freeing the context wipes its key schedule
  context_ = nullptr;
  key_ = other.key_;
  iv_ = other.iv_;
  return *this;
}

Aes128Cbc::~Aes128Cbc() {
  delete context_;
  OPENSSL_cleanse(key_.data(), key_.size());
}

namespace {

// Fetched once for the run: the implicit fetch behind EVP_aes_128_cbc()
// searches the provider tables on every init, a third of the cost of
// deciphering a small file. Fetched objects are safe to share between
// threads.
const EVP_CIPHER* Cbc() {
  static const EVP_CIPHER* const fetched = [] {
    const EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    if (c == nullptr) ERR_clear_error();
    return c;
  }();
  return fetched != nullptr ? fetched : EVP_aes_128_cbc();
}

enum class Failure { None, NoContext, Unavailable, Transform, Padding };

[[noreturn]] void Raise(Failure failure, bool encipher) {
  switch (failure) {
    case Failure::NoContext: Fail("cannot allocate a cipher context");
    case Failure::Unavailable: Fail("cipher unavailable");
    case Failure::Padding:
      if (!encipher) Fail("bad padding (wrong key or damaged data)");
      break;
    case Failure::None:
    case Failure::Transform: break;
  }
  Fail("transform failed");
}

// Writes at most in.size() + one block to `out`, through a context already
// set up. Never throws: it runs inside resize_and_overwrite, which must not
// see an exception.
Failure Run(EVP_CIPHER_CTX* ctx, std::span<const uint8_t> in, uint8_t* out, size_t& written) noexcept {
  written = 0;
  // EVP counts in int; a buffer past 2 GB goes through in whole-block slices.
  constexpr size_t kSlice = (INT_MAX / Aes128Cbc::kBlockSize) * Aes128Cbc::kBlockSize;
  for (size_t done = 0; done < in.size();) {
    const size_t n = std::min(in.size() - done, kSlice);
    int len = 0;
    if (EVP_CipherUpdate(ctx, out + written, &len, in.data() + done, static_cast<int>(n)) != 1)
      return Failure::Transform;
    written += static_cast<size_t>(len);
    done += n;
  }
  int last = 0;
  if (EVP_CipherFinal_ex(ctx, out + written, &last) != 1) return Failure::Padding;
  written += static_cast<size_t>(last);
  return Failure::None;
}

}  // namespace

template <class Buffer>
Buffer Aes128Cbc::Transform(bool encipher, std::span<const uint8_t> in) const {
  if (context_ == nullptr) context_ = new Context;
  Context& c = *context_;
  if (!c.ctx) c.ctx.reset(EVP_CIPHER_CTX_new());
  if (!c.ctx) Raise(Failure::NoContext, encipher);
  const int direction = encipher ? 1 : 0;
  // Same direction: only the IV (and the running state) is set afresh, the
  // key schedule stays.
  const bool ready = c.direction == direction;
  c.direction = -1;  // until this call has gone through
  if (EVP_CipherInit_ex(c.ctx.get(), ready ? nullptr : Cbc(), nullptr, ready ? nullptr : key_.data(), iv_.data(),
                        direction) != 1) {
    c.ctx.reset();
    Raise(Failure::Unavailable, encipher);
  }
  Failure failure = Failure::None;
  auto write = [&](void* out) {
    size_t written = 0;
    failure = Run(c.ctx.get(), in, static_cast<uint8_t*>(out), written);
    return failure == Failure::None ? written : 0;
  };
  const size_t room = in.size() + kBlockSize;
  Buffer out;
#if defined(__cpp_lib_string_resize_and_overwrite)
  if constexpr (std::is_same_v<Buffer, std::string>) {
    // The cipher is the first to write the output: zeroing it beforehand
    // would be one more pass over memory as large as the data, a fifth of
    // the cost of deciphering a bundle of megabytes.
    out.resize_and_overwrite(room, [&](char* p, size_t) { return write(p); });
  } else
#endif
  {
    out.resize(room);
    out.resize(write(out.data()));
  }
  if (failure != Failure::None) {
    // A failed transform leaves the context mid-way: the next call starts afresh.
    c.ctx.reset();
    Raise(failure, encipher);
  }
  c.direction = direction;
  return out;
}

std::vector<uint8_t> Aes128Cbc::Encipher(std::span<const uint8_t> plain) const {
  return Transform<std::vector<uint8_t>>(true, plain);
}

std::string Aes128Cbc::Encipher(std::string_view plain) const { return Transform<std::string>(true, Bytes(plain)); }

std::vector<uint8_t> Aes128Cbc::Decipher(std::span<const uint8_t> cipher) const {
  CheckCipherLength(cipher.size());
  return Transform<std::vector<uint8_t>>(false, cipher);
}

std::string Aes128Cbc::Decipher(std::string_view cipher) const {
  CheckCipherLength(cipher.size());
  return Transform<std::string>(false, Bytes(cipher));
}

}  // namespace platform
