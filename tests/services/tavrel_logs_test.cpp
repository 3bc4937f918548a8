/*
 * Pins which messages get past the log threshold and what text reaches the engine's channels. The
 * threshold is set through a static call and is shared state, so the table test holds a guard
 * while it changes it. Engine log captures count what came through.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/TavrelLogs.h"
#include "services/ServicesTestKit.h"

using Tavrel::LogLevel;
using Tavrel::TavrelLogs;

// A plain message prints when its level is not below the threshold: at DEBUG, levels 2, 3 and 4
// pass while 0 and 1 are dropped. It lands on the Info channel whatever its level. Warnings stop
// once the threshold reaches ERROR, errors only at OFF.
TEST(TavrelLogs, ThresholdTable) {
  services_test::LogLevelGuard restore;
  struct Row {
    LogLevel threshold;
    bool logPrints[5];  // Log(..., level) for ALL, INFO, DEBUG, ERROR, OFF
    bool warningPrints;
    bool errorPrints;
  };
  const Row rows[] = {
      {LogLevel::ALL, {true, true, true, true, true}, true, true},
      {LogLevel::INFO, {false, true, true, true, true}, true, true},
      {LogLevel::DEBUG, {false, false, true, true, true}, true, true},
      {LogLevel::ERROR, {false, false, false, true, true}, false, true},
      {LogLevel::OFF, {false, false, false, false, true}, false, false},
  };
  for (const Row& row : rows) {
    TavrelLogs::SetLogLevel(row.threshold);
    for (int level = 0; level <= 4; ++level) {
      // A fresh capture per message keeps the expected count at 0 or 1.
      engine::LogCapture capture;
      TavrelLogs::Log("message", static_cast<LogLevel>(level));
      EXPECT_EQ(capture.Count(engine::LogChannel::Info), row.logPrints[level] ? 1 : 0)
          << "threshold " << static_cast<int>(row.threshold) << ", message level " << level;
    }
    engine::LogCapture capture;
    TavrelLogs::LogWarning("careful");
    TavrelLogs::LogError("broken");
    EXPECT_EQ(capture.Count(engine::LogChannel::Warning), row.warningPrints ? 1 : 0)
        << "threshold " << static_cast<int>(row.threshold);
    EXPECT_EQ(capture.Count(engine::LogChannel::Error), row.errorPrints ? 1 : 0)
        << "threshold " << static_cast<int>(row.threshold);
  }
}

// Sets no threshold itself, so the level in force on entry must let INFO messages and warnings
// through.
TEST(TavrelLogs, EveryChannelGetsThePrefixAndTheTextUnchanged) {
  engine::LogCapture capture;
  TavrelLogs::Log("a\nb", LogLevel::INFO);
  TavrelLogs::LogWarning("w");
  TavrelLogs::LogError("e");
  EXPECT_EQ(capture.Texts(engine::LogChannel::Info), std::vector<std::string>{"TavrelLog : a\nb"});
  EXPECT_EQ(capture.Texts(engine::LogChannel::Warning), std::vector<std::string>{"TavrelLog : w"});
  EXPECT_EQ(capture.Texts(engine::LogChannel::Error), std::vector<std::string>{"TavrelLog : e"});
}
