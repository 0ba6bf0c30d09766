/*
 * Reads values out of a parsed JSON tree, checking kind and range. Open checks and parses the
 * file, root gives the first node, and a field read makes a child node that carries its path for
 * messages. LevelFile and its nodes share one State through a shared_ptr, so the tree lives as
 * long as a node does, and an error recorded by one is seen by all. A missing field gives a node
 * with a null value, which answers fallbacks.
 */
#include "minigames/common/level_file.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/resources/assets.h"
#include "engine/resources/json_file.h"

namespace minigames {

namespace {

using nlohmann::json;

// Cuts a long value to 37 bytes plus three dots, 40 in all, so one wrong object cannot flood the
// message.
std::string Describe(const json* found) {
  if (!found) return "nothing";
  std::string text = found->dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// levels[2] and time give levels[2].time; at the top, where the path is empty, just time.
std::string Join(const std::string& path, std::string_view field) {
  return path.empty() ? std::string(field) : path + "." + std::string(field);
}

// Accepts 90 and 90.0 but not 90.5. Infinity passes here and is turned down by InRange.
bool IsWhole(const json& v) {
  if (v.is_number_integer()) return true;
  return v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>();
}

// Both bounds count as inside. The kind is checked first, because get on a text would throw.
bool InRange(const json& v, double min, double max) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && d >= min && d <= max;
}

std::string Number(double d) { return fmt::format("{:g}", d); }

}  // namespace

std::optional<LevelFile> LevelFile::Open(std::string_view file, std::string* error) {
  const std::filesystem::path path = engine::AssetPath(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = fmt::format("{}: missing (looked for {})", file, path.string());
    return std::nullopt;
  }
  // If the size cannot be read, ec is set and the file is refused too.
  if (std::filesystem::file_size(path, ec) > kMaxBytes || ec) {
    if (error) *error = fmt::format("{}: larger than {} bytes", file, kMaxBytes);
    return std::nullopt;
  }
  std::string parseError;
  std::optional<json> root = engine::LoadJson(path, &parseError);
  if (!root) {
    if (error) *error = fmt::format("{}: {}", file, parseError);
    return std::nullopt;
  }
  return LevelFile(std::string(file), std::move(*root));
}

// The root may be any JSON value here; root() records the error when it is not an object.
LevelFile::LevelFile(std::string file, json root)
    : state_(std::make_shared<State>(State{std::move(file), std::move(root), {}})) {}

LevelNode LevelFile::root() const {
  LevelNode node(state_, &state_->root, "");
  if (!state_->root.is_object()) node.Fail("an object");
  return node;
}

// ---------------------------------------------------------------------------------------------

void LevelNode::FailAt(const std::string& path, std::string_view expected, const json* found) const {
  // Only the first failure is kept; later ones are often its consequences.
  if (!state_->error.empty()) return;
  state_->error = fmt::format("{}: {}: expected {}, found {}", state_->file,
                              path.empty() ? "(top)" : path, expected, Describe(found));
}

void LevelNode::Fail(std::string_view expected) const { FailAt(path_, expected, value_); }

// A field holding null counts as present, so IntOr and its like report it instead of using the
// fallback.
bool LevelNode::Has(std::string_view field) const {
  return value_ && value_->is_object() && value_->contains(field);
}

const json* LevelNode::Field(std::string_view field, bool required) const {
  if (!value_ || !value_->is_object()) return nullptr;
  auto it = value_->find(field);
  if (it == value_->end()) {
    if (required) FailAt(Join(path_, field), "a value", nullptr);
    return nullptr;
  }
  // Points into the shared tree, so it is valid only while State lives and its root is unchanged.
  return &*it;
}

LevelNode LevelNode::Child(std::string_view field) const {
  return LevelNode(state_, Field(field, true), Join(path_, field));
}

int LevelNode::Int(std::string_view field, int min, int max, int fallback) const {
  return Child(field).AsInt(min, max, fallback);
}

float LevelNode::Float(std::string_view field, float min, float max, float fallback) const {
  return Child(field).AsFloat(min, max, fallback);
}

bool LevelNode::Bool(std::string_view field, bool fallback) const {
  LevelNode child = Child(field);
  if (!child.value_) return fallback;
  if (!child.value_->is_boolean()) {
    child.Fail("true or false");
    return fallback;
  }
  return child.value_->get<bool>();
}

std::string LevelNode::String(std::string_view field, std::size_t maxLength) const {
  LevelNode child = Child(field);
  if (!child.value_) return {};
  // The kind is tested first, since get_ref throws on other types. The size is in bytes, so an
  // accented letter in UTF-8 takes more than one of maxLength.
  if (!child.value_->is_string() || child.value_->get_ref<const std::string&>().empty() ||
      child.value_->get_ref<const std::string&>().size() > maxLength) {
    child.Fail(fmt::format("a text of 1 to {} characters", maxLength));
    return {};
  }
  return child.value_->get<std::string>();
}

engine::Vector2 LevelNode::Vec2(std::string_view field, float limit) const {
  return Child(field).AsVec2(limit);
}

engine::Vector3 LevelNode::Vec3(std::string_view field, float limit) const {
  return Child(field).AsVec3(limit);
}

LevelNode LevelNode::Object(std::string_view field) const {
  LevelNode child = Child(field);
  if (child.value_ && !child.value_->is_object()) {
    child.Fail("an object");
    // Nulled so that the As reads on this node answer their fallbacks too.
    child.value_ = nullptr;
  }
  return child;
}

std::vector<LevelNode> LevelNode::Array(std::string_view field, std::size_t minCount,
                                        std::size_t maxCount) const {
  LevelNode child = Child(field);
  std::vector<LevelNode> elements;
  if (!child.value_) return elements;
  const json& v = *child.value_;
  // An empty array passes when minCount is 0, so an empty result alone does not mean an error;
  // ok() tells them apart.
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
    child.Fail(fmt::format("a list of {} to {} entries", minCount, maxCount));
    return elements;
  }
  elements.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The index goes into the path, so the third entry of levels is named levels[2].
    elements.push_back(LevelNode(state_, &v[i], fmt::format("{}[{}]", child.path_, i)));
  }
  return elements;
}

int LevelNode::IntOr(std::string_view field, int min, int max, int fallback) const {
  // Int would record an error for an absent field, so Has is asked first.
  return Has(field) ? Int(field, min, max, fallback) : fallback;
}

float LevelNode::FloatOr(std::string_view field, float min, float max, float fallback) const {
  return Has(field) ? Float(field, min, max, fallback) : fallback;
}

bool LevelNode::BoolOr(std::string_view field, bool fallback) const {
  return Has(field) ? Bool(field, fallback) : fallback;
}

std::string LevelNode::StringOr(std::string_view field, std::string fallback,
                                std::size_t maxLength) const {
  return Has(field) ? String(field, maxLength) : fallback;
}

int LevelNode::AsInt(int min, int max, int fallback) const {
  if (!value_) return fallback;
  // The range test runs on the double before the cast, so 3000000000 is refused rather than
  // overflowing int.
  if (!IsWhole(*value_) || !InRange(*value_, min, max)) {
    Fail(fmt::format("a whole number from {} to {}", min, max));
    return fallback;
  }
  return static_cast<int>(value_->get<double>());
}

float LevelNode::AsFloat(float min, float max, float fallback) const {
  if (!value_) return fallback;
  if (!InRange(*value_, min, max)) {
    Fail(fmt::format("a number from {} to {}", Number(min), Number(max)));
    return fallback;
  }
  return value_->get<float>();
}

engine::Vector2 LevelNode::AsVec2(float limit) const {
  if (!value_) return engine::Vector2(0.f);
  const json& v = *value_;
  // The size is tested before the elements are read. One bad coordinate replaces the whole point,
  // so [3, "a"] gives (0, 0).
  if (!v.is_array() || v.size() != 2 || !InRange(v[0], -limit, limit) ||
      !InRange(v[1], -limit, limit)) {
    Fail(fmt::format("[x, y] within ±{}", Number(limit)));
    return engine::Vector2(0.f);
  }
  return {v[0].get<float>(), v[1].get<float>()};
}

engine::Vector3 LevelNode::AsVec3(float limit) const {
  if (!value_) return engine::Vector3(0.f);
  const json& v = *value_;
  // With a limit of 10, [10, -10, 0] passes and [0, 0, 10.5] gives the zero vector.
  if (!v.is_array() || v.size() != 3 || !InRange(v[0], -limit, limit) ||
      !InRange(v[1], -limit, limit) || !InRange(v[2], -limit, limit)) {
    Fail(fmt::format("[x, y, z] within ±{}", Number(limit)));
    return engine::Vector3(0.f);
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

}  // namespace minigames
