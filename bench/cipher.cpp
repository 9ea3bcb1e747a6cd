// Deciphering a downloaded bundle is one whole-buffer AES-128-CBC transform.
// The wrapper, and the asset cipher GetAbDc on top of it (which also reads
// its key from the settings), should stay close to the raw EVP calls on the
// same 4 MB buffer; what they add is a context per call and the output buffer
// they allocate and zero (the baseline reuses one).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "assets/Loaders.h"
#include "platform/crypto/Aes128Cbc.h"
#include "settings/Settings.h"
#include "platform/crypto/SecretBytes.h"

namespace {

constexpr size_t kSize = 4 * 1024 * 1024;

struct Fixture {
  std::vector<uint8_t> key = std::vector<uint8_t>(16), iv = std::vector<uint8_t>(16);
  std::vector<uint8_t> cipher;
  Fixture() {
    // A random key for the run: the timing does not depend on its value.
    platform::RandomBytes(key);
    platform::RandomBytes(iv);
    std::vector<uint8_t> plain(kSize);
    platform::RandomBytes(plain);
    cipher = platform::Aes128Cbc(key, iv).Encipher(plain);
  }
};

const Fixture& Data() {
  static const Fixture f;
  return f;
}

void BM_Baseline_RawEvpDecipher(benchmark::State& state) {
  const Fixture& f = Data();
  std::vector<uint8_t> out(f.cipher.size() + 16);
  for (auto _ : state) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, last = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, f.key.data(), f.iv.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &n, f.cipher.data(), static_cast<int>(f.cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &last) != 1) {
      state.SkipWithError("EVP decipher failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.cipher.size()));
}
BENCHMARK(BM_Baseline_RawEvpDecipher)->Unit(benchmark::kMillisecond);

void BM_Aes128Cbc_Decipher(benchmark::State& state) {
  const Fixture& f = Data();
  const platform::Aes128Cbc aes(f.key, f.iv);
  for (auto _ : state) {
    auto plain = aes.Decipher(std::span<const uint8_t>(f.cipher));
    benchmark::DoNotOptimize(plain.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.cipher.size()));
}
BENCHMARK(BM_Aes128Cbc_Decipher)->Unit(benchmark::kMillisecond);

void BM_GetAbDc_Decipher(benchmark::State& state) {
  // GetAbDc takes its key from the settings file, the key doubling as the IV.
  const std::string key = "0123456789abcdef";
  const auto file = std::filesystem::temp_directory_path() / ("bench_cipher_" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"assetCipherKey": ")" << key << R"("})";
  if (!BuildSettings::Load(file.string())) {
    state.SkipWithError("settings file");
    return;
  }
  std::filesystem::remove(file);
  std::string plain(kSize, '\0');
  platform::RandomBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(plain.data()), plain.size()));
  const std::string cipher = com::engine::massload::AssetBundleLoader::GetAbDc(plain, true);
  for (auto _ : state) {
    std::string out = com::engine::massload::AssetBundleLoader::GetAbDc(cipher, false);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_GetAbDc_Decipher)->Unit(benchmark::kMillisecond);

}  // namespace
