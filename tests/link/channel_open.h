// Opening a channel in a test: that it opens (its reason in the failure's message),
// or why it does not.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "link/comm_channel.h"

namespace orna::testing {

inline ::testing::AssertionResult Opens(CommChannel& channel) {
  const OpenResult opened = channel.Open();
  if (opened) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the channel did not open: " << opened.reason;
}

// The reason of an open that fails; "(opened)" when it opens.
inline std::string OpenFailure(CommChannel& channel) {
  const OpenResult opened = channel.Open();
  return opened ? std::string("(opened)") : opened.reason;
}

}  // namespace orna::testing
