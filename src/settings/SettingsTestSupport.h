#pragma once
// Helpers for this folder's tests and the layers above: a fixture that
// starts each test from the process's start state.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/Channel.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace settings_test {

// Starts every test from the process's start state (the world, the settings
// and every other registered static) and puts it back afterwards.
class SettingsStateTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
};

}  // namespace settings_test
