/*
 * Builds sprites and sound clips through factories, the way in from outside since their
 * constructors are private.
 */
#include "platform/assets/Sprite.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::string name, Texture2D* texture, Rect rect, Vector2 pivot) {
  // make_shared could not reach the private constructor; a static member can.
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->set_name(std::move(name));
  sprite->texture_ = texture;
  sprite->rect_ = rect;
  // Relative to the rectangle, not the texture: the default pivot on a 16 by 16 rectangle gives
  // (8, 8) wherever it lies.
  sprite->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
  return sprite;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->set_name(std::move(name));
  clip->length_ = lengthSeconds;
  return clip;
}

}  // namespace platform
