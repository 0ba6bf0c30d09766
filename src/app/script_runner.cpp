/*
 * Plays a scenario against the running game and reports which checks held. Load and Parse turn the
 * text into a list of commands before anything runs; Run then walks that list, with Execute
 * sending input, running frames through the caller's callback and comparing game state with what
 * the script expects. The first scene is built late, at the first command that needs the world, so
 * stores and clock can be set ahead of it. Once the game quits, commands that run frames are
 * skipped, while checks and dumps go on. Failures are counted in members, and that count picks the
 * final status.
 */
#include "app/script_runner.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/input/screen.h"
#include "engine/resources/json_file.h"
#include "engine/resources/text_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/analytics_sink.h"

namespace app {
namespace {

using nlohmann::json;

// Returns a view into the caller's text, so it must not outlive that text; blank input gives an
// empty view. '\r' is in the set, so lines ending in CRLF leave nothing behind.
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The line without its comment: `#` outside double quotes starts one.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Steps over the escaped character, so the \" in "a\"#b" does not end the string and the #
    // after it stays text.
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      // The # needs no blank before it: `tap A#1` is read as `tap A`, so a name holding # has to
      // be quoted.
      return line.substr(0, i);
    }
  }
  return line;
}

// Takes the next token off `rest`: a bare word, or a double-quoted string with JSON escapes.
bool NextToken(std::string_view& rest, std::string& token, std::string& error) {
  // On success `rest` starts right after the token. On failure `token` is empty and `error` gives
  // the reason, which several callers replace with the usage of their command.
  rest = Trim(rest);
  token.clear();
  if (rest.empty()) {
    error = "an argument is missing";
    return false;
  }
  if (rest.front() != '"') {
    size_t end = rest.find_first_of(" \t");
    token = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return true;
  }
  size_t i = 1;
  for (; i < rest.size(); ++i) {
    if (rest[i] == '\\') {
      ++i;
    } else if (rest[i] == '"') {
      break;
    }
  }
  // The skip after a backslash can carry `i` past the end, so >= covers a trailing backslash as
  // well as a missing quote.
  if (i >= rest.size()) {
    error = "a quoted string is not closed";
    return false;
  }
  // The slice keeps both quotes, which makes it a JSON string literal whose escapes the parser
  // resolves. With exceptions off, a bad escape yields a discarded value, and that is no string.
  json parsed = json::parse(rest.substr(0, i + 1), nullptr, false);
  if (!parsed.is_string()) {
    error = "a quoted string has a bad escape";
    return false;
  }
  token = parsed.get<std::string>();
  rest = rest.substr(i + 1);
  return true;
}

// Accepts the token only if all of it is one finite number. from_chars knows no plus sign, so a
// single one is stepped over: "+5" gives 5, while "5s" fails at `ptr == end` and "inf" at
// isfinite.
bool ParseNumber(const std::string& token, double& out) {
  const char* begin = token.data();
  const char* end = begin + token.size();
  if (begin != end && *begin == '+') ++begin;
  // One sign at most: "+-5" is no number.
  if (begin != end && *begin == '+') return false;
  if (token.size() > 1 && token[0] == '+' && token[1] == '-') return false;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Names split by '/', with one optional slash in front: "/Canvas/Shop" passes, while "/", "a//b"
// and "a/" fail because a name in them is empty.
bool ValidPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    size_t len = (slash == std::string_view::npos ? path.size() : slash) - start;
    if (len == 0) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// "a/b" gives "a" and "b", as views into `path`. A leading slash would add an empty first name, so
// FindPath removes it before calling.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// JSON text of any value for a message; bytes that are not UTF-8 (a script may name a path or
// expect a text in any bytes) show as U+FFFD instead of throwing.
template <typename J>
std::string DumpText(const J& value, int indent = -1) {
  return value.dump(indent, ' ', false, J::error_handler_t::replace);
}

// Texts in messages are shown quoted and escaped, which makes blanks at the ends and line breaks
// visible.
std::string Quote(const std::string& s) { return DumpText(json(s)); }

// Recurses through the children. "active" is the object's own flag, so a child under a hidden
// parent can still show true. "text" and "children" are left out where there is nothing to show.
nlohmann::ordered_json Tree(const engine::GameObject* o) {
  nlohmann::ordered_json node;
  node["name"] = o->name();
  node["active"] = o->activeSelf();
  if (auto* text = o->GetComponent<engine::Text>()) node["text"] = text->text();
  auto children = nlohmann::ordered_json::array();
  for (engine::Transform* child : o->transform()->children()) {
    children.push_back(Tree(child->gameObject()));
  }
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

// Gathers the parentless objects of the whole engine, whatever their scene, into a list, so
// callers do their walking after ForEachObject has finished.
std::vector<engine::GameObject*> Roots() {
  std::vector<engine::GameObject*> roots;
  engine::Engine::Get().ForEachObject([&](engine::GameObject* o) {
    if (!o->transform()->parent()) roots.push_back(o);
  });
  return roots;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parsing

bool ScriptRunner::Load(const std::filesystem::path& file) {
  // kMaxScriptBytes is passed as the size limit. Only the file's name, without its folder, goes on
  // to Parse as the prefix of messages.
  std::string error;
  std::optional<std::string> text = engine::ReadTextFile(file, kMaxScriptBytes, &error);
  if (!text) {
    fmt::print(stderr, "cannot read the script: {}\n", error);
    return false;
  }
  return Parse(*text, file.filename().string());
}

// Goes on after a malformed line so that one run reports them all. False means at least one line
// was refused; the good ones are in `commands_` all the same.
bool ScriptRunner::Parse(std::string_view text, std::string name) {
  name_ = std::move(name);
  commands_.clear();
  // Editors may start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool ok = true;
  int number = 0;
  size_t pos = 0;
  // With <= the text after the last newline counts as a line too, even when empty; `pos` then
  // becomes size + 1 and ends the loop. Blank and comment lines are numbered as well, so messages
  // match an editor's count.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // Measured on the raw line, so comments and a trailing '\r' count towards the limit.
    if (raw.size() > kMaxLineLength) {
      fmt::print(stderr, "{}:{}: malformed line: {} characters, more than the {} a line may have\n",
                 name_, number, raw.size(), kMaxLineLength);
      ok = false;
      continue;
    }
    std::string_view line = Trim(StripComment(raw));
    if (line.empty()) continue;
    Command c;
    std::string error;
    if (!ParseLine(line, number, c, error)) {
      fmt::print(stderr, "{}:{}: malformed line: {}\n  {}\n", name_, number, Trim(raw), error);
      ok = false;
      continue;
    }
    commands_.push_back(std::move(c));
  }
  return ok;
}

// Each branch takes its arguments off `rest` and leaves them in the command's fields, where Run
// and Execute read them by position. Leftover text is an error. On false, `error` is set and the
// caller drops the command.
bool ScriptRunner::ParseLine(std::string_view line, int number, Command& c,
                             std::string& error) const {
  c.line = number;
  c.text = std::string(line);
  std::string_view rest = line;
  std::string word;
  // The line is not blank here, so this can fail only on a bad quoted string. `word` is then empty
  // and ends up in the unknown-command branch.
  NextToken(rest, word, error);

  auto numbers = [&](int count, const char* names) {
    for (int i = 0; i < count; ++i) {
      std::string token;
      double v;
      if (!NextToken(rest, token, error) || !ParseNumber(token, v)) {
        error = fmt::format("'{}' takes {}", word, names);
        return false;
      }
      c.numbers.push_back(v);
    }
    return true;
  };
  auto path = [&]() {
    if (!NextToken(rest, c.path, error)) {
      error = fmt::format("'{}' needs a PATH", word);
      return false;
    }
    if (!ValidPath(c.path)) {
      error = fmt::format("'{}' is no PATH (names separated by '/')", c.path);
      return false;
    }
    return true;
  };
  auto jsonRest = [&](const char* what) {
    std::string_view t = Trim(rest);
    // Claims the whole remainder of the line, so the JSON may contain blanks but nothing may
    // follow it: `5 6` is refused as not being one value.
    rest = {};
    if (t.empty()) {
      error = fmt::format("{} is missing", what);
      return false;
    }
    // Depth is judged on the text, so a value nested too deeply is refused before it is built.
    if (engine::JsonNestingDepth(t) > engine::kMaxJsonDepth) {
      error = fmt::format("{} is nested deeper than {} levels", what, engine::kMaxJsonDepth);
      return false;
    }
    c.value = json::parse(t, nullptr, false);
    if (c.value.is_discarded()) {
      error = fmt::format("{} is not JSON: {}", what, t);
      return false;
    }
    return true;
  };
  // "pref|save KEY JSON", the kind word already read into `which`.
  auto store = [&](const std::string& which, Kind pref, Kind save) {
    if (which != "pref" && which != "save") {
      error = fmt::format("'{}' is followed by pref or save", word);
      return false;
    }
    c.kind = which == "pref" ? pref : save;
    // The key may be quoted, and "" reads as a valid but empty token, hence the extra test for an
    // empty key.
    if (!NextToken(rest, c.path, error) || c.path.empty()) {
      error = "a KEY is missing";
      return false;
    }
    return jsonRest("the JSON value");
  };
  auto nothingMore = [&]() {
    if (!Trim(rest).empty()) {
      error = fmt::format("unexpected '{}' at the end", Trim(rest));
      return false;
    }
    return true;
  };

  if (word == "start") {
    c.kind = Kind::Start;
    if (!NextToken(rest, c.path, error))
      return error = "'start' needs a scene number or name", false;
    double n;
    // `start 3` fills both `path` and `numbers`, `start Hub` only `path`; Run tells the two apart
    // by whether `numbers` is empty. "2.5" is an error and not a scene name.
    if (ParseNumber(c.path, n)) {
      // The comma operator stores the message first and then yields false as the result; the same
      // form is used throughout this function.
      if (n != std::floor(n) || n < 0) return error = "a scene number is whole, 0 or more", false;
      c.numbers.push_back(n);
    }
  } else if (word == "wait") {
    c.kind = Kind::Wait;
    if (!numbers(1, "SECONDS")) return false;
    if (c.numbers[0] < 0) return error = "SECONDS must not be negative", false;
  } else if (word == "frames") {
    c.kind = Kind::Frames;
    if (!numbers(1, "N")) return false;
    double n = c.numbers[0];
    if (n < 0 || n != std::floor(n)) return error = "N must be a whole number, 0 or more", false;
  } else if (word == "tap") {
    c.kind = Kind::Tap;
    if (!path()) return false;
  } else if (word == "press") {
    c.kind = Kind::Press;
    if (!numbers(2, "X Y")) return false;
  } else if (word == "release") {
    c.kind = Kind::Release;
  } else if (word == "drag") {
    c.kind = Kind::Drag;
    if (!numbers(5, "X1 Y1 X2 Y2 SECONDS")) return false;
    if (c.numbers[4] < 0) return error = "SECONDS must not be negative", false;
  } else if (word == "key") {
    c.kind = Kind::Key;
    std::string name;
    if (!NextToken(rest, name, error)) return error = "'key' needs a key name", false;
    auto key = engine::KeyCodeFromName(name);
    if (!key)
      return error = fmt::format("unknown key '{}' (escape, space, return, ...)", name), false;
    c.key = static_cast<int>(*key);
  } else if (word == "pause") {
    c.kind = Kind::Pause;
  } else if (word == "resume") {
    c.kind = Kind::Resume;
  } else if (word == "clock") {
    c.kind = Kind::Clock;
    std::string token;
    double minutes;
    // The sign is compulsory although ParseNumber could do without it: `clock 5` is refused,
    // `clock +5` moves five minutes ahead.
    if (!NextToken(rest, token, error) || (token[0] != '+' && token[0] != '-') ||
        !ParseNumber(token, minutes)) {
      return error = "'clock' takes +MINUTES or -MINUTES", false;
    }
    // Far beyond the range of dates the game's clock keeps, and the seconds still fit.
    if (std::abs(minutes) > kMaxClockMinutes) {
      return error = fmt::format("'clock' moves at most {:g} minutes", kMaxClockMinutes), false;
    }
    c.numbers.push_back(minutes);
  } else if (word == "set") {
    std::string which;
    // The result can be ignored: a missing word leaves `which` empty, and `store` refuses that.
    NextToken(rest, which, error);
    return store(which, Kind::SetPref, Kind::SetSave);
  } else if (word == "expect") {
    std::string what;
    if (!NextToken(rest, what, error)) return error = "'expect' needs what to check", false;
    if (what == "text") {
      c.kind = Kind::ExpectText;
      if (!path()) return false;
      // Tested ahead of the JSON parse so that a bare word gets the hint about quotes instead of a
      // JSON error.
      if (Trim(rest).empty() || Trim(rest).front() != '"') {
        return error = "the expected TEXT goes in double quotes", false;
      }
      if (!jsonRest("the expected TEXT")) return false;
      if (!c.value.is_string()) return error = "the expected TEXT is one quoted string", false;
      return true;
    }
    if (what == "active") {
      c.kind = Kind::ExpectActive;
      std::string flag;
      if (!path()) return false;
      if (!NextToken(rest, flag, error) || (flag != "true" && flag != "false")) {
        return error = "'expect active PATH' is followed by true or false", false;
      }
      c.value = flag == "true";
    } else if (what == "pref" || what == "save") {
      return store(what, Kind::ExpectPref, Kind::ExpectSave);
    } else if (what == "scene") {
      c.kind = Kind::ExpectScene;
      if (!NextToken(rest, c.path, error)) return error = "'expect scene' needs N", false;
      double n;
      if (ParseNumber(c.path, n)) {
        if (n != std::floor(n)) return error = "a scene number is whole", false;
        c.numbers.push_back(n);
      }
    } else if (what == "analytics") {
      c.kind = Kind::ExpectAnalytics;
      std::string count;
      double n = 0;
      // A count of 0 is accepted and checks that the event is not in the file.
      if (!NextToken(rest, c.path, error) || !NextToken(rest, count, error) ||
          !ParseNumber(count, n) || n < 0 || n != std::floor(n)) {
        return error = "'expect analytics' needs NAME and a count", false;
      }
      c.numbers.push_back(n);
    } else {
      return error = fmt::format(
                 "cannot expect '{}' (text, active, pref, save, scene, analytics)", what),
             false;
    }
  } else if (word == "dump") {
    c.kind = Kind::Dump;
  } else {
    return error = fmt::format("unknown command '{}'", word), false;
  }
  return nothingMore();
}

// ---------------------------------------------------------------------------------------------
// Running

bool ScriptRunner::NeedsWorld(Kind kind) const {
  switch (kind) {
    case Kind::Start:
    case Kind::Clock:
    case Kind::SetPref:
    case Kind::SetSave:
    case Kind::ExpectPref:
    case Kind::ExpectSave:
      return false;
    default:
      return true;
  }
}

// These commands are skipped after a quit. A new kind that calls Frames has to be listed here,
// since the default says it runs none.
bool ScriptRunner::AdvancesTime(Kind kind) const {
  switch (kind) {
    case Kind::Wait:
    case Kind::Frames:
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release:
    case Kind::Drag:
    case Kind::Key:
      return true;
    default:
      return false;
  }
}

// Returns kAllHeld, kCheckFailed or kBadScript. `firstScene` is the fallback when the script has
// no `start`; with several, the last one before the world is built wins. A script that touches
// only stores never builds a scene.
int ScriptRunner::Run(int firstScene, const StartScene& startScene, const RunFrame& runFrame) {
  runFrame_ = runFrame;
  bool started = false;
  for (const Command& c : commands_) {
    if (c.kind == Kind::Start) {
      int index = c.numbers.empty() ? engine::SceneManager::BuildIndexOf(c.path)
                                    : static_cast<int>(c.numbers[0]);
      // By now the scene has been built from `firstScene`, so a later `start` could no longer take
      // effect.
      if (started) {
        StepError(c, "'start' must come before the first command that needs the game world");
        break;
      }
      if (index < 0 || index >= engine::SceneManager::sceneCountInBuildSettings()) {
        StepError(c, fmt::format("no scene {} in the build list", Quote(c.path)));
        break;
      }
      firstScene = index;
      continue;
    }
    if (!started && NeedsWorld(c.kind)) {
      started = true;
      // Without a scene nothing further can be checked, so this returns at once and skips the
      // summary line.
      if (!startScene(firstScene)) {
        fmt::print(stderr, "{}:{}: the first scene ({}) could not be built\n", name_, c.line,
                   firstScene);
        return kBadScript;
      }
    }
    if (quitDispatched_ && AdvancesTime(c.kind)) {
      if (!warnedAfterQuit_) {
        fmt::print(stderr,
                   "{}:{}: the game quit at line {}: commands that run frames are skipped\n", name_,
                   c.line, quitLine_);
        warnedAfterQuit_ = true;
      }
      continue;
    }
    // Frames copies this into `quitLine_` if the game quits during the command.
    currentLine_ = c.line;
    if (!Execute(c)) break;  // a step that cannot be done ends the script
  }
  fmt::print(stderr, "{}: {} check(s), {} failed\n", name_, checks_, failures_);
  return failures_ == 0 ? kAllHeld : kCheckFailed;
}

// Stops as soon as the game asks to quit, even with frames left. The flag also keeps DispatchQuit
// from being called again by later calls of Frames.
void ScriptRunner::Frames(long n) {
  auto& engine = engine::Engine::Get();
  for (long i = 0; i < n && !quitDispatched_; ++i) {
    runFrame_();
    if (engine.quitRequested()) {
      engine.DispatchQuit();
      quitDispatched_ = true;
      quitLine_ = currentLine_;
    }
  }
}

// For a check that ran and did not hold. The caller has already counted it in `checks_`, and the
// script goes on.
void ScriptRunner::Fail(const Command& c, const std::string& expected, const std::string& found) {
  ++failures_;
  fmt::print(stderr, "{}:{}: check failed: {}\n  expected: {}\n  found:    {}\n", name_, c.line,
             c.text, expected, found);
}

// For a step that could not be carried out. It raises `failures_` but not `checks_`, so a script
// without checks can end with "0 check(s), 1 failed". Whether the script stops is up to the
// caller.
void ScriptRunner::StepError(const Command& c, const std::string& message) {
  ++failures_;
  fmt::print(stderr, "{}:{}: cannot do: {}\n  {}\n", name_, c.line, c.text, message);
}

// Uses the first root canvas in draw order. With no canvas at all, it scales by the factor a
// canvas would have at the present screen size.
engine::Vector2 ScriptRunner::CanvasToScreen(engine::Vector2 p) const {
  auto canvases = engine::Canvas::RootCanvasesInDrawOrder();
  if (!canvases.empty()) return canvases.front()->CanvasToScreen(p);
  engine::Vector2 screen(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
  return p * engine::Canvas::ScaleFactorFor(screen);
}

bool ScriptRunner::Execute(const Command& c) {
  auto& engine = engine::Engine::Get();
  auto& input = engine::InputSystem::Get();
  switch (c.kind) {
    case Kind::Start:
      break;  // handled by Run
    case Kind::Wait: {
      // Frame-clock seconds: they pass at time scale 0 too.
      double start = engine::Time::unscaledTime();
      int stuck = 0;
      // The small margin absorbs rounding in summed frame times: 0.9999995 elapsed counts as 1
      // second, where an exact test would run one more frame. `wait 0` runs none.
      while (!quitDispatched_ && engine::Time::unscaledTime() - start + 1e-6 < c.numbers[0]) {
        double before = engine::Time::unscaledTime();
        Frames(1);
        // Frames in which the clock stood still are counted over the whole wait; the 101st ends
        // the script, which would otherwise loop for ever.
        if (engine::Time::unscaledTime() == before && ++stuck > 100) {
          StepError(c, "the frame clock does not advance");
          return false;
        }
      }
      break;
    }
    case Kind::Frames:
      Frames(static_cast<long>(c.numbers[0]));
      break;
    case Kind::Tap: {
      // Only active objects are considered, so of two with the same path the hidden one is passed
      // over.
      engine::GameObject* target = FindPath(c.path, true);
      if (!target) {
        StepError(c, fmt::format("no active object at {}", Quote(c.path)));
        return false;
      }
      auto* rt = dynamic_cast<engine::RectTransform*>(target->transform());
      if (!rt) {
        StepError(c, fmt::format("{} is not a UI element", Quote(c.path)));
        return false;
      }
      engine::Vector2 centre(0.f);
      // A quarter of each of the four corners adds up to the centre. It goes to the input as it
      // is, whereas `press` and `drag` convert their canvas units first.
      for (const auto& corner : rt->worldCorners()) centre += engine::Vector2(corner) * 0.25f;
      if (engine::GameObject* top = engine::EventSystem::current()->RaycastTop(centre)) {
        // Being covered is logged but does not stop the tap, which is sent to that point
        // regardless. A child of the target on top, such as a button's label, does not count as
        // covering it.
        if (!top->transform()->IsChildOf(target->transform()) && top != target) {
          engine::Log("script line {}: '{}' covers {} and takes the tap", c.line, top->name(),
                      Quote(c.path));
        }
      }
      input.PushPointerDown(0, centre);
      // A frame runs between down and up, so the game sees them as two separate steps; a tap
      // therefore takes two frames.
      Frames(1);
      input.PushPointerUp(0, centre);
      Frames(1);
      break;
    }
    case Kind::Press:
      input.PushPointerDown(0, CanvasToScreen({c.numbers[0], c.numbers[1]}));
      Frames(1);
      break;
    case Kind::Release:
      // Lifts the pointer wherever the last press or move left it, which is why `release` takes no
      // coordinates.
      input.PushPointerUp(0, input.mousePosition());
      Frames(1);
      break;
    case Kind::Drag: {
      engine::Vector2 from = CanvasToScreen({c.numbers[0], c.numbers[1]});
      engine::Vector2 to = CanvasToScreen({c.numbers[2], c.numbers[3]});
      // Sixty moves per second of drag, one per frame: 0.5 seconds gives 30 moves, or 32 frames
      // with the press and the release. At 0 seconds the minimum of 1 still makes one move,
      // straight to the end point.
      long steps = std::max(1L, std::lround(c.numbers[4] * 60.0));
      input.PushPointerDown(0, from);
      Frames(1);
      for (long i = 1; i <= steps; ++i) {
        input.PushPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        Frames(1);
      }
      input.PushPointerUp(0, to);
      Frames(1);
      break;
    }
    case Kind::Key:
      input.PushKeyDown(static_cast<engine::KeyCode>(c.key));
      Frames(1);
      input.PushKeyUp(static_cast<engine::KeyCode>(c.key));
      Frames(1);
      break;
    case Kind::Pause:
      engine.SetApplicationPaused(true);
      break;
    case Kind::Resume:
      engine.SetApplicationPaused(false);
      break;
    case Kind::Clock:
      // Minutes may be fractional: +1.5 becomes 90 seconds.
      engine::Clock::AddOffsetSeconds(std::llround(c.numbers[0] * 60.0));
      break;
    case Kind::SetPref:
    case Kind::SetSave: {
      std::string error;
      auto kind = c.kind == Kind::SetPref ? engine::StoreKind::Prefs : engine::StoreKind::Save;
      // A refused value counts as a failure, but the script goes on, unlike a tap without a
      // target.
      if (!engine::Stores::SetFromJson(kind, c.path, c.value, &error)) StepError(c, error);
      break;
    }
    case Kind::ExpectText: {
      ++checks_;
      std::string expected = Quote(c.value.get<std::string>());
      engine::GameObject* o = FindPath(c.path, false);
      if (!o) {
        Fail(c, expected, fmt::format("no object at {}", Quote(c.path)));
        break;
      }
      // The object's own Text comes first and one among its children second, so a path may name a
      // button rather than its label.
      auto* text = o->GetComponent<engine::Text>();
      if (!text) text = o->GetComponentInChildren<engine::Text>(true);
      if (!text) {
        Fail(c, expected, fmt::format("no Text on {} or its children", Quote(c.path)));
      } else if (text->text() != c.value.get<std::string>()) {
        Fail(c, expected, Quote(text->text()));
      }
      break;
    }
    case Kind::ExpectActive: {
      ++checks_;
      bool want = c.value.get<bool>();
      // The search includes inactive objects; otherwise `expect active PATH false` would report a
      // hidden object as missing.
      engine::GameObject* o = FindPath(c.path, false);
      if (!o) {
        Fail(c, want ? "true" : "false", fmt::format("no object at {}", Quote(c.path)));
      } else if (o->activeInHierarchy() != want) {
        Fail(c, want ? "true" : "false", o->activeInHierarchy() ? "true" : "false");
      }
      break;
    }
    case Kind::ExpectPref:
    case Kind::ExpectSave: {
      ++checks_;
      auto kind = c.kind == Kind::ExpectPref ? engine::StoreKind::Prefs : engine::StoreKind::Save;
      auto found = engine::Stores::GetAsJson(kind, c.path);
      // An absent key compares as null, so `expect pref KEY null` holds when nothing is stored.
      // Only the failure message keeps the two apart.
      json got = found ? *found : json(nullptr);
      if (got != c.value) {
        Fail(c, DumpText(c.value), found ? DumpText(*found) : std::string("absent"));
      }
      break;
    }
    case Kind::ExpectScene: {
      ++checks_;
      engine::Scene* scene = engine::SceneManager::GetActiveScene();
      std::string found = scene ? fmt::format("{} ({})", scene->buildIndex(), scene->name())
                                : std::string("no active scene");
      bool held =
          scene && (c.numbers.empty() ? scene->name() == c.path
                                      : scene->buildIndex() == static_cast<int>(c.numbers[0]));
      if (!held) Fail(c, c.path, found);
      break;
    }
    case Kind::ExpectAnalytics: {
      ++checks_;
      const int want = static_cast<int>(c.numbers[0]);
      const int found = CountAnalytics(c.path);
      if (found != want) Fail(c, std::to_string(want), std::to_string(found));
      break;
    }
    case Kind::Dump:
      // Dumps go to stdout while the runner's check results go to stderr, so the two can be
      // captured separately.
      fmt::print("{}\n", DumpText(Dump(), 2));
      std::fflush(stdout);
      break;
  }
  return true;
}

// Reads the file afresh for each check. Lines that are not JSON objects are passed over, and a
// file that cannot be opened gives 0.
int ScriptRunner::CountAnalytics(std::string_view name) {
  std::ifstream in(Rovanta::AnalyticsSink::FilePath());
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    const json event = json::parse(line, nullptr, false);
    if (event.is_object() && event.value("name", "") == name) ++count;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// Paths and the dump

engine::GameObject* ScriptRunner::FindPath(std::string_view path, bool activeOnly) {
  // With a leading slash the path must run from a root down to the object; without one it may
  // match the end of a longer chain. For Canvas/Panel/Ok, "Panel/Ok" matches and "/Panel/Ok" does
  // not.
  bool anchored = !path.empty() && path.front() == '/';
  if (anchored) path.remove_prefix(1);
  if (!ValidPath(path)) return nullptr;
  const auto want = Segments(path);
  std::vector<std::string_view> chain;
  engine::GameObject* found = nullptr;
  // A lambda cannot name itself, so it receives itself as `self` to recurse. `chain` holds the
  // names from the root to the present object, pushed on entry and popped on exit.
  auto visit = [&](auto&& self, engine::GameObject* o) -> void {
    // An inactive object ends the descent when `activeOnly` is set, because nothing below it can
    // be active in the hierarchy.
    if (found || (activeOnly && !o->activeInHierarchy())) return;
    chain.push_back(o->name());
    bool match = anchored ? chain.size() == want.size() : chain.size() >= want.size();
    for (size_t i = 0; match && i < want.size(); ++i) {
      // Compares the last `want.size()` names. With a chain of three and two wanted, entries 1 and
      // 2 are tested.
      match = chain[chain.size() - want.size() + i] == want[i];
    }
    if (match) {
      found = o;
    } else {
      for (engine::Transform* child : o->transform()->children()) self(self, child->gameObject());
    }
    chain.pop_back();
  };
  // Depth first, a parent before its children, so the first match in that order wins when several
  // objects share a path.
  for (engine::GameObject* root : Roots()) visit(visit, root);
  return found;
}

// Returns both stores and the object trees grouped by scene, in the order in which the scenes
// first turn up among the roots. Objects without a scene share one group with an empty name and
// index -1.
nlohmann::ordered_json ScriptRunner::Dump() {
  json stores = engine::Stores::DumpJson();
  nlohmann::ordered_json out;
  out["prefs"] = stores["prefs"];
  out["save"] = stores["save"];
  auto scenes = nlohmann::ordered_json::array();
  // Maps to a position in `scenes` and not to the entry itself, since the array may move its
  // entries as it grows.
  std::map<const engine::Scene*, size_t> index;
  for (engine::GameObject* root : Roots()) {
    const engine::Scene* scene = root->scene();
    auto it = index.find(scene);
    if (it == index.end()) {
      nlohmann::ordered_json s;
      s["name"] = scene ? scene->name() : std::string();
      s["index"] = scene ? scene->buildIndex() : -1;
      s["active"] = scene && scene == engine::SceneManager::GetActiveScene();
      s["objects"] = nlohmann::ordered_json::array();
      // The size is taken before the push below, so it is the position the new entry will get.
      it = index.emplace(scene, scenes.size()).first;
      scenes.push_back(std::move(s));
    }
    scenes[it->second]["objects"].push_back(Tree(root));
  }
  out["scenes"] = std::move(scenes);
  return out;
}

}  // namespace app
