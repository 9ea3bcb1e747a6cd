/*
 * Runs real web requests against an HTTP server inside the test process and checks what a caller
 * can read afterwards: status, body, headers, error text, byte counts and progress. A request
 * moves forward when the frame driver steps the player loop, so the tests send, step frames until
 * a condition holds, then look. The base fixture starts the server with its routes and the driver.
 * Fixtures built on it add a temporary folder tree for local addresses and a second server
 * speaking TLS. Route handlers run on the server's threads, so whatever they share with a test is
 * guarded by a mutex or is atomic.
 */
#include "platform/web/WebRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/testing/TempDir.h"
#include "platform/web/CertificateHandler.h"
#include "platform/web/testing/TestHttpServer.h"

namespace fs = std::filesystem;
using platform::Application;
using platform::FixedStepDriver;
using platform::PlayerLoop;
using platform::WebRequest;
using platform::testing::RunFramesUntil;
using platform::testing::RunUntilDone;
using platform::testing::TestHttpServer;

namespace {

// The length is passed because building a string from the bare literal would stop at the zero and
// keep 5 bytes; 5 + 1 + 5 gives the 11 that the Content-Length check expects.
const std::string kHelloBody("hello\0world", 11);  // bytes, a zero inside

// What the server saw of the last request to /echo.
struct Seen {
  // Held by Record on a server thread and by a test while it reads the fields below.
  std::mutex mutex;
  std::string body;
  std::string contentType;
  // Every value sent under the repeated name "b", in the order the form listed them.
  std::vector<std::string> bValues;
  std::string a, name;

  // The parameters come from httplib's own parsing of a form body, so they test the client's
  // encoding with an independent decoder. get_param_value yields a single value per name, which is
  // why "b" is walked with equal_range. The list is emptied first, or a second post would add to
  // the values of the one before.
  void Record(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex);
    body = req.body;
    contentType = req.get_header_value("Content-Type");
    bValues.clear();
    auto range = req.params.equal_range("b");
    for (auto it = range.first; it != range.second; ++it) bValues.push_back(it->second);
    a = req.get_param_value("a");
    name = req.get_param_value("名");
  }
};

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears state an earlier test may have left, such as trusted authorities. It has to come
    // before the driver is made, because a reset takes the clock away from an existing driver.
    platform::GlobalState::Reset();
    driver_ = std::make_unique<FixedStepDriver>();

    auto& s = server_.server();
    // Sends the X-Token request header back as X-Echo-Token, so a test can read from the answer
    // which header value really went out.
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_header("X-Echo-Token", req.get_header_value("X-Token"));
      res.set_content(kHelloBody, "text/plain");
    });
    // The number in the path becomes both status and body: /status/404 answers 404 with the text
    // "status 404".
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("t"), "text/plain");
    });
    // The answer carries just the body's size; the bytes themselves are compared through seen_.
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      seen_.Record(req);
      res.set_content("got " + std::to_string(req.body.size()), "text/plain");
    });
    // Also serves the HEAD test: httplib routes HEAD to the Get handlers and sends the headers,
    // Content-Length 12345 included, without the body.
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(12345, 'x'), "application/octet-stream");
    });
    // Half the promised body, then nothing until the gate opens.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // httplib calls the provider again with the offset reached so far. At offset 0 it writes 500
      // bytes at once; at offset 500 it blocks on the gate before writing the other 500. The
      // announced 1000 is what lets the client compute a progress of one half.
      res.set_content_provider(1000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 const std::string half(500, 's');
                                 if (offset > 0) server_.gate().Wait();
                                 return sink.write(half.data(), half.size());
                               });
    });
    // A tenth of the promised body, then the connection closes.
    s.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
      // Returning false tells httplib to give up on the answer, so the client sees the connection
      // end at 100 of 1000 promised bytes.
      res.set_content_provider(1000, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
        const std::string part(100, 'd');
        sink.write(part.data(), part.size());
        return false;
      });
    });
    server_.Start();
  }

  void TearDown() override {
    // The handlers capture the fixture and use seen_ and the gate, so the server stops before
    // those members are destroyed.
    server_.Stop();
    platform::GlobalState::Reset();
  }

  // Sends and steps frames until done, checking what every request keeps to:
  // nothing completes inside Send, and done means progress exactly 1.
  void SendAndFinish(WebRequest& r) {
    r.Send();
    EXPECT_FALSE(r.isDone()) << "done inside Send: " << r.url();
    EXPECT_EQ(r.downloadProgress(), 0.0f);
    // A failed ASSERT leaves just this helper, not the test that called it; the caller's own
    // checks still run and may report follow-on failures.
    ASSERT_TRUE(RunUntilDone(*driver_, r)) << r.url();
    EXPECT_EQ(r.downloadProgress(), 1.0f);
  }

  // Progress leaves 0 once the answer's length is known and a body byte has arrived. It also jumps
  // to 1 when a request ends, even by failing, so a caller should check the exact value
  // afterwards.
  bool StepUntilProgress(WebRequest& r) {
    return RunFramesUntil(*driver_, [&] { return r.downloadProgress() > 0.0f; });
  }

  TestHttpServer server_;
  // Held by pointer so that a test which resets the loop or the global state can put a new driver
  // in its place.
  std::unique_ptr<FixedStepDriver> driver_;
  Seen seen_;
};

TEST_F(WebRequestTest, GetReadsBodyStatusAndHeaders) {
  auto r = WebRequest::Get(server_.Url("/hello"));
  r->SetRequestHeader("X-Token", "first");
  r->SetRequestHeader("x-token", "abc");  // same header, any case: replaced
  SendAndFinish(*r);

  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_FALSE(r->isNetworkError());
  EXPECT_FALSE(r->isHttpError());
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->data(), kHelloBody);
  EXPECT_EQ(r->downloadedBytes(), kHelloBody.size());
  // The server wrote "X-Reply"; names are matched without regard to case. A header that never came
  // reads as nullopt, which differs from one that came empty.
  EXPECT_EQ(r->GetResponseHeader("x-reply"), "yes");
  EXPECT_EQ(r->GetResponseHeader("X-Echo-Token"), "abc");
  EXPECT_EQ(r->GetResponseHeader("Content-Length"), "11");
  EXPECT_EQ(r->GetResponseHeader("X-Missing"), std::nullopt);
  EXPECT_EQ(r->method(), "GET");
}

// One row of expectations. The error is the server's status line for 400 and above and empty
// otherwise; the body is a std::string because kHelloBody holds a zero that a C string would end
// at.
struct StatusCase {
  const char* name;
  const char* path;
  int64_t code;
  bool httpError;
  const char* error;
  std::string body;
  // Found by googletest when it prints the parameter; without it a failure would show the struct
  // as raw bytes.
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class WebRequestStatusTest : public WebRequestTest, public ::testing::WithParamInterface<StatusCase> {};

// A status of 400 or more is an answer, not a network failure.
TEST_P(WebRequestStatusTest, StatusIsAnAnswerNotANetworkError) {
  const StatusCase& c = GetParam();
  auto r = WebRequest::Get(server_.Url(c.path));
  SendAndFinish(*r);
  EXPECT_EQ(r->responseCode(), c.code);
  EXPECT_FALSE(r->isNetworkError());
  EXPECT_EQ(r->isHttpError(), c.httpError);
  // The redirect row passes through a 302 first. Each new status line replaces the previous one
  // and clears the headers gathered so far, so the final 200 alone decides the outcome and the
  // error stays empty.
  EXPECT_EQ(r->error(), c.error);
  EXPECT_EQ(r->data(), c.body);
}

INSTANTIATE_TEST_SUITE_P(Answers, WebRequestStatusTest,
                         ::testing::Values(StatusCase{"NotFound", "/status/404", 404, true, "HTTP/1.1 404 Not Found",
                                                      "status 404"},
                                           StatusCase{"ServerError", "/status/500", 500, true,
                                                      "HTTP/1.1 500 Internal Server Error", "status 500"},
                                           StatusCase{"RedirectFollowed", "/moved", 200, false, "", kHelloBody}),
                         [](const ::testing::TestParamInfo<StatusCase>& p) { return std::string(p.param.name); });

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
  auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x");
  SendAndFinish(*r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->isHttpError());
  // No answer arrived, so curl reports status 0. That keeps isHttpError false and leaves
  // isNetworkError as the one sign of failure.
  EXPECT_EQ(r->responseCode(), 0);
  EXPECT_NE(r->error(), "");
  EXPECT_EQ(r->data(), "");
}

TEST_F(WebRequestTest, StalledServerKeepsTheRequestWaitingUntilAborted) {
  auto r = WebRequest::Get(server_.Url("/stall"));
  r->Send();
  ASSERT_TRUE(StepUntilProgress(*r));
  EXPECT_EQ(r->downloadProgress(), 0.5f);  // 500 of 1000 bytes
  EXPECT_EQ(r->responseCode(), 200);       // the status is known before the body ends

  // Stepping alone would finish almost instantly; the sleeps add at least 80 ms of real time (40
  // times 2 ms) in which further bytes or an early end would show up.
  for (int i = 0; i < 40; ++i) {
    driver_->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(r->downloadProgress(), 0.5f);
  EXPECT_EQ(r->downloadedBytes(), 500u);

  r->Abort();
  EXPECT_TRUE(r->isDone());
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_EQ(r->error(), "Request aborted");
  // Any finished request reads as progress 1, even with 500 of 1000 bytes received;
  // downloadedBytes is what tells how much came.
  EXPECT_EQ(r->downloadProgress(), 1.0f);

  // The poll no longer touches it.
  driver_->Step(5);
  EXPECT_EQ(r->error(), "Request aborted");
  EXPECT_EQ(r->downloadedBytes(), 500u);
}

TEST_F(WebRequestTest, RequestsEndedInFlightLeaveThePollSafely) {
  auto dropped = WebRequest::Get(server_.Url("/stall"));
  auto disposed = WebRequest::Get(server_.Url("/stall"));
  dropped->Send();
  disposed->Send();
  ASSERT_TRUE(
      RunFramesUntil(*driver_, [&] { return dropped->downloadProgress() > 0 && disposed->downloadProgress() > 0; }));

  // This drops the last owner, so the destructor runs in mid-transfer. The poll keeps plain
  // pointers, and unless the destructor took the request out, the next frame would read freed
  // memory.
  dropped.reset();
  // Disposing a running request aborts it first, which sets done and the error, then frees the
  // curl handle. Of the buffers just the request body is emptied; the 500 bytes received remain.
  disposed->Dispose();
  EXPECT_TRUE(disposed->isDone());
  EXPECT_EQ(disposed->error(), "Request aborted");
  EXPECT_EQ(disposed->responseCode(), 200);  // what arrived stays readable
  EXPECT_EQ(disposed->data(), std::string(500, 's'));

  // The server now sends the rest into the closed transfers; nothing may
  // reach the freed request.
  server_.gate().Open();
  for (int i = 0; i < 30; ++i) {
    driver_->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(disposed->data(), std::string(500, 's'));

  // Both ended transfers shared one curl multi handle with this request, so its success shows that
  // the handle still works after they were pulled out.
  auto next = WebRequest::Get(server_.Url("/hello"));
  SendAndFinish(*next);
  EXPECT_EQ(next->data(), kHelloBody);
}

TEST_F(WebRequestTest, DroppedConnectionMidBodyIsANetworkError) {
  auto r = WebRequest::Get(server_.Url("/drop"));
  SendAndFinish(*r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_NE(r->error(), "");
  EXPECT_EQ(r->downloadedBytes(), 100u);
  // A curl failure keeps the partial body. Only a failure the request set itself, such as an
  // answer over the limit or a refused redirect, empties it.
  EXPECT_EQ(r->data(), std::string(100, 'd'));
}

TEST_F(WebRequestTest, HeadReadsContentLengthAndKeepsItThroughAbortAndDispose) {
  auto r = WebRequest::Head(server_.Url("/big"));
  SendAndFinish(*r);
  EXPECT_EQ(r->method(), "HEAD");
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_FALSE(r->isNetworkError());
  EXPECT_EQ(r->GetResponseHeader("Content-Length"), "12345");
  EXPECT_EQ(r->data(), "");
  EXPECT_EQ(r->downloadedBytes(), 0u);

  // Callers abort and release a finished request: its outcome stays.
  r->Abort();
  r->Dispose();
  EXPECT_FALSE(r->isNetworkError());
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->GetResponseHeader("content-length"), "12345");
}

TEST_F(WebRequestTest, FormPostSendsEncodedFieldsInOrder) {
  auto r = WebRequest::PostForm(
      server_.Url("/echo"), {{"b", "1 2"}, {"a", "x&y=z"}, {"名", "值"}, {"plus", "a+b"}, {"b", "dup"}, {"empty", ""}});
  SendAndFinish(*r);
  EXPECT_EQ(r->method(), "POST");
  EXPECT_EQ(r->responseCode(), 200);
  std::lock_guard<std::mutex> lock(seen_.mutex);
  // A space turns into '+', so a real plus must be escaped: "a+b" becomes "a%2Bb". Non-ASCII text
  // is escaped byte by byte from its UTF-8 form, three bytes for 名 giving %E5%90%8D. An empty
  // value keeps its '=', and repeated names stay where they were listed.
  EXPECT_EQ(seen_.body, "b=1+2&a=x%26y%3Dz&%E5%90%8D=%E5%80%BC&plus=a%2Bb&b=dup&empty=");
  EXPECT_EQ(seen_.contentType, "application/x-www-form-urlencoded");
  // And a form reader decodes them back.
  EXPECT_EQ(seen_.a, "x&y=z");
  EXPECT_EQ(seen_.name, "值");
  EXPECT_EQ(seen_.bValues, (std::vector<std::string>{"1 2", "dup"}));
}

TEST_F(WebRequestTest, RawPostSendsBodyBytesAndContentType) {
  // 9 + 2 + 3000 bytes, so the answer reads "got 3011". The zero byte gets through because the
  // size is given to curl explicitly instead of being measured as a C string.
  std::string body = R"({"k":"v"})" + std::string("\0\x01", 2) + std::string(3000, 'z');
  auto r = WebRequest::Post(server_.Url("/echo"), body, "text/plain");
  // Post has already set "text/plain". Setting the same name replaces that value, so a single
  // Content-Type goes out.
  r->SetRequestHeader("Content-Type", "application/json");
  SendAndFinish(*r);
  EXPECT_EQ(r->data(), "got " + std::to_string(body.size()));
  std::lock_guard<std::mutex> lock(seen_.mutex);
  EXPECT_EQ(seen_.body, body);
  EXPECT_EQ(seen_.contentType, "application/json");
}

TEST_F(WebRequestTest, SpacesInTheAddressReachTheServer) {
  // Each space goes to curl as %20 while '/', ':' and '?' pass as written; the server decodes the
  // query back to the original text.
  const std::string url = server_.Url("/echo?t=01/02/2024 10:20:30");
  auto r = WebRequest::Get(url);
  SendAndFinish(*r);
  EXPECT_FALSE(r->isNetworkError()) << r->error();
  EXPECT_EQ(r->data(), "01/02/2024 10:20:30");
  EXPECT_EQ(r->url(), url);  // the caller's text, as given
}

TEST_F(WebRequestTest, ResetDropsTheHookAndTheNextSendPutsItBack) {
  auto before = WebRequest::Get(server_.Url("/hello"));
  before->Send();
  // The hook that polls transfers goes away here while the first request is in flight; its curl
  // handle stays registered but nothing drives it.
  PlayerLoop::Reset();
  driver_ = std::make_unique<FixedStepDriver>();

  auto after = WebRequest::Get(server_.Url("/hello"));
  // Send notices that the old hook's token has expired and adds a new hook. That hook polls the
  // shared handle, so it finishes the earlier request as well.
  after->Send();
  ASSERT_TRUE(RunFramesUntil(*driver_, [&] { return before->isDone() && after->isDone(); }));
  EXPECT_EQ(before->data(), kHelloBody);
  EXPECT_EQ(after->data(), kHelloBody);
}

// ---- Local files

class WebRequestFileTest : public WebRequestTest {
 protected:
  void SetUp() override {
    WebRequestTest::SetUp();
    // Has to precede the writes, which build their paths from the Application folders set here.
    Application::UseFolders(root_.path());
    Write(Application::persistentDataPath + "/a.txt", kContent);
    Write(Application::persistentDataPath + "/with space.txt", kContent);
    Write(Application::streamingAssetsPath + "/shipped.txt", kContent);
  }
  static void Write(const std::string& path, const std::string& text) { platform::testing::WriteFile(path, text); }

  static inline const std::string kContent{"local\0bytes", 11};
  platform::testing::TempDir root_;
};

struct FileCase {
  const char* name;
  // A function rather than a string: parameters are created before SetUp has chosen the folders,
  // so the address can be built only once the test body runs.
  std::function<std::string()> address;
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class WebRequestFileReadTest : public WebRequestFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WebRequestFileReadTest, ReadsTheFileOnTheNextFrame) {
  auto r = WebRequest::Get(GetParam().address());
  r->Send();
  EXPECT_FALSE(r->isDone());
  // One frame is enough, since a local file never enters curl: Send puts the request aside and the
  // next poll reads the whole file. The EXPECT before it guards the rule that Send itself
  // completes nothing.
  driver_->Step();
  ASSERT_TRUE(r->isDone());
  EXPECT_FALSE(r->isNetworkError()) << r->error();
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->data(), kContent);
  EXPECT_EQ(r->downloadedBytes(), kContent.size());
  EXPECT_EQ(r->downloadProgress(), 1.0f);
}

// Seven spellings that must resolve to a readable file. "localhost" is cut off but the slash after
// it stays, leaving an absolute path; "%20" is decoded in file addresses. In the jar form the
// slash after '!' is removed, so "!/assets/shipped.txt" becomes "!assets/shipped.txt", the same as
// the last row, and both land in the streaming assets.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebRequestFileReadTest,
    ::testing::Values(
        FileCase{"PlainPath", [] { return Application::persistentDataPath + "/a.txt"; }},
        FileCase{"FileUrl", [] { return "file://" + Application::persistentDataPath + "/a.txt"; }},
        FileCase{"FileUrlLocalhost", [] { return "file://localhost" + Application::persistentDataPath + "/a.txt"; }},
        FileCase{"FileUrlEscapedSpace",
                 [] { return "file://" + Application::persistentDataPath + "/with%20space.txt"; }},
        FileCase{"PlainPathWithSpace", [] { return Application::persistentDataPath + "/with space.txt"; }},
        FileCase{"PackageAssetsJarUrl", [] { return "jar:file://" + Application::dataPath + "!/assets/shipped.txt"; }},
        FileCase{"PackageAssetsPath", [] { return Application::dataPath + "!assets/shipped.txt"; }}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

class WebRequestFileMissingTest : public WebRequestFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WebRequestFileMissingTest, IsANetworkErrorNamingThePath) {
  auto r = WebRequest::Get(GetParam().address());
  r->Send();
  EXPECT_FALSE(r->isDone());
  driver_->Step();
  ASSERT_TRUE(r->isDone());
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->isHttpError());
  EXPECT_NE(r->error().find(Application::persistentDataPath + "/"), std::string::npos) << r->error();
  EXPECT_EQ(r->data(), "");
  EXPECT_EQ(r->downloadedBytes(), 0u);
  EXPECT_EQ(r->downloadProgress(), 1.0f);
}

// The folder row makes sure that a path which exists but is no file fails too, rather than giving
// an empty success.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebRequestFileMissingTest,
    ::testing::Values(FileCase{"PlainPath", [] { return Application::persistentDataPath + "/missing.txt"; }},
                      FileCase{"FileUrl", [] { return "file://" + Application::persistentDataPath + "/missing.txt"; }},
                      FileCase{"Folder", [] { return Application::persistentDataPath + "/"; }}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST_F(WebRequestTest, AddressCurlMustNotFetchFailsAfterSend) {
  // Only HTTP goes through curl; other schemes fail like an unreachable host.
  auto r = WebRequest::Get("ftp://127.0.0.1/x");
  // The scheme is not "file", so the address goes to curl, whose list of permitted protocols
  // refuses it during a later poll. The failure therefore still arrives after Send, as the helper
  // demands.
  SendAndFinish(*r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_NE(r->error(), "");
}

// Addresses from a server's answer or from Lua: a server that names a local
// file must not get it read.
TEST_F(WebRequestFileTest, OutsideAddressesReachOnlyHttpAndHttps) {
  struct Case {
    const char* name;
    std::string address;
    bool allowed;
  };
  const std::string file = Application::persistentDataPath + "/a.txt";
  const Case cases[] = {
      {"file url", "file://" + file, false},
      {"file url, upper-case scheme", "FILE://" + file, false},
      {"plain path", file, false},
      {"package address", Application::dataPath + "!assets/shipped.txt", false},
      {"jar url", "jar:file://" + Application::dataPath + "!/assets/shipped.txt", false},
      {"ftp", "ftp://127.0.0.1/a.txt", false},
      {"http", server_.Url("/echo"), true},
      {"http, upper-case scheme", "HTTP" + server_.Url("/echo").substr(4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both methods are tried on every address, which works for the allowed rows because /echo has
    // a GET and a POST route.
    for (const auto& r : {WebRequest::Get(c.address, WebRequest::Origin::Outside),
                          WebRequest::PostForm(c.address, {{"a", "b"}}, WebRequest::Origin::Outside)}) {
      SendAndFinish(*r);
      if (c.allowed) {
        EXPECT_FALSE(r->isNetworkError()) << r->error();
        EXPECT_EQ(r->responseCode(), 200);
      } else {
        EXPECT_TRUE(r->isNetworkError());
        EXPECT_EQ(r->error(), "Refused address: an address from outside must be http or https");
        EXPECT_EQ(r->data(), "");
        EXPECT_EQ(r->responseCode(), 0);
      }
    }
  }
  // The client's own addresses still read local files.
  auto own = WebRequest::Get("file://" + file);
  SendAndFinish(*own);
  EXPECT_EQ(own->data(), kContent);
}

TEST_F(WebRequestFileTest, AnAnswerAboveTheBodyLimitFailsAndKeepsNothing) {
  constexpr uint64_t kLimit = 1000;
  auto& s = server_.server();
  // Announces its length, so curl can stop at the headers. The chunked route below announces
  // nothing, and there the request must count the bytes as they arrive.
  s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(std::stoul(req.matches[1]), 'a'), "application/octet-stream");
  });
  // No announced length: the body arrives in chunks.
  s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const size_t total = std::stoul(req.matches[1]);
    // The count lives in the lambda made for this answer, so every request starts from 0. For a
    // total of 1001 the parts are 300, 300, 300 and 101, and the limit of 1000 is crossed by the
    // last of them.
    res.set_chunked_content_provider("application/octet-stream",
                                     [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                       if (sent >= total) {
                                         sink.done();
                                         return true;
                                       }
                                       const std::string part(std::min<size_t>(300, total - sent), 'c');
                                       sent += part.size();
                                       return sink.write(part.data(), part.size());
                                     });
  });
  Write(Application::persistentDataPath + "/limit.bin", std::string(kLimit, 'f'));
  Write(Application::persistentDataPath + "/over.bin", std::string(kLimit + 1, 'f'));
  struct Case {
    std::string address;
    bool fits;
  };
  // The limit itself still fits: 1000 bytes pass and 1001 fail, for announced, chunked and local
  // bodies alike.
  const Case cases[] = {
      {server_.Url("/sized/1000"), true},
      {server_.Url("/sized/1001"), false},
      {server_.Url("/sized/5000000"), false},
      {server_.Url("/chunked/1000"), true},
      {server_.Url("/chunked/1001"), false},
      {server_.Url("/chunked/5000000"), false},
      {Application::persistentDataPath + "/limit.bin", true},
      {Application::persistentDataPath + "/over.bin", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    auto r = WebRequest::Get(c.address);
    r->SetMaxBodyBytes(kLimit);
    SendAndFinish(*r);
    if (c.fits) {
      EXPECT_FALSE(r->isNetworkError()) << r->error();
      EXPECT_EQ(r->data().size(), kLimit);
    } else {
      EXPECT_TRUE(r->isNetworkError());
      // Network answers and files word the error differently but share this phrase, so one check
      // covers both.
      EXPECT_NE(r->error().find("larger than 1000 bytes"), std::string::npos) << r->error();
      EXPECT_EQ(r->data(), "");
      EXPECT_LE(r->downloadedBytes(), 64u * 1024u) << "the rest of the answer is not taken in";
    }
  }
}

// ---- TLS

// A redirect never lowers the scheme: a request that began on https, or got
// onto it, never goes on to plain http.
class WebRequestTlsTest : public WebRequestTest {
 protected:
  void SetUp() override {
    WebRequestTest::SetUp();
    // Must follow the base SetUp, whose global reset clears the authorities. Trusting the server's
    // own certificate file lets its chain pass the regular verification.
    WebRequest::SetTrustedAuthorities(certificate_.certFile);
    auto& plain = server_.server();
    plain.Get("/landed", [this](const httplib::Request&, httplib::Response& res) {
      ++plainHits_;
      res.set_content("plain", "text/plain");
    });
    plain.Get("/up",
              [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(tls_.Url("/to-http")); });
    auto& tls = tls_.server();
    tls.Get("/to-http",
            [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server_.Url("/landed")); });
    tls.Get("/to-https",
            [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(tls_.Url("/landed")); });
    tls.Get("/relative", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/landed"); });
    tls.Get("/landed",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    tls_.Start();
  }
  void TearDown() override {
    // The TLS handlers capture the fixture and ask server_ for addresses, so this server stops
    // before the base class takes the plain one down.
    tls_.Stop();
    WebRequest::SetTrustedAuthorities("");
    WebRequestTest::TearDown();
  }

  // Declared ahead of tls_, which is constructed from it; members are initialised in declaration
  // order.
  platform::testing::TestCertificate certificate_;
  TestHttpServer tls_{certificate_};
  std::atomic<int> plainHits_{0};
};

TEST_F(WebRequestTlsTest, RedirectsKeepToHttpsOnceThere) {
  struct Case {
    const char* name;
    std::string address;
    std::string body;  // empty: refused
  };
  // The second row starts on http, so the protocol list set at the start would allow http
  // throughout. It is refused because each Location header is checked against the address in use
  // when it arrives, which is https by then.
  const Case cases[] = {
      {"https to http", tls_.Url("/to-http"), ""},
      {"http to https to http", server_.Url("/up"), ""},
      {"https to https", tls_.Url("/to-https"), "secure"},
      {"https to a relative target", tls_.Url("/relative"), "secure"},
      {"plain http to http", server_.Url("/landed"), "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plainHits_ = 0;
    auto r = WebRequest::Get(c.address, WebRequest::Origin::Outside);
    SendAndFinish(*r);
    if (c.body.empty()) {
      EXPECT_TRUE(r->isNetworkError());
      EXPECT_EQ(r->error(), "Refused redirect from https to http");
      EXPECT_EQ(r->data(), "");
      // The error text alone would not show whether the plain request had already gone out; the
      // counter shows that the transfer ended before curl followed the redirect.
      EXPECT_EQ(plainHits_, 0) << "the plain server was reached";
    } else {
      EXPECT_FALSE(r->isNetworkError()) << r->error();
      EXPECT_EQ(r->data(), c.body);
    }
  }
}

TEST_F(WebRequestTlsTest, AnUntrustedCertificateIsRefused) {
  WebRequest::SetTrustedAuthorities("");
  auto r = WebRequest::Get(tls_.Url("/landed"));
  SendAndFinish(*r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_EQ(r->data(), "");
}

// The certificate hook can only refuse: a handler that accepts everything
// does not make an untrusted chain pass, and one that refuses ends a request
// whose chain the platform trusts.
TEST_F(WebRequestTlsTest, TheCertificateHandlerCanOnlyRefuse) {
  struct Handler : platform::CertificateHandler {
    explicit Handler(bool answer) : answer(answer) {}
    bool ValidateCertificate(const platform::CertificateData& d) override {
      // Copies the data, because the object passed in lives only for the duration of the
      // verification callback. No lock is needed: the handshake runs inside the poll, on the
      // thread that steps the frames.
      seen.push_back(d);
      return answer;
    }
    bool answer;
    std::vector<platform::CertificateData> seen;
  };
  auto send = [&](bool answer) {
    auto handler = std::make_shared<Handler>(answer);
    auto r = WebRequest::Get(tls_.Url("/landed"));
    r->SetCertificateHandler(handler);
    SendAndFinish(*r);
    return std::make_pair(r, handler);
  };

  auto [accepted, standard] = send(true);
  EXPECT_FALSE(accepted->isNetworkError()) << accepted->error();
  EXPECT_EQ(accepted->data(), "secure");
  ASSERT_FALSE(standard->seen.empty());
  EXPECT_EQ(standard->seen.front().host, "127.0.0.1");
  EXPECT_TRUE(standard->seen.front().chainTrusted);
  ASSERT_FALSE(standard->seen.front().chain.empty());
  EXPECT_TRUE(platform::CertificateHandler::PassesStandardValidation(standard->seen.front()));
  // Same chain and same trusted flag with another host, so a refusal here can come only from
  // comparing the name.
  platform::CertificateData otherHost = standard->seen.front();
  otherHost.host = "127.0.0.2";
  EXPECT_FALSE(platform::CertificateHandler::PassesStandardValidation(otherHost)) << "the certificate names 127.0.0.1";

  auto [refused, refusing] = send(false);
  EXPECT_TRUE(refused->isNetworkError());
  EXPECT_EQ(refused->data(), "");
  EXPECT_FALSE(refusing->seen.empty()) << "asked on a fresh handshake, not skipped by a resumed one";

  WebRequest::SetTrustedAuthorities("");
  auto [untrusted, accepting] = send(true);
  EXPECT_TRUE(untrusted->isNetworkError()) << "accepting everything does not pass an untrusted chain";
  EXPECT_EQ(untrusted->data(), "");
  // The handler is consulted even when the chain has failed, and it is told so through
  // chainTrusted; its yes is then combined with that result and cannot change it.
  for (const auto& d : accepting->seen) EXPECT_FALSE(d.chainTrusted);
}

TEST_F(WebRequestTlsTest, TheGlobalResetForgetsTrustedAuthorities) {
  // A successful request goes first, so the failure after the reset can be put down to the
  // forgotten authorities and not to a server that never worked.
  auto trusted = WebRequest::Get(tls_.Url("/landed"));
  SendAndFinish(*trusted);
  EXPECT_FALSE(trusted->isNetworkError()) << trusted->error();

  platform::GlobalState::Reset();
  driver_ = std::make_unique<FixedStepDriver>();  // the reset took the clock back
  auto r = WebRequest::Get(tls_.Url("/landed"));
  SendAndFinish(*r);
  EXPECT_TRUE(r->isNetworkError()) << "the system's authorities again";
  EXPECT_EQ(r->data(), "");
}

TEST_F(WebRequestTest, SendIsOnceAndAbortBeforeSendWins) {
  platform::LogCapture log;
  auto r = WebRequest::Get(server_.Url("/hello"));
  SendAndFinish(*r);
  r->Send();
  EXPECT_TRUE(log.Contains("sent already"));
  EXPECT_EQ(r->data(), kHelloBody);

  auto aborted = WebRequest::Get(server_.Url("/hello"));
  // Aborting before Send marks the request done without creating a transfer. The later Send sees
  // that and returns with a warning, and the three frames after it give a wrongly started transfer
  // the chance to show itself.
  aborted->Abort();
  aborted->Send();
  driver_->Step(3);
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_EQ(aborted->data(), "");
}

}  // namespace
