// Deciphering a downloaded bundle, a config.txt or a file list is one
// whole-buffer AES-128-CBC transform through the asset cipher GetAbDc, which
// also reads its key from the settings and hands back a new buffer.
//
// Goal: GetAbDc reaches at least 0.9x the throughput of the bare EVP calls on
// the same bytes at every size from 256 B to 16 MiB. The bare calls are EVP
// used at its best: the cipher fetched once, a context per call, the output
// written into one buffer reused by every iteration, so the ratio shows just
// what GetAbDc adds (the key read, a fresh output buffer). The wrapper's
// Aes128Cbc::Decipher of text underneath is held to the same goal.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <unistd.h>

#include "Ratios.h"
#include "assets/Loaders.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/SecretBytes.h"
#include "settings/Settings.h"

namespace {

constexpr int64_t kSizes[] = {256, 4 << 10, 64 << 10, 1 << 20, 4 << 20, 16 << 20};

struct Fixture {
  std::string key;                        // 16 characters, the key doubling as the IV, as GetAbDc uses it
  std::map<int64_t, std::string> cipher;  // by ciphertext size
  bool ok = false;

  Fixture() {
    // A key for the run: the timing does not depend on its value.
    std::vector<uint8_t> raw(8);
    platform::RandomBytes(raw);
    key = platform::ToHex(std::string(raw.begin(), raw.end()));
    const auto file = std::filesystem::temp_directory_path() / ("bench_cipher_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"assetCipherKey": ")" << key << R"("})";
    ok = static_cast<bool>(BuildSettings::Load(file.string()));
    std::filesystem::remove(file);

    std::string plain(kSizes[std::size(kSizes) - 1], '\0');
    platform::RandomBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(plain.data()), plain.size()));
    const platform::Aes128Cbc aes(key, key);
    // A whole-block plaintext gains one block of padding.
    for (int64_t size : kSizes) cipher[size] = aes.Encipher(std::string_view(plain).substr(0, size - 16));
  }
};

const Fixture& Data() {
  static const Fixture f;
  return f;
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void Processed(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Baseline_RawEvpDecipher(benchmark::State& state) {
  const Fixture& f = Data();
  const std::string& cipher = f.cipher.at(state.range(0));
  const auto* key = reinterpret_cast<const unsigned char*>(f.key.data());
  std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> aes(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr),
                                                              EVP_CIPHER_free);
  std::vector<uint8_t> out(cipher.size() + 16);
  for (auto _ : state) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, last = 0;
    if (!aes || EVP_DecryptInit_ex(ctx.get(), aes.get(), nullptr, key, key) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &n, Bytes(cipher).data(), static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &last) != 1) {
      state.SkipWithError("EVP decipher failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Processed(state);
}

void BM_Aes128Cbc_Decipher(benchmark::State& state) {
  const Fixture& f = Data();
  const std::string& cipher = f.cipher.at(state.range(0));
  const platform::Aes128Cbc aes(f.key, f.key);
  for (auto _ : state) {
    std::string plain = aes.Decipher(std::string_view(cipher));
    benchmark::DoNotOptimize(plain.data());
    benchmark::ClobberMemory();
  }
  Processed(state);
}

void BM_GetAbDc_Decipher(benchmark::State& state) {
  const Fixture& f = Data();
  if (!f.ok) {
    state.SkipWithError("the settings file could not be loaded");
    return;
  }
  const std::string& cipher = f.cipher.at(state.range(0));
  for (auto _ : state) {
    std::string plain = com::engine::massload::AssetBundleLoader::GetAbDc(cipher, false);
    benchmark::DoNotOptimize(plain.data());
    benchmark::ClobberMemory();
  }
  Processed(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Baseline_RawEvpDecipher)->Apply(Sizes);
BENCHMARK(BM_Aes128Cbc_Decipher)->Apply(Sizes);
BENCHMARK(BM_GetAbDc_Decipher)->Apply(Sizes);

std::string SizeText(int64_t size) {
  if (size >= (1 << 20)) return std::to_string(size >> 20) + " MiB";
  if (size >= (1 << 10)) return std::to_string(size >> 10) + " KiB";
  return std::to_string(size) + " B";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (const char* subject : {"BM_GetAbDc_Decipher", "BM_Aes128Cbc_Decipher"}) {
    for (int64_t size : kSizes) {
      const std::string arg = "/" + std::to_string(size);
      ratios.push_back(bench::ThroughputAtLeast(std::string(subject + 3) + " / bare EVP throughput, " + SizeText(size),
                                                subject + arg, "BM_Baseline_RawEvpDecipher" + arg, 0.9));
    }
  }
  return bench::RunWithRatios(argc, argv, ratios);
}
