// The limits a shell set must respect before anything grows or cuts into its
// volume. The volume is a fixed block, so a preset outside these limits would
// write past it or divide by zero; such a preset is refused with a failure.
#pragma once

#include <optional>

#include "common/report.h"
#include "shells/shellset.h"

// The set has a preset, 1 <= shellCount <= kMaxShells and
// 1 <= textureSize <= kMaxTextureSize.
std::optional<Failure> checkShellSetLimits(const ShellSet& set);

// checkShellSetLimits, plus positive divisors for the main coat and, when
// withUndercoat, for the undercoat (including the bend divisors S*S/B and
// H*H/B2, which must not be 0).
std::optional<Failure> checkShellGrowth(const ShellSet& set, bool withUndercoat);
