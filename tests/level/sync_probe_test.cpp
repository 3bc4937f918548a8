// The sync probe on a running level: each frame's road and heard positions go into the report,
// with what the backend said about the frame before (when it was shown) and about the device
// (its underruns), so the report's file and summary tell a run's real figures.
#include <gtest/gtest.h>

#include "engine/audio/AudioDeviceStatus.h"
#include "engine/render/FrameShown.h"
#include "game/level/SyncReport.h"
#include "level/LevelRig.h"

using namespace level_test;

TEST(SyncProbe, RecordsEachPlayedFrameWithTheShownMomentAndTheDevicesUnderruns) {
  RigOptions options;
  options.events = {Point(600 * 30, kRed)};
  LevelRig rig(options);
  rig.Load();
  SyncReport report;
  rig.koreo->Object().AddComponent<SyncProbe>().report = &report;
  rig.Tap();
  rig.StepSeconds(4);  // the music starts two seconds after the tap
  const int recorded = report.Figures().frames;
  EXPECT_GT(recorded, 50) << "a sample a frame once the song plays";
  EXPECT_EQ(report.Figures(0.005, true).frames, 0) << "no frame was reported shown";

  auto& shown = rig.world.Service<engine::FrameShown>();
  shown.frame = rig.world.time().frameCount - 1;  // the last frame recorded
  shown.lateSeconds = 0.010;
  shown.shownSteadySeconds = 77;
  rig.world.Service<engine::AudioDeviceStatus>().underruns = 4;
  rig.Step();
  EXPECT_EQ(report.Underruns(), 4);
  const SyncFigures measured = report.Figures(0.005, true);
  EXPECT_EQ(measured.frames, 1);
  EXPECT_NEAR(measured.meanSigned, -0.010, 0.003) << "road and heard agree; seen 10 ms late";
  EXPECT_NE(report.Summary().find("; underruns 4"), std::string::npos) << report.Summary();
}
