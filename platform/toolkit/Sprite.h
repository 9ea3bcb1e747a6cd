#pragma once
// A widget drawn from an atlas. The atlas is named, and arrives through the
// installed atlas loader: the sprite keeps only a weak handle to the atlas
// component of the loaded object, which its bundle owns.

#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/toolkit/Atlas.h"
#include "platform/toolkit/BasicSprite.h"

namespace platform::toolkit {

void RegisterComponents();

class Sprite : public BasicSprite {
 public:
  // The atlas entry the sprite shows.
  std::string spriteName;

  // The name of the sprite's atlas, "" while it has none.
  std::string atlasName() const;
  // Requests the atlas named `value` (again, when it is the current one) and
  // gives the sprite the atlas component of the object that arrives. A load
  // that fails, or an object without an atlas, changes nothing; when names are
  // set faster than their bundles arrive, the last name set wins. An empty
  // name is refused with a warning.
  void set_atlasName(const std::string& value);

  Atlas* atlas() const { return atlas_.get(); }
  void set_atlas(Atlas* atlas) { atlas_ = atlas; }

  // A sprite built from a template requests its saved atlas.
  void Awake() override;
  // Under a language with word images of its own, a sprite from the default
  // word atlas switches to that language's.
  void Start() override;

 private:
  friend void RegisterComponents();
  std::string savedAtlas_;  // the saved "atlasName"
  Ref<Atlas> atlas_;
  uint64_t request_ = 0;
};

}  // namespace platform::toolkit
