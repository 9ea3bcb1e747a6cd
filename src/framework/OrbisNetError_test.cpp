/*
 * Checks which finished web requests Tools::OrbisNetError counts as failures and which line it
 * logs for them. Each test runs a real request to its end on the player loop and opens its
 * LogCapture afterwards, so that the captured lines come from the call under test. A 404 and a
 * failed connection count as failures; a 500 and a null request do not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Tools.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/web/WebRequest.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/Debug.h"

using platform::FixedStepDriver;
using platform::LogCapture;
using platform::LogType;
using platform::PlayerLoop;
using platform::WebRequest;
using platform::testing::RunUntilDone;
using platform::testing::TestHttpServer;
using Vexor::Tools;

namespace {

// Real requests against a loopback server, finished by the player loop.
class OrbisNetErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    driver_ = std::make_unique<FixedStepDriver>();
    // The path chooses the answer: "/status/404" is answered with code 404, so a test picks its
    // error by address alone.
    server_.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status", "text/plain");
    });
    server_.Start();
  }
  void TearDown() override {
    server_.Stop();
    platform::GlobalState::Reset();
  }

  std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> r) {
    r->Send();
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(RunUntilDone(*driver_, *r)) << r->url();
    return r;
  }

  TestHttpServer server_;
  std::unique_ptr<FixedStepDriver> driver_;
};

TEST_F(OrbisNetErrorTest, MissingAddressIsReportedWithTheRequestFilledIn) {
  auto r = Finished(WebRequest::Get(server_.Url("/status/404")));
  LogCapture log;
  EXPECT_TRUE(Tools::OrbisNetError(r.get()));
  auto records = log.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].type, LogType::Error);
  EXPECT_EQ(records[0].text, "地址不存在 URL=" + server_.Url("/status/404") +
                                 ",responseCode=404,error=HTTP/1.1 404 Not Found,method=GET");
}

TEST_F(OrbisNetErrorTest, NetworkErrorIsReportedWithTheRequestFilledIn) {
  // No server listens on this port, so no HTTP answer arrives and the line below shows
  // responseCode=0.
  const std::string url = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/cfg";
  auto r = Finished(WebRequest::PostForm(url, {{"deviceid", "d1"}}));
  ASSERT_TRUE(r->isNetworkError());
  LogCapture log;
  EXPECT_TRUE(Tools::OrbisNetError(r.get()));
  auto records = log.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].type, LogType::Error);
  // The error text comes from the request itself; the test fixes the layout of the line, not the
  // transport's wording.
  EXPECT_EQ(records[0].text,
            "网络错误请检查网络连接 URL=" + url + ",responseCode=0,error=" + r->error() + ",method=POST");
}

TEST_F(OrbisNetErrorTest, OtherHttpErrorsAndNoRequestAreNotFailures) {
  auto r = Finished(WebRequest::Get(server_.Url("/status/500")));
  // Makes sure the request did fail, so that the false below is a decision about code 500.
  ASSERT_TRUE(r->isHttpError());
  LogCapture log;
  EXPECT_FALSE(Tools::OrbisNetError(r.get()));
  EXPECT_FALSE(Tools::OrbisNetError(nullptr));
  EXPECT_EQ(log.size(), 0u) << ::testing::PrintToString(log.texts());
}

TEST_F(OrbisNetErrorTest, AClosedLogGateStillReportsTheFailure) {
  auto r = Finished(WebRequest::Get(server_.Url("/status/404")));
  // Closed after the request is done; the result must stay true although nothing is written.
  LogSwitch::IS_DEBUG = false;
  LogCapture log;
  EXPECT_TRUE(Tools::OrbisNetError(r.get()));
  EXPECT_EQ(log.size(), 0u);
}

}  // namespace
