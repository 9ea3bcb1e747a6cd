#pragma once
// Test-only: each test starts from the one global reset with the test components
// registered and their call record empty, and leaves the engine reset.

#include <gtest/gtest.h>

#include "platform/assets/testing/TestComponents.h"
#include "platform/core/GlobalState.h"

namespace platform::testing {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    RegisterTestComponents();
    Widget::Calls().clear();
  }
  void TearDown() override { GlobalState::Reset(); }
};

}  // namespace platform::testing
