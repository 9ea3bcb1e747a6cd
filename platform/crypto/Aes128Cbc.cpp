#include "platform/crypto/Aes128Cbc.h"

#include <algorithm>
#include <climits>
#include <memory>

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

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

Aes128Cbc::Aes128Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  CheckSize("key", key.size(), kKeySize);
  CheckSize("IV", iv.size(), kIvSize);
  std::copy(key.begin(), key.end(), key_.begin());
  std::copy(iv.begin(), iv.end(), iv_.begin());
}

Aes128Cbc::Aes128Cbc(std::string_view key, std::string_view iv) : Aes128Cbc(Bytes(key), Bytes(iv)) {}

Aes128Cbc::~Aes128Cbc() { OPENSSL_cleanse(key_.data(), key_.size()); }

size_t Aes128Cbc::Transform(bool encipher, const uint8_t* in, size_t size, uint8_t* out) const {
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) Fail("cannot allocate a cipher context");
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key_.data(), iv_.data(), encipher ? 1 : 0) != 1)
    Fail("cipher unavailable");
  size_t written = 0;
  // EVP counts in int; a buffer past 2 GB goes through in whole-block slices.
  constexpr size_t kSlice = (INT_MAX / kBlockSize) * kBlockSize;
  for (size_t done = 0; done < size;) {
    size_t n = std::min(size - done, kSlice);
    int len = 0;
    if (EVP_CipherUpdate(ctx.get(), out + written, &len, in + done, static_cast<int>(n)) != 1) Fail("transform failed");
    written += static_cast<size_t>(len);
    done += n;
  }
  int last = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
    if (encipher) Fail("transform failed");
    Fail("bad padding (wrong key or damaged data)");
  }
  return written + static_cast<size_t>(last);
}

std::vector<uint8_t> Aes128Cbc::Encipher(std::span<const uint8_t> plain) const {
  std::vector<uint8_t> out(plain.size() + kBlockSize);
  out.resize(Transform(true, plain.data(), plain.size(), out.data()));
  return out;
}

std::string Aes128Cbc::Encipher(std::string_view plain) const {
  std::string out(plain.size() + kBlockSize, '\0');
  out.resize(Transform(true, Bytes(plain).data(), plain.size(), reinterpret_cast<uint8_t*>(out.data())));
  return out;
}

std::vector<uint8_t> Aes128Cbc::Decipher(std::span<const uint8_t> cipher) const {
  CheckCipherLength(cipher.size());
  std::vector<uint8_t> out(cipher.size() + kBlockSize);
  out.resize(Transform(false, cipher.data(), cipher.size(), out.data()));
  return out;
}

std::string Aes128Cbc::Decipher(std::string_view cipher) const {
  CheckCipherLength(cipher.size());
  std::string out(cipher.size() + kBlockSize, '\0');
  out.resize(Transform(false, Bytes(cipher).data(), cipher.size(), reinterpret_cast<uint8_t*>(out.data())));
  return out;
}

}  // namespace platform
