#pragma once
// The level files of the mini-games (JSON under assets/levels/), read field by field against
// what each field must hold. The first field that is missing, of the wrong kind or out of range
// is remembered as the file's error, naming the file, the field's path and what was expected:
//
//   levels/match3d.json: levels[2].time: expected a whole number from 10 to 900, found "abc"
//
// Reads after an error go on answering their fallbacks, so a builder reads its whole schema in
// straight-line code and checks ok() once at the end.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace minigames {

class LevelNode;

class LevelFile {
 public:
  // Files larger than this are refused before parsing.
  static constexpr std::size_t kMaxBytes = 4u << 20;

  // Loads `file`, a path under the asset folder ("levels/match3d.json"). Nothing, with `error`
  // naming the file, when it is missing, too large or not JSON.
  static std::optional<LevelFile> Open(std::string_view file, std::string* error);
  // A file already parsed (tests, generated levels); `file` is the name messages use.
  LevelFile(std::string file, nlohmann::json root);

  LevelNode root() const;
  bool ok() const { return state_->error.empty(); }
  // The first error, "" while every read held.
  const std::string& error() const { return state_->error; }
  const std::string& file() const { return state_->file; }

 private:
  friend class LevelNode;
  struct State {
    std::string file;
    nlohmann::json root;
    std::string error;
  };
  std::shared_ptr<State> state_;
};

// One value of a level file: an object whose fields are read, an array element, or a number.
class LevelNode {
 public:
  bool Has(std::string_view field) const;

  // Required fields: a missing or wrong one records the error and answers the fallback.
  int Int(std::string_view field, int min, int max, int fallback = 0) const;
  float Float(std::string_view field, float min, float max, float fallback = 0.f) const;
  bool Bool(std::string_view field, bool fallback = false) const;
  std::string String(std::string_view field, std::size_t maxLength = 64) const;
  // [x, y] and [x, y, z], every coordinate within [-limit, limit].
  engine::Vector2 Vec2(std::string_view field, float limit) const;
  engine::Vector3 Vec3(std::string_view field, float limit) const;
  LevelNode Object(std::string_view field) const;
  // The elements of an array of minCount to maxCount entries; none after an error.
  std::vector<LevelNode> Array(std::string_view field, std::size_t minCount,
                               std::size_t maxCount) const;

  // Optional fields: absent answers `fallback`; present, they must hold what they say.
  int IntOr(std::string_view field, int min, int max, int fallback) const;
  float FloatOr(std::string_view field, float min, float max, float fallback) const;
  bool BoolOr(std::string_view field, bool fallback) const;
  std::string StringOr(std::string_view field, std::string fallback,
                       std::size_t maxLength = 64) const;

  // This node itself as a value (an element of an array of numbers or points).
  int AsInt(int min, int max, int fallback = 0) const;
  float AsFloat(float min, float max, float fallback = 0.f) const;
  engine::Vector2 AsVec2(float limit) const;
  engine::Vector3 AsVec3(float limit) const;

  // Records `expected` for this node (checks across fields, e.g. "more checkpoints than laps").
  void Fail(std::string_view expected) const;
  const std::string& path() const { return path_; }
  bool ok() const { return state_->error.empty(); }

 private:
  friend class LevelFile;
  LevelNode(std::shared_ptr<LevelFile::State> state, const nlohmann::json* value, std::string path)
      : state_(std::move(state)), value_(value), path_(std::move(path)) {}
  // The field, or nullptr after recording that it is missing.
  const nlohmann::json* Field(std::string_view field, bool required) const;
  LevelNode Child(std::string_view field) const;
  void FailAt(const std::string& path, std::string_view expected, const nlohmann::json* found) const;

  std::shared_ptr<LevelFile::State> state_;
  const nlohmann::json* value_;  // null after an error reached it
  std::string path_;
};

}  // namespace minigames
