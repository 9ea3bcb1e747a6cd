#include "platform/web/RangedDownload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/Files.h"
#include "platform/testing/TempDir.h"
#include "platform/web/testing/TestHttpServer.h"

namespace fs = std::filesystem;
using platform::RangedDownload;
using platform::testing::ReadFile;
using platform::testing::TestHttpServer;
using State = RangedDownload::State;

namespace {

std::string Package() {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class RangedDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    // Ranges honoured by the library.
    s.Get("/pkg.zip", [this](const httplib::Request& req, httplib::Response& res) {
      Seen(req);
      res.set_content(package, "application/zip");
    });
    // A server that ignores Range.
    s.Get("/whole.zip", [this](const httplib::Request& req, httplib::Response& res) {
      Seen(req);
      const_cast<httplib::Request&>(req).ranges.clear();
      res.set_content(package, "application/zip");
    });
    // 206 from the wrong place.
    s.Get("/wrong-range.zip", [this](const httplib::Request& req, httplib::Response& res) {
      Seen(req);
      const_cast<httplib::Request&>(req).ranges.clear();
      res.status = 206;
      res.set_header("Content-Range",
                     "bytes 0-" + std::to_string(package.size() - 1) + "/" + std::to_string(package.size()));
      res.set_content(package, "application/zip");
    });
    s.Get("/missing.zip", [this](const httplib::Request& req, httplib::Response& res) {
      Seen(req);
      const_cast<httplib::Request&>(req).ranges.clear();
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
    });
    // Half the (ranged) body, then it holds or drops.
    auto half = [this](bool hold) {
      return [this, hold](const httplib::Request& req, httplib::Response& res) {
        Seen(req);
        const size_t from = req.ranges.empty() ? 0 : static_cast<size_t>(req.ranges[0].first);
        const_cast<httplib::Request&>(req).ranges.clear();
        auto body = std::make_shared<std::string>(package.substr(from));
        res.status = from > 0 ? 206 : 200;
        if (from > 0) {
          res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(package.size() - 1) +
                                              "/" + std::to_string(package.size()));
        }
        res.set_content_provider(body->size(), "application/zip",
                                 [this, body, hold](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) {
                                     sink.write(body->data(), body->size() / 2);
                                     return true;
                                   }
                                   if (hold) server.gate().Wait(std::chrono::seconds(20));
                                   return false;
                                 });
      };
    };
    s.Get("/stall.zip", half(true));
    s.Get("/drop.zip", half(false));
    server.Start();
  }
  void TearDown() override { server.Stop(); }

  void Seen(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex);
    ranges.push_back(req.get_header_value("Range"));
  }
  std::vector<std::string> Ranges() {
    std::lock_guard<std::mutex> lock(mutex);
    return ranges;
  }
  static bool WaitFor(const RangedDownload& d, int seconds = 20) {
    for (int i = 0; i < seconds * 1000 && d.state() == State::Running; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return d.state() != State::Running;
  }
  std::string Path() const { return (folder / "sub" / "pkg.zip").string(); }
  void Prefill(const std::string& bytes) { platform::testing::WriteFile(Path(), bytes); }
  int64_t Total() const { return static_cast<int64_t>(package.size()); }

  const std::string package = Package();
  platform::testing::TempDir dir;
  const fs::path folder = dir.path();
  TestHttpServer server;
  std::mutex mutex;
  std::vector<std::string> ranges;
};

TEST_F(RangedDownloadTest, FetchesFromTheBytesTheFileHoldsAndEndsByteIdentical) {
  struct Case {
    const char* what;
    size_t prefilled;
    const char* route;
    std::string range;  // what the server must see
  } cases[] = {
      {"a new file", 0, "/pkg.zip", "bytes=0-"},
      {"half a file", 150000, "/pkg.zip", "bytes=150000-"},
      {"all but one byte", 299999, "/pkg.zip", "bytes=299999-"},
      {"a server that ignores Range rewrites from 0", 150000, "/whole.zip", "bytes=150000-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder / "sub");
    if (c.prefilled > 0) Prefill(package.substr(0, c.prefilled));
    {
      std::lock_guard<std::mutex> lock(mutex);
      ranges.clear();
    }
    RangedDownload d;
    d.Start(server.Url(c.route), Path(), Total());
    ASSERT_TRUE(WaitFor(d));
    EXPECT_EQ(d.state(), State::Done) << d.error();
    EXPECT_EQ(d.progress(), 1.0f);
    EXPECT_EQ(d.bytesInFile(), Total());
    EXPECT_EQ(Ranges(), std::vector<std::string>{c.range});
    EXPECT_TRUE(ReadFile(Path()) == package) << "not byte-identical";
  }
}

TEST_F(RangedDownloadTest, AFileOfTheFullLengthMakesNoRequestAndALongerOneStartsOver) {
  Prefill(package);
  RangedDownload d;
  d.Start(server.Url("/pkg.zip"), Path(), Total());
  ASSERT_TRUE(WaitFor(d));
  EXPECT_EQ(d.state(), State::Done);
  EXPECT_EQ(d.progress(), 1.0f);
  EXPECT_TRUE(Ranges().empty());

  Prefill(package + "trailing junk");
  d.Start(server.Url("/pkg.zip"), Path(), Total());
  ASSERT_TRUE(WaitFor(d));
  EXPECT_EQ(d.state(), State::Done) << d.error();
  EXPECT_EQ(Ranges(), std::vector<std::string>{"bytes=0-"});
  EXPECT_TRUE(ReadFile(Path()) == package);
}

TEST_F(RangedDownloadTest, AnswersThatAreNotTheFileFailAndWriteNothing) {
  struct Case {
    const char* route;
    const char* error;
  } cases[] = {{"/missing.zip", "the answer is 404"}, {"/wrong-range.zip", "not from 1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    Prefill(package.substr(0, 1000));
    RangedDownload d;
    d.Start(server.Url(c.route), Path(), Total());
    ASSERT_TRUE(WaitFor(d));
    EXPECT_EQ(d.state(), State::Failed);
    EXPECT_NE(d.error().find(c.error), std::string::npos) << "error: " << d.error();
    EXPECT_TRUE(ReadFile(Path()) == package.substr(0, 1000)) << "the part already there is untouched";
  }
  RangedDownload refused;
  refused.Start("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/pkg.zip", Path(), Total());
  ASSERT_TRUE(WaitFor(refused));
  EXPECT_EQ(refused.state(), State::Failed);
  EXPECT_FALSE(refused.error().empty());
  RangedDownload local;
  local.Start("file:///etc/hostname", Path(), Total());
  ASSERT_TRUE(WaitFor(local));
  EXPECT_EQ(local.state(), State::Failed) << "only http and https are fetched";
}

TEST_F(RangedDownloadTest, ACutConnectionKeepsItsBytesAndTheNextAttemptResumes) {
  RangedDownload d;
  d.Start(server.Url("/drop.zip"), Path(), Total());
  ASSERT_TRUE(WaitFor(d));
  EXPECT_EQ(d.state(), State::Failed);
  const int64_t kept = d.bytesInFile();
  EXPECT_EQ(kept, Total() / 2);
  EXPECT_TRUE(ReadFile(Path()) == package.substr(0, static_cast<size_t>(kept)));
  EXPECT_FLOAT_EQ(d.progress(), 0.5f);

  d.Start(server.Url("/pkg.zip"), Path(), Total());
  ASSERT_TRUE(WaitFor(d));
  EXPECT_EQ(d.state(), State::Done) << d.error();
  EXPECT_EQ(Ranges().back(), "bytes=" + std::to_string(kept) + "-");
  EXPECT_TRUE(ReadFile(Path()) == package);
}

TEST_F(RangedDownloadTest, StopEndsAStalledTransferAtOnce) {
  RangedDownload d;
  d.Start(server.Url("/stall.zip"), Path(), Total());
  for (int i = 0; i < 5000 && d.bytesInFile() < Total() / 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(d.bytesInFile(), Total() / 2);
  const auto before = std::chrono::steady_clock::now();
  d.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_EQ(d.state(), State::Failed);
  EXPECT_EQ(d.error(), "stopped");
  EXPECT_EQ(fs::file_size(Path()), static_cast<uintmax_t>(Total() / 2)) << "kept for the resume";
}

}  // namespace
