#pragma once
// One download into a file on a background thread, resumed from the bytes
// the file already holds: a GET with "Range: bytes=<length>-", the body
// written to the file as it streams in, never held whole in memory.
//
// Rules the file can rely on:
// - A file that already holds the expected length is not requested again;
//   one that holds more is not the download and is started again from 0.
// - A 206 answer is appended only when its Content-Range starts where the
//   file ends. A 200 answer (a server that ignores Range) rewrites the file
//   from byte 0. Any other status fails and writes nothing.
// - The download is done only when the file holds exactly the expected
//   length (64-bit counts); then it is flushed to the disk.
// - Stop wakes the transfer at once and waits for the worker, so a new
//   attempt never writes the file while an old one still can.
// The worker touches only its file and its transfer; progress, the byte
// count and the state are atomic values the owner polls. TLS is verified;
// only http and https are fetched, redirects included.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class RangedDownload {
 public:
  enum class State { Idle, Running, Done, Failed };

  RangedDownload() = default;
  ~RangedDownload() { Stop(); }
  RangedDownload(const RangedDownload&) = delete;
  RangedDownload& operator=(const RangedDownload&) = delete;

  // Stops and joins a previous worker, then starts a new one; returns at once.
  void Start(std::string url, std::string savePath, int64_t totalLength);
  // Ends the transfer at its next step and waits for the worker. A stopped
  // download reads as Failed ("stopped"); the bytes written stay for a resume.
  void Stop();

  State state() const { return state_.load(); }
  // Bytes in the file / the expected length, in single precision, as of the
  // last chunk written (0 until the first one; 1 for a file already whole).
  float progress() const { return progress_.load(); }
  int64_t bytesInFile() const { return bytes_.load(); }
  // Why it failed; empty otherwise.
  std::string error() const;

 private:
  void Run(std::string url, std::string savePath, int64_t totalLength);
  void Fail(std::string why);

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<State> state_{State::Idle};
  std::atomic<float> progress_{0};
  std::atomic<int64_t> bytes_{0};
  mutable std::mutex mutex_;
  std::string error_;
  void* multi_ = nullptr;  // the running transfer's multi handle, under mutex_, for Stop's wake-up
};

}  // namespace platform
