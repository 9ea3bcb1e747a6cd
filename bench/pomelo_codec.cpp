// The game-server codec per message: a request encoded (compact JSON, the
// message head, zlib at level 9, AES-128-CBC, the frame) and a push of the
// same body decoded (frame, decipher, inflate, message head), for JSON bodies
// of about 200 bytes, 2 KB and 64 KB.
//
// Goals, printed after the table as ratios of one run:
// - at most 1.2x the raw zlib + AES calls on the same bytes (BM_Baseline_*);
// - at least 5x faster than the server's npm codec doing the same work
//   (BM_NpmCodec: pomelo-protocol with Node's zlib and crypto, run by this
//   program through node; it reports node's own time per message). The
//   server's codec does the request as a request, ours as a notify (a
//   request's varint id is the only difference, and it would grow the
//   table of waiting requests here).
// And round trips per second against the real game server over loopback,
// with the number of requests in flight as the parameter (BM_RoundTrips;
// no goal, read from its items per second). Without node at build time the
// two runs that need it are not built.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lua_host/net/MessageProtocol.h"
#include "lua_host/net/Package.h"
#include "lua_host/net/PomeloClient.h"
#if defined(NODE_EXECUTABLE)
#include "lua_host/net/testing/GameServer.h"
#endif
#include "Ratios.h"
#include "lua_host/net/testing/NetTestSupport.h"
#include "platform/testing/TempDir.h"
#include "settings/Settings.h"

namespace {

using platform::JsonData;
constexpr const char* kRoute = "connector.entryHandler.echo";
const std::vector<size_t> kSizes = {200, 2048, 65536};

// A game-like body: names, numbers and lists, about `size` bytes as JSON.
JsonData Body(size_t size) {
  JsonData body = JsonData::object();
  body["uid"] = 100234;
  body["name"] = "pilot";
  JsonData units = JsonData::array();
  int i = 0;
  while (platform::ToJson(body).size() + platform::ToJson(units).size() < size) {
    units.push_back(JsonData::object(
        {{"id", 1000 + i}, {"kind", "mecha-" + std::to_string(i % 7)}, {"hp", 97.5 + i}, {"pos", {i, i * 2, 0}}}));
    ++i;
  }
  body["units"] = std::move(units);
  return body;
}

const JsonData& BodyFor(size_t size) {
  static std::map<size_t, JsonData> bodies;
  auto it = bodies.find(size);
  if (it == bodies.end()) it = bodies.emplace(size, Body(size)).first;
  return it->second;
}

std::vector<uint8_t> PushFrame(const std::string& text) {
  std::vector<uint8_t> m{0x06, static_cast<uint8_t>(std::strlen(kRoute))};
  m.insert(m.end(), kRoute, kRoute + std::strlen(kRoute));
  m.insert(m.end(), text.begin(), text.end());
  auto sealed = Quellnet::MessageProtocol::AesEncrypt(Quellnet::MessageProtocol::Compress(m), net_test::kKey);
  sealed.insert(sealed.begin(), 3);
  return Quellnet::PackageProtocol::encode(Quellnet::PackageType::PKG_DATA, sealed);
}

void BM_Codec(benchmark::State& state) {
  const JsonData& body = BodyFor(static_cast<size_t>(state.range(0)));
  Quellnet::MessageProtocol mp(JsonData::object(), JsonData::object(), JsonData::object(), net_test::kKey, 1 << 24);
  const auto push = PushFrame(platform::ToJson(body));
  for (auto _ : state) {
    // A notify: a request differs by its varint id and would grow reqMap here.
    auto out = Quellnet::PackageProtocol::encode(Quellnet::PackageType::PKG_DATA, mp.encode(kRoute, 0, body));
    auto pkg = Quellnet::PackageProtocol::decode(push);
    auto msg = mp.decode(pkg.body);
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(msg->strData.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}

// The same transforms on the same bytes with the libraries alone, each
// state made once and reset per message as the codec does: deflate at 9 +
// AES out, AES + inflate in.
void BM_Baseline_ZlibAes(benchmark::State& state) {
  const JsonData& body = BodyFor(static_cast<size_t>(state.range(0)));
  Quellnet::MessageProtocol mp(JsonData::object(), JsonData::object(), JsonData::object(), net_test::kKey, 1 << 24);
  const auto message = mp.encodeMessage(kRoute, 0, body);
  const auto push = PushFrame(platform::ToJson(body));
  const auto* key = reinterpret_cast<const unsigned char*>(net_test::kKey.data());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  z_stream def{}, inf{};
  deflateInit(&def, Z_BEST_COMPRESSION);
  inflateInit(&inf);
  std::vector<uint8_t> z(deflateBound(&def, static_cast<uLong>(message.size()))), c(z.size() + 32);
  std::vector<uint8_t> plain(push.size() + 32), inflated(message.size() * 2 + 1024);
  for (auto _ : state) {
    deflateReset(&def);
    def.next_in = const_cast<Bytef*>(message.data());
    def.avail_in = static_cast<uInt>(message.size());
    def.next_out = z.data();
    def.avail_out = static_cast<uInt>(z.size());
    deflate(&def, Z_FINISH);
    int n = 0, m = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key);
    EVP_EncryptUpdate(ctx, c.data(), &n, z.data(), static_cast<int>(def.total_out));
    EVP_EncryptFinal_ex(ctx, c.data() + n, &m);
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key);
    EVP_DecryptUpdate(ctx, plain.data(), &n, push.data() + 5, static_cast<int>(push.size() - 5));
    EVP_DecryptFinal_ex(ctx, plain.data() + n, &m);
    inflateReset(&inf);
    inf.next_in = plain.data();
    inf.avail_in = static_cast<uInt>(n + m);
    inf.next_out = inflated.data();
    inf.avail_out = static_cast<uInt>(inflated.size());
    inflate(&inf, Z_FINISH);
    benchmark::DoNotOptimize(c.data());
    benchmark::DoNotOptimize(inflated.data());
  }
  deflateEnd(&def);
  inflateEnd(&inf);
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}

#if defined(NODE_EXECUTABLE)
// node's own time per message, measured once per size by the npm script.
void BM_NpmCodec(benchmark::State& state) {
  static std::vector<double> nsPerMessage;
  if (nsPerMessage.empty()) {
    JsonData input = JsonData::object();
    input["key"] = std::string(net_test::kKey);
    input["iterations"] = 2000;
    input["bodies"] = JsonData::array();
    for (size_t s : kSizes) input["bodies"].push_back(platform::ToJson(BodyFor(s)));
    platform::testing::TempDir scratch;
    const std::string modules = std::string(GAME_SERVER_DIR) + "/node_modules";
    platform::Result<JsonData> out = platform::ParseJson(
        net_test::RunWithInput("NODE_PATH='" + modules + "' '" NODE_EXECUTABLE "' '" BENCH_DIR "/pomelo_codec_npm.js'",
                               platform::ToJson(input), scratch.path()));
    if (!out || !out->is_array() || out->size() != kSizes.size()) {
      state.SkipWithError("the npm codec gave no timings (is the game server's npm project installed?)");
      return;
    }
    for (const auto& v : *out) nsPerMessage.push_back(v.get<double>());
  }
  size_t index = 0;
  while (kSizes[index] != static_cast<size_t>(state.range(0))) ++index;
  for (auto _ : state) state.SetIterationTime(nsPerMessage[index] * 1e-9);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}

// Echo requests to the real connector: `inflight` sent, then every reply
// polled in, per iteration.
void BM_RoundTrips(benchmark::State& state) {
  static std::unique_ptr<net_test::GameServer> server;
  static platform::testing::TempDir dir;
  if (!server) {
    if (!BuildSettings::Load(dir.Write("settings.json", R"({"aeskey": "0123456789abcdef"})"))) {
      state.SkipWithError("the settings file could not be loaded");
      return;
    }
    server = std::make_unique<net_test::GameServer>();
  }
  auto client = Quellnet::PomeloClient::Create();
  bool ready = false, shaken = false;
  client->initClient("127.0.0.1", server->connectorPort, [&] { ready = true; });
  while (!ready) client->poll();
  client->connect([&](const JsonData&) { shaken = true; });
  while (!shaken) {
    client->poll();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  const JsonData body = BodyFor(200);
  const int inflight = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int answered = 0;
    for (int i = 0; i < inflight; ++i) client->request(kRoute, body, [&](const JsonData&) { ++answered; });
    while (answered < inflight) client->poll();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * inflight);
  client->disconnect();
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  for (size_t size : kSizes) b->Arg(static_cast<int64_t>(size));
}

BENCHMARK(BM_Codec)->Apply(Sizes);
BENCHMARK(BM_Baseline_ZlibAes)->Apply(Sizes);
#if defined(NODE_EXECUTABLE)
BENCHMARK(BM_NpmCodec)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_RoundTrips)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
#endif

std::string SizeText(size_t size) {
  return size >= 1024 ? std::to_string(size / 1024) + " KiB" : std::to_string(size) + " B";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (size_t size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    ratios.push_back(bench::CostAtMost("codec / raw zlib + AES, " + SizeText(size), {"BM_Codec" + arg},
                                       {"BM_Baseline_ZlibAes" + arg}, 1.2));
  }
  for (size_t size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    ratios.push_back(bench::ThroughputAtLeast("codec / the server's npm codec throughput, " + SizeText(size),
                                              "BM_Codec" + arg, "BM_NpmCodec" + arg + "/manual_time", 5.0));
  }
  return bench::RunWithRatios(argc, argv, ratios);
}
