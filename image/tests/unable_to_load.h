// Test check: the failure every unreadable image gives, whoever reads it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/report.h"

// Status 1, the fixed line on standard output, then one line on standard
// error that starts with errStart (the file's name and ": ", and as much of
// the problem as the test knows). Wrap in ASSERT_NO_FATAL_FAILURE before
// looking further into the failure.
inline void expectUnableToLoad(const std::optional<Failure>& failure, const std::string& errStart) {
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->exitStatus, 1);
  ASSERT_EQ(failure->messages.size(), 2u);
  EXPECT_EQ(failure->messages[0].stream, Stream::out);
  EXPECT_EQ(failure->messages[0].text, "\nUnable to load TGA File!\n");
  EXPECT_EQ(failure->messages[1].stream, Stream::err);
  const std::string& line = failure->messages[1].text;
  EXPECT_EQ(line.rfind(errStart, 0), 0u) << line;
  EXPECT_TRUE(!line.empty() && line.back() == '\n') << line;
}
