// Two games on one profile: while one holds it, a second plays but saves nothing (and says so),
// so the first one's records are never overwritten; once the first has gone, saving is back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/ProfileLock.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks what two games do when they share one preferences file. The test process plays the first
// game by holding the ProfileLock itself, and a real game process is the second. PlayOnce runs
// that game to its end and returns its exit code and error text; the waiting test forks instead,
// because it has to act while the game is still running. In both tests the order matters: take the
// lock, start the game, look at the files, let the lock go, then see that saving works.
struct GameRun {
  int code = -1;
  std::string err;
};

GameRun PlayOnce(const testing_support::TempFolder& data) {
  const fs::path errFile = data / "stderr.txt";
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR
                              "/app/velmora' --headless --autoplay --song 0 --prefs '" + (data / "prefs.json").string() +
                              "' >/dev/null 2>'" + errFile.string() + "'";
  const int status = std::system(command.c_str());
  GameRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

TEST(ProfileLock, ASecondGameOnTheProfilePlaysWithoutSavingAndTheFirstKeepsItsRecords) {
  testing_support::TempFolder data;
  {
    // Starts as true so that the check below proves Take set it to false.
    bool heldElsewhere = true;
    std::string message;
    // Held until the inner block closes, which is before the game plays alone below.
    const auto first = engine::ProfileLock::Take(data / "prefs.json", heldElsewhere, message);
    ASSERT_TRUE(first) << message;
    EXPECT_FALSE(heldElsewhere);
    std::ofstream(data / "prefs.json") << "{\n  \"first game's record\": 7\n}\n";
    const GameRun second = PlayOnce(data);
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.err.find("another game is running on this profile (" + (data / "prefs.json").string() + "): this one runs without saving"),
              std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("runs without saving"), std::string::npos) << second.err;
    std::ifstream prefs(data / "prefs.json");
    // Compared byte for byte, so even rewriting the same values in another layout would fail.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(prefs)), {}), "{\n  \"first game's record\": 7\n}\n");
    EXPECT_FALSE(fs::exists(data / "user-songs.json"));
  }
  const GameRun alone = PlayOnce(data);
  EXPECT_EQ(alone.code, 0) << alone.err;
  EXPECT_EQ(alone.err.find("another game"), std::string::npos) << alone.err;
  std::ifstream prefs(data / "prefs.json");
  const std::string saved((std::istreambuf_iterator<char>(prefs)), {});
  // The key the game did not write itself must survive its save.
  EXPECT_NE(saved.find("first game's record"), std::string::npos) << saved;
  // The text written by hand above is 31 bytes long, so more than 40 means the game added
  // something.
  EXPECT_GT(saved.size(), 40u) << "the game alone on the profile saves what it played: " << saved;
}

// Two processes: this one holds the profile; a game started with --wait-for-profile waits (and
// says so) instead of running without saving, then plays and saves once the lock is let go.
TEST(ProfileLock, AGameAskedToWaitStartsOnceTheOtherHasGoneAndSaves) {
  testing_support::TempFolder data;
  const fs::path errFile = data / "stderr.txt";
  bool heldElsewhere = false;
  std::string message;
  auto first = engine::ProfileLock::Take(data / "prefs.json", heldElsewhere, message);
  ASSERT_TRUE(first) << message;
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR
                              "/app/velmora' --headless --autoplay --song 0 --wait-for-profile --prefs '" +
                              (data / "prefs.json").string() + "' >/dev/null 2>'" + errFile.string() + "'";
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    // Closing it here keeps the lock from being inherited by the game through exec, which would
    // leave the game waiting for itself.
    first.reset();  // the child's copy of the descriptor; the lock stays with the parent's
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec failed. _exit leaves at once, so the child does not go on with the rest
    // of the tests.
    _exit(127);
  }
  auto readErr = [&] {
    std::ifstream in(errFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string err;
  // Polls for up to 100 times 50 ms, about five seconds, and stops as soon as the message appears.
  // Until the file exists, readErr gives an empty string.
  for (int i = 0; i < 100 && err.find("waiting for it to close") == std::string::npos; ++i) {
    usleep(50'000);
    err = readErr();
  }
  EXPECT_NE(err.find("another game is running on this profile (" + (data / "prefs.json").string() +
                     "): waiting for it to close"),
            std::string::npos)
      << err;
  int status = 0;
  // With WNOHANG, 0 means the child is still running; its process id would mean that it has
  // already ended.
  EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "the game did not wait: " << readErr();
  EXPECT_FALSE(fs::exists(data / "prefs.json")) << "nothing is written while the other game runs";

  first.reset();  // the other game closes
  // This wait blocks until the game has played and exited, so its files are complete when they are
  // read below.
  ASSERT_EQ(waitpid(game, &status, 0), game);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readErr();
  err = readErr();
  EXPECT_EQ(err.find("runs without saving"), std::string::npos) << err;
  std::ifstream prefs(data / "prefs.json");
  const std::string saved((std::istreambuf_iterator<char>(prefs)), {});
  EXPECT_GT(saved.size(), 40u) << "the game that waited saves what it played: " << saved;
}

}  // namespace
