// A fur object's shading programs as one record: the shading context that
// owns them, the vertex and fragment program with their profiles, and the
// parameter handles the passes set. It is made whole or not at all, so an
// object never holds handles of a context that is gone.
#pragma once

#include <optional>
#include <utility>

#include "common/report.h"
#include "render/shading.h"

struct FurPrograms {
  OwnedShadeContext context;  // the programs and parameters below belong to it
  ShadeProgram* vertexProgram = nullptr;
  ShadeProgram* fragmentProgram = nullptr;
  ShadeProfile vertexProfile = ShadeProfile::unknown;
  ShadeProfile fragmentProfile = ShadeProfile::unknown;
  ShadeParam* skinTextureParam = nullptr;
  ShadeParam* shellTextureParam = nullptr;
  ShadeParam* modelViewProjParam = nullptr;
  ShadeParam* modelViewInverseParam = nullptr;
  ShadeParam* lightParam = nullptr;
  ShadeParam* shadowParam = nullptr;
  ShadeParam* shellNumParam = nullptr;
  ShadeParam* offsetParam = nullptr;
  ShadeParam* strandPatchParam = nullptr;  // groomed programs only

  FurPrograms() = default;
  // Moving leaves the source empty, so no copy of a handle outlives its
  // context; the record a move replaces goes with its context.
  FurPrograms(FurPrograms&& other) noexcept { swap(other); }
  FurPrograms& operator=(FurPrograms&& other) noexcept {
    FurPrograms taken(std::move(other));
    swap(taken);
    return *this;
  }
  void swap(FurPrograms& other) noexcept;

  // Both programs are there (an empty record draws the skin alone).
  bool ready() const { return vertexProgram != nullptr && fragmentProgram != nullptr; }
};

// The whole record, or an empty one and the failure: the first problem met
// (no context, no programmable profile, a file that cannot be read, the
// compiler's text naming file and line).
struct FurProgramsMade {
  FurPrograms programs;
  std::optional<Failure> failure;
};

// Compiles the two GLSL files in a context of their own, loads them, looks
// up their parameters and sets the shells' offset to shellSpacing. Needs
// the GL context current. groomed compiles them with FUR_GROOM defined:
// the programs then thin the strands by the density each shell corner
// carries in its colour's alpha (furview's groom) and lay the shell texture
// in patches of strandPatch (0: not) over a shell surface of its own.
FurProgramsMade makeFurPrograms(const char* vertexPath, const char* fragmentPath, float shellSpacing,
                                bool groomed = false);
