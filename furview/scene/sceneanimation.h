// The model's clip in the scene: started with the hair at rest on its first
// pose, advanced each frame with the drag's turns, and its clip and speed
// as a settings file keeps them.
#pragma once

#include <optional>
#include <string>

#include "furview/scene/furscene.h"
#include "settings/settings.h"

// The model's clip started (at the time given, seconds into the clip) when
// the model moves; the clip is known to be there. fixedStep: the clip's
// step per frame for reproducible pictures. An animated model cannot keep
// the spring solver: the outcome says when it fell back.
SettingsOutcome startSceneAnimation(FurScene& scene, const std::optional<std::string>& clip, double speed,
                                    double startSeconds, std::optional<double> fixedStep);

// The clip and speed as Save writes them; empty for a still model.
std::optional<AnimationSetting> sceneAnimationSetting(const FurScene& scene);

// A file's clip and speed on the playing model; the clip's name when the
// model has none of that name, else "".
std::string applyAnimationSetting(FurScene& scene, const std::optional<AnimationSetting>& setting);

// The frame's part of the clip: advanced by the frame's time, the drag's
// pending turns taken into its placement. Before runFrame.
void advanceSceneAnimation(FurScene& scene, double frameSeconds);
