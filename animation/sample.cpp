// Sampling a clip's keys at a time, and the clip's own time for a play time.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "animation/animation.h"

namespace {

// The index of the last key at or before time (keys ascend); the caller has
// checked time lies inside the keys.
template <typename Key>
size_t keyBefore(const std::vector<Key>& keys, double time) {
  // upper_bound finds the first key strictly after time, and the one before it is the answer. The
  // callers have already returned for time at or outside the ends, so the result lies in [0, size
  // - 2] and key i + 1 exists. For example, keys at 1, 2 and 4 with time 3 give i = 1.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](double t, const Key& key) { return t < key.time; });
  return static_cast<size_t>(after - keys.begin()) - 1;
}

// Where time lies between keys i and i + 1, as 0..1.
template <typename Key>
float fraction(const std::vector<Key>& keys, size_t i, double time) {
  const double span = keys[i + 1].time - keys[i].time;
  // Keys with equal times (span 0), or a NaN span, yield 0, which means the earlier key.
  if (!(span > 0.0)) return 0.0f;
  return static_cast<float>(std::clamp((time - keys[i].time) / span, 0.0, 1.0));
}

}  // namespace

// Any clip with a node track or morph track counts, even when those tracks hold no keys.
bool rigMoves(const AnimatedRig& rig) {
  for (const AnimationClip& clip : rig.clips) {
    if (!clip.tracks.empty() || !clip.morphs.empty()) return true;
  }
  return false;
}

std::optional<size_t> findClip(const AnimatedRig& rig, const std::string& nameOrIndex) {
  for (size_t i = 0; i < rig.clips.size(); ++i) {
    if (rig.clips[i].name == nameOrIndex) return i;
  }
  // Names are tried first, so a clip named "2" wins over index 2. At most eight digits fit stoul
  // without overflow. Signs, empty text and longer strings return nullopt.
  const bool digits = !nameOrIndex.empty() && nameOrIndex.size() < 9 &&
                      std::all_of(nameOrIndex.begin(), nameOrIndex.end(),
                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  if (!digits) return std::nullopt;
  const size_t index = std::stoul(nameOrIndex);
  if (index >= rig.clips.size()) return std::nullopt;
  return index;
}

double clipTime(const AnimationClip& clip, double playSeconds, bool loop) {
  const double duration = clip.durationSeconds;
  // A zero, negative or NaN duration, or an infinite or NaN play time, maps to the clip's start.
  if (!(duration > 0.0) || !std::isfinite(playSeconds)) return 0.0;
  if (loop) {
    const double wrapped = std::fmod(playSeconds, duration);
    // fmod keeps the dividend's sign: with duration 2, -0.5 gives -0.5, which is shifted to 1.5.
    return wrapped < 0.0 ? wrapped + duration : wrapped;
  }
  return std::clamp(playSeconds, 0.0, duration);
}

Vec3 sampleVector(const std::vector<VectorKey>& keys, double time, KeyBlend blend, Vec3 rest) {
  if (keys.empty()) return rest;
  // A time exactly on the first or last key is caught here, before keyBefore is reached.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const size_t i = keyBefore(keys, time);
  if (blend == KeyBlend::step) return keys[i].value;
  return lerp(keys[i].value, keys[i + 1].value, fraction(keys, i, time));
}

Quat sampleRotation(const std::vector<RotationKey>& keys, double time, KeyBlend blend, Quat rest) {
  if (keys.empty()) return rest;
  // Held and stepped keys are normalised too, so non-unit file rotations come out unit length. The
  // rest value is returned as given.
  if (time <= keys.front().time) return normalised(keys.front().value);
  if (time >= keys.back().time) return normalised(keys.back().value);
  const size_t i = keyBefore(keys, time);
  if (blend == KeyBlend::step) return normalised(keys[i].value);
  return slerp(normalised(keys[i].value), normalised(keys[i + 1].value), fraction(keys, i, time));
}

std::vector<float> sampleMorph(const MorphTrack& track, double time) {
  const std::vector<MorphKey>& keys = track.keys;
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().weights;
  if (time >= keys.back().time) return keys.back().weights;
  const size_t i = keyBefore(keys, time);
  if (track.blend == KeyBlend::step) return keys[i].weights;
  const float t = fraction(keys, i, time);
  const std::vector<float>& a = keys[i].weights;
  const std::vector<float>& b = keys[i + 1].weights;
  // The shorter key is padded with zeros. For example, {0,1} to {1,0} at t = 0.5 gives {0.5,0.5}.
  std::vector<float> out(std::max(a.size(), b.size()), 0.0f);
  for (size_t k = 0; k < out.size(); ++k) {
    const float wa = k < a.size() ? a[k] : 0.0f;
    const float wb = k < b.size() ? b[k] : 0.0f;
    out[k] = wa + (wb - wa) * t;
  }
  return out;
}
