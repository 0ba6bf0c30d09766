#pragma once
// Plays a scenario file against the running game: scripted input (taps on UI paths, presses,
// drags, the back key), app pauses, wall-clock moves, store preparation, and checks of texts,
// active flags, stores and the scene. Exit status 0 only if every check held.
//
// One command per line, `#` starts a comment (outside quotes):
//   wait SECONDS · frames N · tap PATH · press X Y · release · drag X1 Y1 X2 Y2 SECONDS ·
//   key escape · pause · resume · clock +MINUTES / -MINUTES · set pref|save KEY JSON ·
//   expect text PATH "TEXT" · expect active PATH true|false · expect pref|save KEY JSON ·
//   expect scene N · expect analytics NAME COUNT · dump
// and, before any command that needs the game world, `start N` (a build index or a scene name)
// to begin at that scene instead of the one the command line gave. Checks read the world as it
// is at their line: right after the first scene is built no frame has run yet (Awake has, Start
// has not).
// `expect analytics NAME COUNT` counts the lines named NAME in the data folder's analytics.jsonl
// ("activated" once per start and resume, "LevelSuccess_2", ...).
// Positions are canvas units with the origin at the bottom-left. A PATH ("Panel/BtnBuy") names
// the first object, depth first over the loaded scenes, whose chain of names from its root ends
// with it; a leading "/" asks for the whole chain. Paths with spaces go in double quotes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace app {

class ScriptRunner {
 public:
  static constexpr int kAllHeld = 0;
  static constexpr int kCheckFailed = 1;
  static constexpr int kBadScript = 2;
  // Limits on a scenario file: its size, a line's length, how far one `clock` line moves.
  static constexpr size_t kMaxScriptBytes = 1u << 20;
  static constexpr size_t kMaxLineLength = 4096;
  static constexpr double kMaxClockMinutes = 1e10;

  // Builds the first scene by build index; false if it cannot be built.
  using StartScene = std::function<bool(int buildIndex)>;
  // Runs one frame of the game as its main loop would.
  using RunFrame = std::function<void()>;

  // Reads and parses the whole file before anything runs. False (with every bad line reported
  // on stderr as FILE:LINE) for an unreadable file, a file that is not a regular file or is over
  // the size limit, or a malformed line. A UTF-8 byte-order mark at the start is skipped.
  bool Load(const std::filesystem::path& file);
  // The same for text in memory; `name` stands for the file in messages.
  bool Parse(std::string_view text, std::string name = "script");

  // Runs the parsed commands. The first scene is built right before the first command that needs
  // the game world, so `set` and `clock` lines before it prepare what the scene reads. Returns
  // kAllHeld, or kCheckFailed when a check or a step failed (each failure printed on stderr with
  // its line, what was expected and what was found).
  int Run(int firstScene, const StartScene& startScene, const RunFrame& runFrame);

  // True once the game asked to quit and its quit hooks ran.
  bool quitDispatched() const { return quitDispatched_; }
  int checks() const { return checks_; }
  int failures() const { return failures_; }

  // The first object whose chain of names ends with `path`; with activeOnly, only objects active
  // in the hierarchy count.
  static engine::GameObject* FindPath(std::string_view path, bool activeOnly);
  // Both stores and every loaded scene's objects (names, active flags, texts) as JSON.
  static nlohmann::ordered_json Dump();

 private:
  enum class Kind {
    Start,
    Wait,
    Frames,
    Tap,
    Press,
    Release,
    Drag,
    Key,
    Pause,
    Resume,
    Clock,
    SetPref,
    SetSave,
    ExpectText,
    ExpectActive,
    ExpectPref,
    ExpectSave,
    ExpectScene,
    ExpectAnalytics,
    Dump
  };
  struct Command {
    Kind kind;
    int line = 0;
    std::string text;  // the line as written, for messages
    std::string path;  // PATH or KEY; a scene name for `expect scene NAME`
    std::vector<double> numbers;
    nlohmann::json value;  // JSON argument, expected text, true/false
    int key = 0;           // engine::KeyCode
  };

  bool ParseLine(std::string_view line, int number, Command& out, std::string& error) const;
  bool Execute(const Command& c);
  bool NeedsWorld(Kind kind) const;
  bool AdvancesTime(Kind kind) const;
  void Frames(long n);
  void Fail(const Command& c, const std::string& expected, const std::string& found);
  void StepError(const Command& c, const std::string& message);
  engine::Vector2 CanvasToScreen(engine::Vector2 canvasPoint) const;
  // Lines named `name` in the analytics file (0 when there is none).
  static int CountAnalytics(std::string_view name);

  std::string name_ = "script";
  std::vector<Command> commands_;
  RunFrame runFrame_;
  bool quitDispatched_ = false;
  int quitLine_ = 0;
  int currentLine_ = 0;
  int checks_ = 0;
  int failures_ = 0;
  bool warnedAfterQuit_ = false;
};

}  // namespace app
