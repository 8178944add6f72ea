// Shared set-up of the windows-layer tests: a fresh responder and default screen metrics per test,
// and a log that event handlers append to so that tests compare orders.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/responder.h"
#include "platform/ui/screen.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::Reset();
    responder = &ui::TestResponder::install();
  }
  void TearDown() override {
    ui::Screen::Reset();
    EXPECT_TRUE(responder->errors().empty()) << responder->errors().front();
  }
  // Appends to the log; handlers call it.
  void log(const std::string& s) { events.push_back(s); }

  ui::TestResponder* responder = nullptr;
  std::vector<std::string> events;
};
