// Making a fur object's pair of shading programs, whole or not at all.
#include "render/furprograms.h"

#include <string>
#include <utility>

namespace {

// The programs part stays an empty record, so the object keeps whatever it held; the text becomes
// one error-stream message with a trailing newline, which programsProblem later drops.
FurProgramsMade failed(const std::string& text) {
  FurProgramsMade made;
  made.failure = Failure{{Message{Stream::err, text + "\n"}}, 1};
  return made;
}

}  // namespace

// The owned context is exchanged together with every handle, so the move constructor and
// assignment built on this keep each handle beside the context it belongs to.
void FurPrograms::swap(FurPrograms& other) noexcept {
  std::swap(context, other.context);
  std::swap(vertexProgram, other.vertexProgram);
  std::swap(fragmentProgram, other.fragmentProgram);
  std::swap(vertexProfile, other.vertexProfile);
  std::swap(fragmentProfile, other.fragmentProfile);
  std::swap(skinTextureParam, other.skinTextureParam);
  std::swap(shellTextureParam, other.shellTextureParam);
  std::swap(modelViewProjParam, other.modelViewProjParam);
  std::swap(modelViewInverseParam, other.modelViewInverseParam);
  std::swap(lightParam, other.lightParam);
  std::swap(shadowParam, other.shadowParam);
  std::swap(shellNumParam, other.shellNumParam);
  std::swap(offsetParam, other.offsetParam);
  std::swap(strandPatchParam, other.strandPatchParam);
}

FurProgramsMade makeFurPrograms(const char* vertexPath, const char* fragmentPath, float shellSpacing,
                                bool groomed) {
  // Built in a record of its own: whatever fails, nothing outside it has
  // seen a handle of this context.
  FurPrograms p;
  // Any early return destroys p, and its context takes the programs already compiled in it.
  p.context.reset(createShadeContext());
  if (p.context == nullptr) return failed("Failed To Create Cg Context");
  ShadeContext* context = p.context.get();
  // The preamble only affects later compiles, so it must be set before both compile calls.
  if (groomed) setShadeSourcePreamble(context, "#define FUR_GROOM 1\n");
  p.vertexProfile = latestShadeProfile(ShadeStage::vertex);
  // Checked before asking for options, since useOptimalShadeOptions fails on an unknown profile.
  if (p.vertexProfile == ShadeProfile::unknown) return failed("Invalid profile type");
  useOptimalShadeOptions(context, p.vertexProfile);
  p.vertexProgram = compileShadeProgramFile(context, p.vertexProfile, vertexPath);
  // The context's error text names the file and carries the compiler log, line by line as
  // "file:line: ".
  if (p.vertexProgram == nullptr) return failed(lastShadeErrorText(context));

  p.fragmentProfile = latestShadeProfile(ShadeStage::fragment);
  if (p.fragmentProfile == ShadeProfile::unknown) return failed("Invalid profile type");
  useOptimalShadeOptions(context, p.fragmentProfile);
  p.fragmentProgram = compileShadeProgramFile(context, p.fragmentProfile, fragmentPath);
  if (p.fragmentProgram == nullptr) return failed(lastShadeErrorText(context));

  // Both programs are non-null here; bindShadeProgram refuses any program that was not loaded.
  loadShadeProgram(p.vertexProgram);
  loadShadeProgram(p.fragmentProgram);

  // An unused uniform comes back null (strandPatch without FUR_GROOM), and every setter quietly
  // ignores a null parameter.
  p.modelViewProjParam = findShadeParam(p.vertexProgram, "furModelViewProj");
  p.modelViewInverseParam = findShadeParam(p.vertexProgram, "furModelViewInverse");
  p.skinTextureParam = findShadeParam(p.fragmentProgram, "skinTexture");
  p.shellTextureParam = findShadeParam(p.fragmentProgram, "shellTexture");
  p.lightParam = findShadeParam(p.vertexProgram, "light");
  p.shadowParam = findShadeParam(p.fragmentProgram, "shadow");
  p.shellNumParam = findShadeParam(p.vertexProgram, "shellNum");
  p.offsetParam = findShadeParam(p.vertexProgram, "offset");
  p.strandPatchParam = findShadeParam(p.fragmentProgram, "strandPatch");

  setShadeParam1f(p.offsetParam, shellSpacing);
  FurProgramsMade made;
  // The move empties p, so its destructor at return leaves the context alone.
  made.programs = std::move(p);
  return made;
}
