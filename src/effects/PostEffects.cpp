/*
 * Draws full-screen effects on pixels in memory. InstallEffectShaders registers the shaders by
 * name, mostly with a function that draws them, and the components find theirs through
 * PostEffectsBase::material(). In OnRenderImage a component copies its settings into material
 * properties and blits the source through the material, or blits plainly when there is none, so a
 * picture still comes out. The timed effects start their envelope when enabled, switch themselves
 * off once it ends and then run their callbacks. Property names tie the components to the shaders,
 * so both sides must change together.
 */
#include "effects/PostEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "settings/Debug.h"

using platform::Color;
using platform::Ref;
using platform::render::Graphics;
using platform::render::ImageView;
using platform::render::Material;
using platform::render::MutableImageView;
using platform::render::RenderTexture;
using platform::render::Shader;
using platform::render::ShaderPropertyType;

namespace effects {

void CallEndCallbacks(platform::lua::LuaFunction& lua, std::function<void()>& action, const platform::Object* context) {
  // The locals hold the functions while they run, so a callback that stores a new one in the same
  // field does not destroy the one being executed.
  platform::lua::LuaFunction l = std::move(lua);
  std::function<void()> a = std::move(action);
  // A moved-from std::function is left in an unspecified state, so the fields are emptied
  // explicitly.
  lua = {};
  action = nullptr;
  if (l.valid()) {
    try {
      l.Call();
    } catch (const std::exception& e) {
      platform::LogSink::Write(platform::LogType::Error, e.what(), context);
    }
  }
  // Runs outside the try block: what the action throws reaches the caller, unlike a Lua error.
  if (a) a();
}

namespace {

// Game time, so the envelopes slow down and stop with the time scale.
float Now() { return static_cast<float>(platform::Time::time()); }

// Tint: each channel times the colour's, blended in by its alpha.
// A table per channel: a byte's tinted value is the same wherever it
// stands, so the picture is tinted by lookups.
void Tint(MutableImageView dst, Color c) {
  // The factor slides from 1 (no change) to the colour's channel as alpha rises: red 0 at alpha
  // 0.5 gives 0.5, and alpha 0 leaves the picture as it was.
  const float k[3] = {1 - c.a + c.a * c.r, 1 - c.a + c.a * c.g, 1 - c.a + c.a * c.b};
  uint8_t table[3][256];
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 256; ++v) table[i][v] = platform::render::ToByte(static_cast<float>(v) / 255.0f * k[i]);
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* p = dst.At(0, y);
    // Works in place and steps four bytes a pixel; the fourth, alpha, is left as it is.
    for (int x = 0; x < dst.width; ++x, p += 4) {
      p[0] = table[0][p[0]];
      p[1] = table[1][p[1]];
      p[2] = table[2][p[2]];
    }
  }
}

// Scales by picking single pixels, without blending: going from 4 columns to 2 reads columns 0 and
// 2.
void Resample(ImageView src, MutableImageView dst) {
  if (src.width == dst.width && src.height == dst.height) {
    // One copy for the whole picture, which counts on four bytes a pixel and rows with no gap
    // between them.
    std::memcpy(dst.pixels, src.pixels, size_t(src.width) * size_t(src.height) * 4);
    return;
  }
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x)
      std::copy_n(src.At(x * src.width / dst.width, y * src.height / dst.height), 4, dst.At(x, y));
}

// Averages four samples on the way from each pixel towards the centre,
// spread by distance times strength. A tap's sampled column depends only on
// the pixel's column and its row only on the pixel's row, so both are worked
// out once a frame rather than once a pixel.
void Radial(ImageView src, MutableImageView dst, float dist, float strength, float cx, float cy) {
  constexpr int kTaps = 4;
  // Dist 1 and strength 1 give 0.1. The upper limit of 1 keeps the taps between the pixel and the
  // centre, never past it.
  const float spread = std::clamp(dist * strength * 0.1f, 0.0f, 1.0f);
  float t[kTaps];
  // The first tap is the pixel itself; at spread 0.1 the others lie 0.025, 0.05 and 0.075 of the
  // way to the centre.
  for (int s = 0; s < kTaps; ++s) t[s] = spread * static_cast<float>(s) / 4.0f;
  // A negative width must become 0 before the cast, or it would turn into a huge unsigned size.
  const size_t w = static_cast<size_t>(std::max(0, dst.width));
  // Byte offsets of each tap's column within a source row, tap by tap.
  std::vector<size_t> columns(w * kTaps);
  for (size_t x = 0; x < w; ++x) {
    // The half addresses the middle of the pixel, in 0 to 1 across the picture, so source and
    // destination may differ in size.
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(dst.width);
    for (int k = 0; k < kTaps; ++k) {
      // With both pictures 100 wide, cx = 0.5 and t = 0.075, column 0 has u = 0.005 and samples
      // 0.042, which is column 4.
      const int sx = static_cast<int>((u + (cx - u) * t[k]) * static_cast<float>(src.width));
      columns[size_t(k) * w + x] = size_t(std::clamp(sx, 0, src.width - 1)) * 4;
    }
  }
  for (int y = 0; y < dst.height; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(dst.height);
    const uint8_t* rows[kTaps];
    for (int k = 0; k < kTaps; ++k)
      rows[k] = src.At(0, static_cast<int>((v + (cy - v) * t[k]) * static_cast<float>(src.height)));
    // Source pixels are still read after earlier destination pixels were written, so the two views
    // must not share memory.
    uint8_t* d = dst.At(0, y);
    for (size_t x = 0; x < w; ++x, d += 4) {
      // Sums in locals: the samples are bytes, which may alias anything,
      // so sums kept in an array would go through memory at every add.
      int r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < kTaps; ++k) {
        const uint8_t* p = rows[k] + columns[size_t(k) * w + x];
        r += p[0], g += p[1], b += p[2], a += p[3];
      }
      // Four bytes add up to at most 1020, so the quotient fits a byte; the fraction is cut off.
      d[0] = static_cast<uint8_t>(r / 4), d[1] = static_cast<uint8_t>(g / 4);
      d[2] = static_cast<uint8_t>(b / 4), d[3] = static_cast<uint8_t>(a / 4);
    }
  }
}

// A box of radius r (whole pixels), the average of its pixels.
void Box(ImageView src, MutableImageView dst, int r) {
  // A box of one pixel is the pixel itself, so radius 0 takes the cheaper copy.
  if (r <= 0) return Resample(src, dst);
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      // The box is centred on the matching source pixel, and its radius counts source pixels even
      // when the destination is smaller.
      const int sx = x * src.width / dst.width, sy = y * src.height / dst.height;
      int sum[4] = {0, 0, 0, 0}, n = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx, ++n) {
          const uint8_t* p = src.At(sx + dx, sy + dy);
          for (int i = 0; i < 4; ++i) sum[i] += p[i];
        }
      // By now n is (2r + 1) squared, 9 for r = 1, and at least that for any box that gets here,
      // so the division is defined.
      uint8_t* d = dst.At(x, y);
      for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(sum[i] / n);
    }
}

// Cuts the fraction off, so 2.9 gives 2. The cap of 8 bounds the cost of Box, which then reads 17
// x 17 = 289 samples for each pixel.
int Radius(float value) { return std::clamp(static_cast<int>(value), 0, 8); }

}  // namespace

void InstallEffectShaders() {
  using P = ShaderPropertyType;
  Shader::Add("Custom/Effect/TextureColor", {{"_MainTex", P::Texture}, {"_Color", P::Color}},
              [](ImageView s, MutableImageView d, const Material& m, auto) {
                // Tint changes the destination in place, so the picture has to be there first; the
                // blurs below keep the same order.
                Resample(s, d);
                Tint(d, m.GetColor("_Color"));
              });
  const std::vector<platform::render::ShaderProperty> radial = {{"_MainTex", P::Texture},
                                                                {"_fSampleDist", P::Float},
                                                                {"_fSampleStrength", P::Float},
                                                                {"_centerX", P::Float},
                                                                {"_centerY", P::Float}};
  Shader::Add("Custom/Effect/RadialBlur", radial, [](ImageView s, MutableImageView d, const Material& m, auto) {
    Radial(s, d, m.GetFloat("_fSampleDist"), m.GetFloat("_fSampleStrength"), m.GetFloat("_centerX"),
           m.GetFloat("_centerY"));
  });
  auto withColor = radial;
  withColor.push_back({"_Color", P::Color});
  Shader::Add("Custom/Effect/BlurAndColor", withColor, [](ImageView s, MutableImageView d, const Material& m, auto) {
    Radial(s, d, m.GetFloat("_fSampleDist"), m.GetFloat("_fSampleStrength"), m.GetFloat("_centerX"),
           m.GetFloat("_centerY"));
    Tint(d, m.GetColor("_Color"));
  });
  // Draws a plain box average, as AverageBlur does; the two differ in the property that holds the
  // radius, so BlurAndColorEffect sets a different one for each.
  Shader::Add("Custom/Effect/GaussianBlur",
              {{"_MainTex", P::Texture}, {"_Color", P::Color}, {"_DownSampleValue", P::Float}},
              [](ImageView s, MutableImageView d, const Material& m, auto) {
                Box(s, d, Radius(m.GetFloat("_DownSampleValue")));
                Tint(d, m.GetColor("_Color"));
              });
  // The after-image shader of the trails; it draws nothing into images.
  Shader::Add("Custom/Other/Xray",
              {{"_MainTex", P::Texture}, {"_Color", P::Color}, {"_RimColor", P::Color}, {"_Intension", P::Float}});
  Shader::Add("Custom/Effect/AverageBlur", {{"_MainTex", P::Texture}, {"_Color", P::Color}, {"_BlurRadius", P::Float}},
              [](ImageView s, MutableImageView d, const Material& m, auto) {
                Box(s, d, Radius(m.GetFloat("_BlurRadius")));
                Tint(d, m.GetColor("_Color"));
              });
}

}  // namespace effects

// ---- PostEffectsBase

bool PostEffectsBase::CheckSupport() {
  if (platform::SystemInfo::supportsImageEffects && platform::SystemInfo::supportsRenderTextures) return true;
  Debug::LogWarning("This platform does not support image effects or render textures.");
  return false;
}

void PostEffectsBase::CheckResources() {
  if (!CheckSupport()) NotSupported();
}

// Tries to reuse the given material first, since this runs on every access; the shader is compared
// by identity, not by name.
Material* PostEffectsBase::CheckShaderAndCreateMaterial(Shader* shader, Material* material) {
  if (shader == nullptr) return nullptr;
  if (shader->isSupported() && material != nullptr && material->shader() == shader) return material;
  if (!shader->isSupported()) return nullptr;
  auto made = Material::Create(shader->name(), shader);
  if (!made) return nullptr;
  made->hideFlags = platform::HideFlags::DontSave;
  // The old material goes only once the new one exists, so a failed Create leaves owned_
  // untouched. DropMaterial also clears material_, which material() then sets again.
  DropMaterial();
  owned_ = std::move(made);
  return owned_.get();
}

Material* PostEffectsBase::material() {
  // Looking the shader up on each call is what makes a change of shaderName take effect. If the
  // lookup fails, material_ becomes empty while owned_ stays until the next rebuild or
  // DropMaterial.
  Material* m = CheckShaderAndCreateMaterial(Shader::Find(shaderName), material_.get());
  material_.reset(m);
  return m;
}

void PostEffectsBase::DropMaterial() {
  // Destroyed while owned_ still holds it, so the pointer is valid during the call; the references
  // are cleared afterwards.
  if (owned_) Object::DestroyImmediate(owned_.get());
  owned_.reset();
  material_.reset();
}

// ---- ColorEffect

ColorEffect::ColorEffect() {
  shaderName = "Custom/Effect/TextureColor";
  // Starts switched off: enabling it is the trigger, as OnEnable starts the envelope from the
  // current time.
  set_enabled(false);
}

void ColorEffect::OnEnable() { envelope.Start(effects::Now(), fadeIn, duration, fadeOut); }

void ColorEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Material* m = material();
  if (m == nullptr) {
    Graphics::Blit(source, destination);
    // Without a material there is nothing to time, so the effect goes off here; this path does not
    // run the end callbacks.
    set_enabled(false);
    return;
  }
  const float k = std::clamp(envelope.Step(effects::Now(), fadeIn, fadeOut), 0.0f, 1.0f);
  // Only alpha is scaled: a colour alpha of 0.8 at k = 0.5 gives 0.4, so the tint fades while its
  // hue stays.
  fadeValue = {color.r, color.g, color.b, color.a * k};
  m->SetColor("_Color", fadeValue);
  Graphics::Blit(source, destination, m);
  if (envelope.Ended()) {
    // Switched off before the callbacks run, so that a callback can enable the effect again and
    // start a new envelope.
    set_enabled(false);
    effects::CallEndCallbacks(luaCallback, callback, this);
  }
}

// ---- RadialBlurEffect

namespace {
// A function-local static is built on first use, so the list does not depend on the order in which
// globals are initialised.
std::vector<std::shared_ptr<platform::Object>>& Frozen() {
  static std::vector<std::shared_ptr<platform::Object>> kept;
  return kept;
}
// Initialising this constant performs the registration. The list otherwise only grows, as Keep
// adds to it and nothing else here removes from it.
[[maybe_unused]] const bool kFrozenReset =
    platform::GlobalState::Register("RadialBlurEffect frozen", [] { Frozen().clear(); });
}  // namespace

void RadialBlurEffect::Keep(std::shared_ptr<platform::Object> frozen) { Frozen().push_back(std::move(frozen)); }

RadialBlurEffect::RadialBlurEffect() { shaderName = "Custom/Effect/RadialBlur"; }

// Without a renderer this is a live blur, drawn every frame. With one it runs once: it blurs into
// a small temporary, shows that, copies it into a texture for the renderer and then switches
// itself off or destroys itself.
void RadialBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Material* m = material();
  if (m == nullptr) return Graphics::Blit(source, destination);
  m->SetFloat("_fSampleDist", dist);
  m->SetFloat("_fSampleStrength", strength);
  m->SetFloat("_centerX", 0.5f);
  m->SetFloat("_centerY", 0.5f);
  platform::render::Renderer* target = renderer.get();
  if (target == nullptr) return Graphics::Blit(source, destination, m);
  // At compress 4, a source of 1920 x 1080 gives a temporary of 480 x 270.
  const int c = std::max(1, compress);
  RenderTexture* small = RenderTexture::GetTemporary(source->width() / c, source->height() / c, 0);
  const platform::Vector2 taps[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  Graphics::BlitMultiTap(source, small, m, taps);
  Graphics::Blit(small, destination);
  auto frozen = platform::Texture2D::Create("RadialBlurFrozen", small->width(), small->height(),
                                            platform::TextureFormat::RGBA32, false);
  // ReadPixels takes its pixels from the active render texture, so the temporary is made active
  // for the read and the former one put back.
  RenderTexture* was = RenderTexture::active();
  RenderTexture::set_active(small);
  Graphics::ReadPixels(frozen.get(), platform::Rect(0, 0, float(small->width()), float(small->height())), 0, 0);
  RenderTexture::set_active(was);
  frozen->Apply();
  std::shared_ptr<Material> copy;
  // The texture goes on a copy, so other renderers that share the original material keep their
  // look.
  if (Material* shared = target->sharedMaterial()) copy = Material::Create(*shared);
  if (copy) {
    copy->set_mainTexture(frozen.get());
    // Replaces the renderer's whole material list with this single one.
    target->set_sharedMaterials({copy.get()});
    Keep(copy);
  }
  Keep(frozen);
  if (isAutoDestory) {
    Destroy(this);
  } else {
    set_enabled(false);
  }
  // Given back last, after the blit and the read, because the pool may hand the same texture to
  // another user.
  RenderTexture::ReleaseTemporary(small);
}

// ---- BattleRadialBlurEffect

BattleRadialBlurEffect::BattleRadialBlurEffect() {
  shaderName = "Custom/Effect/RadialBlur";
  set_enabled(false);
}

void BattleRadialBlurEffect::OnEnable() { envelope.StartOneRamp(effects::Now(), duration); }

void BattleRadialBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Material* m = material();
  if (m == nullptr) {
    Graphics::Blit(source, destination);
    set_enabled(false);
    return;
  }
  // The ramp scales strength alone. Radial multiplies it by dist, so at 0 all four taps land on
  // the pixel itself and the picture comes out unblurred.
  fadeValue = strength * envelope.StepOneRamp(effects::Now(), fadeTime);
  m->SetFloat("_fSampleDist", dist);
  m->SetFloat("_fSampleStrength", fadeValue);
  m->SetFloat("_centerX", centerX);
  m->SetFloat("_centerY", centerY);
  Graphics::Blit(source, destination, m);
  if (envelope.Ended()) {
    // Off first, as in ColorEffect, so that a callback may restart the effect.
    set_enabled(false);
    effects::CallEndCallbacks(luaCallback, callback, this);
  }
}

// ---- BlurAndColorEffect

BlurAndColorEffect::BlurAndColorEffect() {
  shaderName = GetBlurShaderName(blurType);
  Reset();
}

std::string BlurAndColorEffect::GetBlurShaderName(int type) {
  switch (static_cast<BlurType>(type)) {
    case BlurType::Gaussian: return "Custom/Effect/GaussianBlur";
    case BlurType::Average: return "Custom/Effect/AverageBlur";
    case BlurType::Normal: break;
  }
  // Normal and any number outside the enum end here, matching the default branch in OnRenderImage,
  // which sets the radial properties.
  return "Custom/Effect/BlurAndColor";
}

void BlurAndColorEffect::Reset() {
  count = 0;
  ResetColor();
  ResetBlur();
}

void BlurAndColorEffect::ResetBlur() {
  _fSampleDist = 0;
  _fSampleStrength = 0;
  _centerX = _centerY = 0.5f;
}

void BlurAndColorEffect::ChangeShader(const std::string& name) {
  shaderName = name;
  // Called for its effect: the material is rebuilt now rather than during the next rendered frame.
  material();
}

void BlurAndColorEffect::ChangeBlurByIndex(int index) {
  blurType = index;
  ChangeShader(GetBlurShaderName(index));
}

// Ends the effect for all drivers at once, whatever the count was; the component stays enabled and
// passes the picture through.
void BlurAndColorEffect::Stop() {
  DropMaterial();
  count = 0;
}

void BlurAndColorEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Material* m = material();
  // Testing for 0 or less also covers more OverAnEffect than AddAnEffect calls, and Reset brings
  // the count back to 0. Each such frame restores the default colour and blur, so a driver must
  // raise the count before the next frame is drawn or lose its settings.
  if (m == nullptr || count <= 0) {
    Graphics::Blit(source, destination);
    Reset();
    return;
  }
  m->SetColor("_Color", _color);
  // One strength setting serves all three blurs: for the two boxes it is a radius in pixels, so
  // 3.7 reads as 3, while the radial blur multiplies it by the distance.
  switch (static_cast<BlurType>(blurType)) {
    case BlurType::Gaussian: m->SetFloat("_DownSampleValue", _fSampleStrength); break;
    case BlurType::Average: m->SetFloat("_BlurRadius", _fSampleStrength); break;
    default:
      m->SetFloat("_fSampleDist", _fSampleDist);
      m->SetFloat("_fSampleStrength", _fSampleStrength);
      m->SetFloat("_centerX", _centerX);
      m->SetFloat("_centerY", _centerY);
      break;
  }
  Graphics::Blit(source, destination, m);
}
