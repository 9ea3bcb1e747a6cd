#pragma once
// Test-only: the demo's real game server (demo/servers/game, npm pomelo) on
// free loopback ports, started with the test key and stopped at the end,
// with every process it started. Needs the compile definitions
// NODE_EXECUTABLE and GAME_SERVER_DIR.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua_host/net/testing/NetTestSupport.h"

extern char** environ;

namespace net_test {

class GameServer {
 public:
  struct Options {
    int heartbeat = 10;  // seconds
    int queue = 0;       // the gate's preNum
  };

  explicit GameServer(Options o) { Start(o); }
  GameServer() : GameServer(Options{}) {}
  ~GameServer() { Stop(); }
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  int gatePort = 0;
  int connectorPort = 0;

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (stdin_ >= 0) ::close(stdin_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    stdin_ = -1;
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
  }

 private:
  void Start(const Options& o) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("game server: no pipes");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    const std::string log = std::string(GAME_SERVER_LOG);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const std::string script = std::string(GAME_SERVER_DIR) + "/start.js";
    std::vector<std::string> args = {
        NODE_EXECUTABLE,        script, "--watch-stdin", "--heartbeat", std::to_string(o.heartbeat), "--queue",
        std::to_string(o.queue)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"GAME_AESKEY=" + std::string(kKey)};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).substr(0, 12) != "GAME_AESKEY=") env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid_, NODE_EXECUTABLE, &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    if (rc != 0) throw std::runtime_error("game server: cannot start node");

    std::string line;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos) {
      pollfd p{stdout_, POLLIN, 0};
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (left <= 0 || ::poll(&p, 1, left) <= 0) break;
      char buf[256];
      ssize_t n = ::read(stdout_, buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    if (std::sscanf(line.c_str(), "game-server listening gate=127.0.0.1:%d connector=127.0.0.1:%d", &gatePort,
                    &connectorPort) != 2) {
      Stop();
      throw std::runtime_error("the game server did not start (its log: " + log +
                               "); is its npm project installed (scripts/setup)?");
    }
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
};

}  // namespace net_test
