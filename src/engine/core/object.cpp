/*
 * Numbers objects from 1 and ties each one's life block to its lifetime.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<LifeBlock>()), id_(g_nextId++) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

}  // namespace engine
