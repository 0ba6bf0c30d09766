#pragma once
// A loaded scene: the objects one builder made. The persistent scene holds what
// DontDestroyOnLoad moved there.

#include <string>

namespace engine {

class Scene {
 public:
  Scene(int buildIndex, std::string name, bool persistent)
      : buildIndex_(buildIndex), name_(std::move(name)), persistent_(persistent) {}

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  // False while an asynchronous load is still building it, and after it was unloaded.
  bool isLoaded() const { return loaded_; }

 private:
  friend class SceneManager;
  int buildIndex_;
  std::string name_;
  bool persistent_;
  bool loaded_ = false;
};

}  // namespace engine
