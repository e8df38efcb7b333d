/*
 * Checks when chooseSoftwareRenderer sets the renderer variable: a value already there is kept,
 * and "cairo" is set when no graphics device is found. The fixture clears the variable before each
 * test and restores it afterwards, so the user's own setting does not sway the result.
 */
#include "graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Restores the renderer variable as the test found it.
class RendererVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv(wendra::kRendererVariable)) saved_ = value;
    unsetenv(wendra::kRendererVariable);
  }
  void TearDown() override {
    if (saved_) setenv(wendra::kRendererVariable, saved_->c_str(), 1);
    else unsetenv(wendra::kRendererVariable);
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(RendererVariable, ARendererTheUserNamedIsKept) {
  setenv(wendra::kRendererVariable, "gl", 1);
  EXPECT_FALSE(wendra::chooseSoftwareRenderer());
  EXPECT_STREQ(std::getenv(wendra::kRendererVariable), "gl");
}

TEST_F(RendererVariable, WithoutAGraphicsDeviceTheCairoRendererIsChosen) {
  if (wendra::hasRenderNode()) GTEST_SKIP() << "this machine has a graphics device";
  EXPECT_TRUE(wendra::chooseSoftwareRenderer());
  EXPECT_STREQ(std::getenv(wendra::kRendererVariable), "cairo");
}

}  // namespace
