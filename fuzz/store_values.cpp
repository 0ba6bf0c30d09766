// The stored-value parsers on any text: a date-time or a list of ints parses or is refused, and
// what parses writes back to text that reads as the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/store_value.h"
#include "engine/time/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto list = engine::StoreValue::IntListFromText(text)) {
    if (engine::StoreValue::IntListFromText(engine::StoreValue::IntListToText(*list)) != list) abort();
  }
  if (auto time = engine::StoreValue::DateTimeFromText(text)) {
    // Times within the clock's range are the ones the game writes: they must read back exactly.
    if (engine::Clock::InRange(*time) &&
        engine::StoreValue::DateTimeFromText(engine::StoreValue::DateTimeToText(*time)) != time) {
      abort();
    }
  }
  engine::DateTime::FromLocalString(std::string(text));
  if (engine::StoreValue::TypeFromName(text)) {
    if (engine::StoreValue::TypeName(*engine::StoreValue::TypeFromName(text)) != text) abort();
  }
  return 0;
}
