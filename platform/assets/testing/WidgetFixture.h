#pragma once
// Test-only: each test starts from a reset engine with the test components
// registered and their call record empty, and leaves the engine reset.

#include <gtest/gtest.h>

#include "platform/assets/testing/TestComponents.h"
#include "platform/core/PlayerLoop.h"

namespace platform::testing {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerLoop::Reset();
    RegisterTestComponents();
    Widget::Calls().clear();
  }
  void TearDown() override { PlayerLoop::Reset(); }
};

}  // namespace platform::testing
