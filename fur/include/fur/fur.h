// The fur library: every public header at once.
#pragma once

#include "fur/camera.h"
#include "fur/document.h"
#include "fur/failure.h"
#include "fur/math.h"
#include "fur/model.h"
#include "fur/preset.h"
#include "fur/scene.h"
