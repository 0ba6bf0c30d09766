// The analytics bridge over our JSON-lines sink: "activated" at start and at each resume, one
// line per game event, nothing before the sink is initialised, and a file that cannot be written
// only logged.

#include "services/sdk_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "services/analytics_sink.h"
#include "services_world.h"

using Rovanta::AnalyticsSink;
using Rovanta::SDKManager;
using servicestest::LogCapture;
using servicestest::ServicesWorld;

namespace {

// Every line of the analytics file, parsed; a line that is no JSON object fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& dataDir) {
  // A missing file gives an empty vector, because the first getline fails at once, so a caller
  // that expects events has to check the count or the names.
  std::vector<nlohmann::json> out;
  std::ifstream in(dataDir / AnalyticsSink::kFileName);
  std::string line;
  while (std::getline(in, line)) {
    // The last argument turns parse exceptions off: a broken line becomes a discarded value, which
    // fails the object check below with its text shown.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(j.is_object()) << line;
    out.push_back(std::move(j));
  }
  return out;
}

// Keeps file order, so comparing the result checks order and number of events together. An object
// without a name shows up as "?" instead of vanishing from the list.
std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
  std::vector<std::string> names;
  for (const auto& j : lines) names.push_back(j.value("name", "?"));
  return names;
}

}  // namespace

TEST(SDKManagerAnalytics, StartAndEachGameEventWriteOneLineEach) {
  ServicesWorld w;
  LogCapture log;
  SDKManager* sdk = SDKManager::Instance();
  ASSERT_NE(sdk, nullptr);
  w.world.Frames(3);  // the engine's start-up resume is no second activation
  sdk->GameEvent("LevelSuccess_" + std::to_string(4));
  sdk->GameEvent("LevelSuccess_1");

  const auto lines = ReadLines(w.world.dataDir());
  EXPECT_EQ(Names(lines),
            (std::vector<std::string>{"activated", "LevelSuccess_4", "LevelSuccess_1"}));
  // regex_match must cover the whole string, so fractional seconds or a numeric offset in place of
  // the Z would fail.
  const std::regex isoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
  for (const auto& j : lines) {
    // This has to be an ASSERT: the entry is const, and indexing a const JSON object with an
    // absent key is undefined, while get on a non-string throws.
    ASSERT_TRUE(j.contains("time") && j["time"].is_string()) << j.dump();
    EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), isoTime)) << j.dump();
    // An event without parameters still carries an empty object, not null.
    EXPECT_EQ(j["parameters"], nlohmann::json::object()) << j.dump();
  }
  EXPECT_EQ(log.Count("====eventID===LevelSuccess_4"), 1);
}

TEST(SDKManagerAnalytics, EachResumeFromAPauseIsAnActivation) {
  ServicesWorld w;
  SDKManager::Instance();
  w.world.Frame();
  for (int i = 0; i < 2; ++i) {
    w.world.engine().SetApplicationPaused(true);
    w.world.Frame();
    w.world.engine().SetApplicationPaused(false);
    w.world.Frame();
  }
  // One activation from the start plus one for each of the two resumes makes three; the pauses
  // themselves write nothing.
  EXPECT_EQ(Names(ReadLines(w.world.dataDir())),
            (std::vector<std::string>{"activated", "activated", "activated"}));
}

TEST(SDKManagerAnalytics, InstanceFindsTheBridgeOfTheSceneOrMakesOneThatOutlivesLoads) {
  ServicesWorld w;
  engine::SceneManager::Register(0, "WithBridge", [](engine::SceneBuild&) {
    engine::GameObject::Create("Analytics")->AddComponent<SDKManager>();
  });
  engine::SceneManager::Register(1, "Empty", [](engine::SceneBuild&) {});

  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(0));
  SDKManager* inScene = SDKManager::Instance();
  ASSERT_NE(inScene, nullptr);
  EXPECT_EQ(inScene->gameObject()->name(), "Analytics");

  // Scene 1 builds no objects, so a bridge found after this load can only be the one carried over
  // or a newly made one; the pointer and the count below rule out the latter.
  engine::SceneManager::LoadScene(1);
  w.world.Frames(2);
  EXPECT_EQ(SDKManager::Instance(), inScene) << "kept across the scene load";
  EXPECT_EQ(engine::FindObjectsOfType<SDKManager>().size(), 1u);
  EXPECT_EQ(Names(ReadLines(w.world.dataDir())), std::vector<std::string>{"activated"});
}

TEST(SDKManagerAnalytics, MadeWhenTheSceneHasNone) {
  ServicesWorld w;
  SDKManager* made = SDKManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "SDKManager");
  EXPECT_EQ(SDKManager::Instance(), made);
  EXPECT_EQ(engine::FindObjectsOfType<SDKManager>().size(), 1u);
}

TEST(AnalyticsSinkOperations, EventsBeforeInitAreDroppedAndParametersAreWritten) {
  ServicesWorld w;
  AnalyticsSink& sink = AnalyticsSink::Get();
  sink.LogAppEvent("TooEarly");
  sink.ActivateApp();
  EXPECT_FALSE(std::filesystem::exists(w.world.dataDir() / AnalyticsSink::kFileName));

  bool completed = false;
  sink.Init([&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_TRUE(sink.IsInitialized());
  sink.LogAppEvent("Spin", {{"sector", "3"}, {"gold", "1.2K"}});

  const auto lines = ReadLines(w.world.dataDir());
  // A size of one also shows that the two early calls were not queued and written out by Init.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "Spin");
  // JSON objects compare by key and value, so the order in which the parameters were passed does
  // not matter. The "3" must stay a string.
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"gold", "1.2K"}, {"sector", "3"}}));
}

TEST(AnalyticsSinkOperations, AFileThatCannotBeWrittenIsLoggedAndSkipped) {
  ServicesWorld w;
  // A folder where the file should be: no open can succeed, whoever runs the test.
  std::filesystem::create_directory(w.world.dataDir() / AnalyticsSink::kFileName);
  // Capturing starts before the bridge exists, so that the failed write of its activation is
  // counted too.
  LogCapture log;
  SDKManager* sdk = SDKManager::Instance();
  sdk->GameEvent("LevelSuccess_2");
  w.world.Frames(2);
  EXPECT_EQ(log.Count("cannot write"), 2) << "the activation and the event";
  EXPECT_TRUE(std::filesystem::is_directory(w.world.dataDir() / AnalyticsSink::kFileName));
}

TEST(SDKManagerAnalytics, TheFileIsUserOnlyAndAFifoInItsPlaceNeverHoldsTheGame) {
  {
    ServicesWorld w;
    // With a umask of 0 the mode read below is the one requested at creation; a stricter umask
    // could turn 0666 into 0600 and hide the difference. The umask belongs to the whole process,
    // so it is put back after the frame.
    const mode_t old = ::umask(0);
    SDKManager::Instance();
    w.world.Frame();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((w.world.dataDir() / AnalyticsSink::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  ServicesWorld w;
  const std::filesystem::path file = w.world.dataDir() / AnalyticsSink::kFileName;
  // mkfifo fails if the path already exists; remove just returns false when there is nothing to
  // delete.
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // With no reader and with one: either way the event is skipped, never waited on.
  auto written = std::async(std::launch::async, [] {
    LogCapture log;
    SDKManager::Instance()->GameEvent("LevelSuccess_2");
    return log.Count("skipped");
  });
  ASSERT_EQ(written.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // At least one, since this first Instance call also makes the bridge, whose activation may be
  // skipped as well.
  EXPECT_GE(written.get(), 1);
  // O_NONBLOCK lets the read end open without waiting for a writer. From here on a non-blocking
  // open for writing would succeed, so a missing reader can no longer be what stops the event.
  const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SDKManager::Instance()->GameEvent("LevelSuccess_3");
  char byte;
  // An empty FIFO reads as 0 without a writer and as -1 while one holds it open; a single written
  // byte would give 1.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
  ::close(reader);
}
