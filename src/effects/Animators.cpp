/*
 * Writes material properties, texture offsets, widget colours and sprite names, mostly in small
 * steps per frame or physics step from a phase taken from time. Set-up callbacks find the targets
 * and record starting values; the update callbacks resolve the stored references again and return
 * early when the target is gone. Who sees a change depends on the material written: a shared one
 * reaches all renderers using it, material() gives the renderer its own copy, and PrivateMaterial
 * puts a component-owned copy in one slot. The two timed tints start their envelope in OnEnable,
 * follow it in Update and disable themselves at its end before calling back.
 */
#include "effects/Animators.h"

#include <algorithm>
#include <cmath>

#include "effects/PostEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Time.h"
#include "platform/toolkit/Texture.h"
#include "settings/Debug.h"

using platform::Color;
using platform::Time;
using platform::Vector2;
using platform::Vector4;
using platform::render::Material;
using platform::render::Renderer;
using platform::render::SkinnedMeshRenderer;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float FrameTime() { return static_cast<float>(Time::deltaTime()); }
float GameTime() { return static_cast<float>(Time::time()); }
// k is not clamped here; the callers pass values already limited to 0..1.
Color Lerp(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
// Writes only where the material has the property, so a renderer whose
// shader lacks it is skipped quietly.
void SetColorIfAny(Material* m, const char* property, Color c) {
  if (m != nullptr) m->TrySetColor(property, c);
}
void SetFloatIfAny(Material* m, const char* property, float v) {
  if (m != nullptr) m->TrySetFloat(property, v);
}
}  // namespace

// ---- PrivateMaterial

Material* effects::PrivateMaterial::Install(Renderer* renderer, int slot) {
  // Undoing the previous installation first means the slot list read below holds the original
  // again, so a copy is never made from the old copy. It also means a failed install leaves
  // nothing installed.
  Release();
  if (renderer == nullptr) return nullptr;
  std::vector<Material*> slots = renderer->sharedMaterials();
  if (slot < 0 || slot >= static_cast<int>(slots.size()) || slots[slot] == nullptr) return nullptr;
  renderer_ = renderer;
  original_ = slots[slot];
  slot_ = slot;
  copy_ = Material::Create(*slots[slot]);
  // Materials are set as a whole list, so the list just read goes back with one entry changed and
  // the other slots keep what they had.
  slots[slot] = copy_.get();
  renderer->set_sharedMaterials(slots);
  return copy_.get();
}

// Returns at once without a copy, so the destructor may follow an explicit Release.
void effects::PrivateMaterial::Release() {
  if (!copy_) return;
  if (Renderer* r = renderer_.get()) {
    std::vector<Material*> slots = r->sharedMaterials();
    // The original goes back only while the slot still holds this copy. A material put there by
    // someone else in the meantime stays, as does a list that has become too short for the slot.
    if (slot_ < static_cast<int>(slots.size()) && slots[slot_] == copy_.get()) {
      slots[slot_] = original_.get();
      r->set_sharedMaterials(slots);
    }
  }
  // Dropped after the slot was given back, so the renderer does not go on pointing at a destroyed
  // copy.
  copy_.reset();
  renderer_ = nullptr;
  original_ = nullptr;
}

// ---- ReplayerTxMat

void ReplayerTxMat::OnEnable() {
  if (coms.empty() || resolutions.empty()) return;
  // Counted from 1: with two resolutions, 2 picks resolutions[1], while 0, -1 and 3 leave all
  // textures as they are.
  if (resolutionIndex < 1 || resolutionIndex > static_cast<int>(resolutions.size())) return;
  const Resolution& chosen = resolutions[resolutionIndex - 1];
  for (size_t i = 0; i < coms.size(); ++i) {
    Renderer* r = coms[i].render.get();
    if (r == nullptr || r->sharedMaterial() == nullptr) continue;
    // Asked of the shared material, because calling material() would already give the renderer its
    // own copy even when there is nothing to set.
    if (!r->sharedMaterial()->HasProperty(coms[i].texturePropertyName)) continue;
    // Entry i of coms pairs with infos[i] of the chosen resolution. A list that is too short costs
    // just the unmatched entries their texture.
    if (i >= chosen.infos.size()) {
      Debug::LogWarning("ReplayerTxMat: resolution " + std::to_string(resolutionIndex) + " has no texture for entry " +
                        std::to_string(i));
      continue;
    }
    // The renderer's own copy, made once: a fresh copy on every enable
    // would leave the previous one behind.
    r->material()->SetTexture(coms[i].texturePropertyName, chosen.infos[i].tex.get());
  }
}

// ---- FlowEffect

void FlowEffect::Awake() {
  renders.clear();
  // The argument true takes inactive children too. The list is made once, so renderers added later
  // are not animated.
  for (SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true))
    renders.emplace_back(r);
}

void FlowEffect::OnEnable() {
  running_ = !renders.empty();
  if (!running_) return;
  curHeight = 0;
  elapsed_ = 0;
  // The first step runs at once, so the band already has its height and colour before the next
  // physics step.
  StepBand(FrameTime());
}

void FlowEffect::FixedUpdate() {
  if (running_) StepBand(FrameTime());
}

void FlowEffect::StepBand(float frameTime) {
  elapsed_ += frameTime * speed;
  // The fraction of elapsed_ drives the band from 0 down towards -2, then it jumps back: 0.25
  // gives -0.5, 0.75 gives -1.5 and 1.0 gives 0 again.
  curHeight = -2 * std::fmod(elapsed_, 1.0f);
  for (const auto& ref : renders) {
    SkinnedMeshRenderer* r = ref.get();
    if (r == nullptr || r->sharedMaterial() == nullptr) continue;
    Material* m = r->material();
    SetFloatIfAny(m, "_Height", curHeight);
    SetColorIfAny(m, "_FlowColor", color);
  }
}

// ---- RotateSkybox

void RotateSkybox::Start() {
  if (Material* m = mat.get()) {
    // The angle found on the material is both the place to continue from and the value OnDestroy
    // puts back.
    startValue = nowValue = m->GetFloat(StrMark);
    started_ = true;
  }
}

void RotateSkybox::Update() {
  Material* m = mat.get();
  if (m == nullptr) return;
  // Wraps to keep the angle small: 350 plus 12.5 becomes 2.5. fmod keeps the sign, so a negative
  // speed runs between 0 and -360.
  nowValue = std::fmod(nowValue + FrameTime() * speed, 360.0f);
  SetFloatIfAny(m, StrMark, nowValue);
}

void RotateSkybox::OnDestroy() {
  // Without started_, a component destroyed before Start had read the material would overwrite its
  // angle with 0.
  if (started_) SetFloatIfAny(mat.get(), StrMark, startValue);
}

// ---- RotateUV

void RotateUV::Start() { myRenderer = gameObject()->GetComponent<Renderer>(); }

void RotateUV::Update() {
  Renderer* r = myRenderer.get();
  Material* m = r ? r->sharedMaterial() : nullptr;
  if (m == nullptr || !m->HasProperty("_Rotation")) return;
  using platform::Matrix4x4;
  using platform::Quaternion;
  const platform::Vector3 c{mRotationCenter.x, mRotationCenter.y, 0};
  // The angle, in degrees, comes from absolute game time rather than a running sum, so components
  // with equal speed stay in step whenever they were created.
  const float a = GameTime() * mfSpeed;
  // Read from right to left: move the centre to the origin, turn, move back. The centre therefore
  // maps to itself; without the two moves the texture would turn about its corner.
  const Matrix4x4 rot = Matrix4x4::TRS(c, Quaternion::identity(), {1, 1, 1}) *
                        Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, a), {1, 1, 1}) *
                        Matrix4x4::TRS(-c, Quaternion::identity(), {1, 1, 1});
  m->SetMatrix("_Rotation", rot);
}

// ---- Vexor::MatUVChange

void Vexor::MatUVChange::Awake() {
  Renderer* r = gameObject()->GetComponent<Renderer>();
  if (r == nullptr || r->sharedMaterial() == nullptr) return;
  s_mat = r->sharedMaterial();
  auto copy = Material::Create(*r->sharedMaterial());
  // The reference is taken before the move below, which leaves `copy` empty.
  changeMat_ = copy.get();
  // Ownership passes to the renderer, which is why this component has no clean-up of its own.
  r->AdoptMaterial(0, std::move(copy));
  changeMat_->set_mainTextureOffset(vct_curUV);
}

void Vexor::MatUVChange::Update() {
  Material* m = changeMat_.get();
  if (!is_move || m == nullptr) return;
  vct_curUV = vct_curUV + vct_speed * FrameTime();
  // Each axis wraps on its own and keeps its sign, so -1.5 becomes -0.5. With a repeating texture
  // the wrap is not visible.
  vct_curUV = {std::fmod(vct_curUV.x, 1.0f), std::fmod(vct_curUV.y, 1.0f)};
  m->set_mainTextureOffset(vct_curUV);
}

// ---- OutLineChange, UnrealChange

void PingPongChange::Start() { render = gameObject()->GetComponent<Renderer>(); }

void PingPongChange::OnEnable() {
  // Each enable starts a forward leg from the start value, wherever the last run stopped.
  time = 0;
  dir = 1;
}

void PingPongChange::FixedUpdate() {
  Renderer* r = render.get();
  if (r == nullptr) return;
  time += FrameTime();
  // A duration of 0 or less flips every step instead of dividing by it.
  ftmep = duration > 0 ? Clamp01(time / duration) : 1.0f;
  // ftmep runs from 0 to 1 on both legs; the way back is made by mirroring it, so 0.25 on the
  // return leg writes 0.75.
  const float k = dir > 0 ? ftmep : 1 - ftmep;
  if (Material* m = r->sharedMaterial()) Write(*m, k);
  // Time beyond the end of a leg is dropped. With steps of 0.125 s and a duration of 0.3 s, a leg
  // therefore takes three steps, or 0.375 s.
  if (ftmep >= 1) {
    time = 0;
    dir = -dir;
  }
}

void OutLineChange::Write(Material& m, float k) {
  SetColorIfAny(&m, "_OutlineColor", Lerp(startColor, endColor, k));
  SetFloatIfAny(&m, "_Outline", startLineWidth + (endLineWidth - startLineWidth) * k);
}

// The colour is written whole with white rgb, so any tint the material had in _Color is replaced,
// not just its alpha.
void UnrealChange::Write(Material& m, float k) { SetColorIfAny(&m, "_Color", {1, 1, 1, from + (to - from) * k}); }

// ---- MaterialColorSameTime

void MaterialColorSameTime::OnEnable() {
  propertyName = colorStr.empty() ? "_Color" : colorStr;
  // Released here as well, because without a MeshRenderer Install is not reached and the old copy
  // would stay.
  mat_.Release();
  if (auto* r = gameObject()->GetComponent<platform::render::MeshRenderer>()) mat_.Install(r, 0);
  // Start and difference are taken once per enable, so colours edited afterwards show from the
  // next enable on.
  changeVct = ToVector(colorEnd) - ToVector(colorStart);
  startVct = ToVector(colorStart);
}

void MaterialColorSameTime::FixedUpdate() {
  Material* m = mat_.get();
  if (m == nullptr || !(durtion > 0)) return;
  const float t = GameTime();
  float p = Clamp01(std::fmod(t, durtion) / durtion);
  // Every second period runs backwards. With a durtion of 1, a time of 1.25 gives 0.25 and then
  // 0.75, so the colour returns without a jump.
  if (std::fmod(t, 2 * durtion) >= durtion) p = 1 - p;
  const Vector4 now = startVct + changeVct * Clamp01(aniCurve.Evaluate(p));
  // A material without the property takes nothing and the phase stays.
  if (!m->TrySetColor(propertyName, ToColor(now))) return;
  pross = p;
  vctNow = now;
}

// ---- Script_FadeInOut_new

namespace {
constexpr const char* kFadeProperties[] = {"_Color", "_TintColor"};
}

void Script_FadeInOut_new::Start() {
  // OnEnable does nothing until this is set, since the recorded colours it restores do not exist
  // before Start.
  isInit = true;
  rds.clear();
  list.clear();
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
    rds.emplace_back(r);
    MaterialInfo entry{r, {}};
    if (r->sharedMaterial() != nullptr) {
      // material() makes the renderer's own copy here, so the fade leaves the shared material
      // alone. Only the properties found on it are recorded; a renderer with neither keeps an
      // empty entry.
      Material* m = r->material();
      for (const char* p : kFadeProperties)
        if (m->HasColor(p)) entry.info[p] = ToVector(m->GetColor(p));
    }
    list.push_back(std::move(entry));
  }
}

void Script_FadeInOut_new::OnEnable() {
  // A pooled object is switched off and on rather than recreated, so enabling has to rewind the
  // run and undo the alpha left by the last one.
  if (!isInit || !useForObjectPool) return;
  timer = 0;
  loopcount = 0;
  alphaVal = 0;
  bInitialized = bSetIn = bSetOut = false;
  for (const MaterialInfo& entry : list) {
    Renderer* r = entry.ren.get();
    if (r == nullptr || r->sharedMaterial() == nullptr) continue;
    Material* m = r->material();
    for (const auto& [name, value] : entry.info) SetColorIfAny(m, name.c_str(), ToColor(value));
  }
}

void Script_FadeInOut_new::Update() {
  alphaVal = 0;
  timer += FrameTime();
  if (!UseFadeInOut) {
    WriteAlpha();
    return;
  }
  bool write = true;
  bool over = false;
  const float inEnd = FadeInStartAt + FadeInLast;
  const float outEnd = FadeOutStartAt + FadeOutLast;
  // The ramps write on each frame; the waiting and holding phases write once and then use their
  // flag to skip. With the default times the alpha rises from 0 to 1 s, holds until 2 s, falls
  // until 3 s and stays at 0 until 5 s.
  if (timer < FadeInStartAt) {
    write = !bInitialized;
    bInitialized = true;
  } else if (timer < inEnd) {
    alphaVal = (timer - FadeInStartAt) / FadeInLast;
  } else if (timer < FadeOutStartAt) {
    alphaVal = 1;
    write = !bSetIn;
    bSetIn = true;
  } else if (timer < outEnd) {
    alphaVal = 1 - (timer - FadeOutStartAt) / FadeOutLast;
  } else if (timer < outEnd + FadeLoopInterval) {
    write = !bSetOut;
    bSetOut = true;
  } else {
    // One run is complete. A FadeLoopCount of 0 or less repeats without end, and a repeat resumes
    // at FadeInStartAt, so the initial delay is not waited for again.
    ++loopcount;
    if (loopcount < FadeLoopCount || FadeLoopCount <= 0) {
      timer = FadeInStartAt;
      bInitialized = bSetIn = bSetOut = false;
    } else {
      over = true;
    }
  }
  if (write) WriteAlpha();
  // Ends the component alone, not its object. A pooled one stays and holds alpha 0 until it is
  // enabled again.
  if (over && !useForObjectPool) Destroy(this);
}

void Script_FadeInOut_new::WriteAlpha() {
  for (const MaterialInfo& entry : list) {
    Renderer* r = entry.ren.get();
    if (r == nullptr || r->sharedMaterial() == nullptr) continue;
    Material* m = r->material();
    for (const auto& [name, value] : entry.info) {
      if (!m->HasColor(name)) continue;
      Color c = m->GetColor(name);
      // FadeAlpha is on a 0 to 255 scale and caps the fade: alphaVal 0.5 with 128 gives about
      // 0.25. With neither switch set, the material's own alpha is written back.
      if (UseFadeInOut)
        c.a = UseAlpha ? alphaVal * FadeAlpha / 255 : alphaVal;
      else if (UseAlpha)
        c.a = FadeAlpha / 255;
      m->SetColor(name, c);
    }
  }
}

// ---- FrameAnimation

void FrameAnimation::Start() {
  if (mSprite.get() == nullptr) mSprite = gameObject()->GetComponent<platform::toolkit::Sprite>();
  mSpriteNames.clear();
  platform::toolkit::Sprite* s = mSprite.get();
  if (s == nullptr) return;
  if (platform::toolkit::Atlas* atlas = s->atlas()) {
    for (const std::string& name : atlas->spriteNames)
      if (name.starts_with(PrixName)) mSpriteNames.push_back(name);
    // Plain character order, so numbers in the names need leading zeros: fx_10 sorts before fx_2.
    std::sort(mSpriteNames.begin(), mSpriteNames.end());
  } else {
    Debug::LogWarning("FrameAnimation: the sprite on " + gameObject()->name() + " has no atlas");
  }
}

void FrameAnimation::Update() {
  platform::toolkit::Sprite* s = mSprite.get();
  // A speed of 0 or less never steps (1 / speed would be infinite or negative).
  if (s == nullptr || mSpriteNames.empty() || !(speed > 0)) return;
  const float now = GameTime();
  // At most one name per frame, so slow frames slow the animation down instead of skipping names.
  if (now - elapsedTime <= 1 / speed) return;
  elapsedTime = now;
  // Advanced before it is used, so a fresh animation first shows entry 1. The index is public, and
  // a value out of range restarts at 0.
  if (++index >= static_cast<int>(mSpriteNames.size()) || index < 0) index = 0;
  s->spriteName = mSpriteNames[index];
}

// ---- SimpleSpriteAnimation

int SimpleSpriteAnimation::Cells() const { return std::max(1, divisionCountX) * std::max(1, divisionCountY); }

void SimpleSpriteAnimation::Start() {
  Renderer* r = gameObject()->GetComponent<Renderer>();
  if (r == nullptr) return;
  stop = false;
  std::vector<Material*> slots = r->sharedMaterials();
  if (matIndex < 0 || matIndex >= static_cast<int>(slots.size()) || slots[matIndex] == nullptr) {
    Debug::LogWarning("SimpleSpriteAnimation: " + gameObject()->name() + " has no material at slot " +
                      std::to_string(matIndex));
    return;
  }
  // A shared sheet moves for all renderers using it; otherwise the slot gets a copy that goes with
  // this component.
  mat = isShareMat ? slots[matIndex] : copy_.Install(r, matIndex);
  // Counts below 1 read as 1, so the sheet is at least one cell.
  if (isChangeTiling && mat.get())
    mat->set_mainTextureScale({1.0f / std::max(1, divisionCountX), 1.0f / std::max(1, divisionCountY)});
  Show(static_cast<int>(index));
}

void SimpleSpriteAnimation::Show(int cell) {
  Material* m = mat.get();
  if (m == nullptr) return;
  const int cx = std::max(1, divisionCountX), cy = std::max(1, divisionCountY);
  cell = std::clamp(cell, 0, Cells() - 1);
  const int row = cell / cx, column = cell % cx;
  // Cells count from the top row while the offset counts from the bottom, hence the 1 minus. On a
  // 4 by 2 sheet, cell 5 is row 1, column 1 and gets (0.25, 0); cell 1 gets (0.25, 0.5).
  m->set_mainTextureOffset({static_cast<float>(column) / cx, 1 - static_cast<float>(row + 1) / cy});
  prevIndex = static_cast<float>(cell);
}

void SimpleSpriteAnimation::Update() {
  if (stop) return;
  // Snaps an index set from outside to a whole cell and forgives a value slightly short of it:
  // 4.95 becomes 5, 4.5 becomes 4.
  index = std::floor(index + 0.1f);
  if (speed == 0) {
    // With speed 0 the index is driven from outside, and comparing it with the shown cell avoids
    // rewriting the same offset.
    if (index != prevIndex) Show(static_cast<int>(index));
    return;
  }
  const float now = GameTime();
  if (now - elapsedTime <= 1 / speed) return;
  elapsedTime = now;
  index += 1;
  if (index >= static_cast<float>(Cells())) {
    // The index returns to 0 in all modes, so cell 0 is what a stopped or hidden sheet is left on.
    index = 0;
    if (playMode == PlayMode::Once) stop = true;
    if (playMode == PlayMode::OnceAndHide) gameObject()->SetActive(false);
  }
  Show(static_cast<int>(index));
}

// ---- LumoColorEffect

void LumoColorEffect::Awake() {
  platform::toolkit::Widget* w = gameObject()->GetComponent<platform::toolkit::Sprite>();
  if (w == nullptr) w = gameObject()->GetComponent<platform::toolkit::Texture>();
  sp = w;
  // Stays off until someone enables it; enabling is what plays the flash.
  set_enabled(false);
  if (w != nullptr) w->color = Color::clear();
}

float LumoColorEffect::Now() const {
  // Start and steps must read the same clock, so isIgnoreScaledTime has to be set before enabling
  // and left alone during a flash.
  return static_cast<float>(isIgnoreScaledTime ? Time::unscaledTime() : Time::time());
}

void LumoColorEffect::OnEnable() { envelope.Start(Now(), fadeIn, duration, fadeOut); }

void LumoColorEffect::Update() {
  platform::toolkit::Widget* w = sp.get();
  if (w == nullptr) {
    set_enabled(false);
    return;
  }
  const float k = envelope.Step(Now(), fadeIn, fadeOut);
  // Just the alpha fades; the rgb is at its full value from the first step.
  fadeValue = {color.r, color.g, color.b, color.a * Clamp01(k)};
  w->color = fadeValue;
  if (envelope.Ended()) {
    // Disabled before calling back, so a callback that enables the component again is not undone
    // here.
    set_enabled(false);
    effects::CallEndCallbacks(luaCallback, callback, this);
  }
}

// ---- ChangeMaterialColor

void ChangeMaterialColor::Awake() {
  skinnedMeshRend = gameObject()->GetComponent<SkinnedMeshRenderer>();
  skinnedMeshRends.clear();
  for (SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    skinnedMeshRends.emplace_back(r);
    // White is the resting colour the ramps start from and return to, so it is set on the
    // renderer's own copy from the beginning.
    if (r->sharedMaterial() != nullptr) SetColorIfAny(r->material(), "_Color", Color::white());
  }
  set_enabled(false);
}

void ChangeMaterialColor::OnEnable() { envelope.Start(GameTime(), fadeIn, duration, fadeOut); }

void ChangeMaterialColor::Write(Color value) {
  auto paint = [&](SkinnedMeshRenderer* r) {
    if (r != nullptr && r->sharedMaterial() != nullptr) SetColorIfAny(r->material(), "_Color", value);
  };
  if (isChild) {
    for (const auto& r : skinnedMeshRends) paint(r.get());
  } else {
    paint(skinnedMeshRend.get());
  }
}

void ChangeMaterialColor::Update() {
  // A lost target ends the tint without calling back. With isChild set, lost renderers are instead
  // skipped one by one in Write.
  if (!isChild && skinnedMeshRend.get() == nullptr) {
    set_enabled(false);
    return;
  }
  const float now = GameTime();
  // The shared Step is not used here, so the envelope's time is set by hand before Ended() is
  // asked.
  envelope.curTime = now;
  const float elapsed = now - envelope.startTime;
  const float remaining = envelope.endTime - now;
  // Unlike the shared envelope the bounds of the ramps count as inside.
  if (fadeIn > 0 && elapsed <= fadeIn)
    fadeValue = Lerp(Color::white(), color, Clamp01(elapsed / fadeIn));
  else if (fadeOut > 0 && remaining <= fadeOut)
    fadeValue = Lerp(color, Color::white(), 1 - Clamp01(remaining / fadeOut));
  else
    fadeValue = color;
  Write(fadeValue);
  // The last colour is written first, so the renderer is back at rest when the callbacks run.
  if (envelope.Ended()) {
    set_enabled(false);
    effects::CallEndCallbacks(luaCallback, callback, this);
  }
}
