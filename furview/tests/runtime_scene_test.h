// A GL test of furview's session: it runs in the runtime folder (the
// shaders, textures and models are found as furview finds them) and
// releases the session, with the context still current, before going back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "furview/session.h"
#include "testsupport/gl_context.h"

class RuntimeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FUR_REQUIRE_GL();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(FUR_RUNTIME_DIR);
  }

  void TearDown() override {
    session.reset();
    if (!previous.empty()) std::filesystem::current_path(previous);
  }

  std::filesystem::path previous;
  std::unique_ptr<FurviewSession> session;
};
