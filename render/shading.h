// The shading layer: a small layer over GLSL that compiles one-stage programs
// from source files, finds their parameters by name, sets them, and switches
// drawing between the programs and the fixed-function pipeline.
//
// Handles are plain pointers to records the layer owns; nullptr is the null
// handle. Every function accepts the null handles a failed set-up leaves and
// then does nothing (or returns null / unknown), so drawing can go on.
// Failures are kept as the layer's last error (code and readable text).
// All calls need the GL context current, except the error queries.
#pragma once

#include <epoxy/gl.h>

#include <memory>

struct ShadeContext;  // owns the programs compiled in it
struct ShadeProgram;  // one stage, compiled from one source file
struct ShadeParam;    // one top-level uniform of one program

// The kind of program a driver runs for a stage; unknown when the GL lacks
// what the layer needs (programmable stages that can be bound separately).
enum class ShadeProfile { unknown, glslVertex, glslFragment };

enum class ShadeStage { vertex, fragment };

// GL matrices a matrix parameter can be set from, read when the setter runs.
enum class ShadeMatrix { modelViewProjection, modelViewInverse };

enum class ShadeError {
  none,
  noContext,         // a null context was given, or creating one failed
  unknownProfile,    // the profile is unknown / not a programmable stage
  cannotOpenFile,    // the source file could not be read
  compileFailed,     // the GLSL compiler rejected the source
  linkFailed,        // the one-stage program did not link
  nullProgram,       // a null program was given
  programNotLoaded,  // binding a program that was never loaded
  nullParam,         // a null parameter was given
  paramKindMismatch, // the setter does not fit the parameter's GLSL type
  noTextureUnit,     // more samplers than texture units
  singularMatrix,    // the modelview matrix has no inverse
};

// Context ----------------------------------------------------------------
ShadeContext* createShadeContext();
// Deletes the context's programs (their handles become invalid).
void destroyShadeContext(ShadeContext* context);

// The owner of a context: its programs go with it.
struct ShadeContextRelease {
  void operator()(ShadeContext* context) const { destroyShadeContext(context); }
};
using OwnedShadeContext = std::unique_ptr<ShadeContext, ShadeContextRelease>;

// The best profile of the stage on the current GL, unknown when none.
ShadeProfile latestShadeProfile(ShadeStage stage);

// Asks for the compiler options best suited to the profile for the next
// compiles. The driver's GLSL compiler picks its own optimisations, so this
// only records the request.
void useOptimalShadeOptions(ShadeProfile profile);
bool shadeOptionsOptimal(ShadeProfile profile);

// Programs ---------------------------------------------------------------
// Compiles the GLSL source file as one separable stage of the profile.
// nullptr on failure; the last error then names the file and carries the
// compiler's log.
ShadeProgram* compileShadeProgramFile(ShadeContext* context, ShadeProfile profile, const char* path);
// Makes the program usable for drawing (a program must be loaded before it
// is bound). False for a null program.
bool loadShadeProgram(ShadeProgram* program);
ShadeProfile shadeProgramProfile(const ShadeProgram* program);
// The GL program object (0 for null), for inspection.
GLuint shadeProgramObject(const ShadeProgram* program);

// Parameters -------------------------------------------------------------
// The program's top-level uniform of that name; nullptr when the program has
// no such active uniform (the compiler drops uniforms the code never uses).
ShadeParam* findShadeParam(ShadeProgram* program, const char* name);

void setShadeParamMatrix(ShadeParam* param, ShadeMatrix which);
void setShadeParam1f(ShadeParam* param, float x);
void setShadeParam4f(ShadeParam* param, float x, float y, float z, float w);
// The modelview matrix is read with glGetFloatv when this runs; a singular
// one leaves an inverse parameter unchanged (error singularMatrix).
// A sampler parameter refers to a GL texture name; enabling binds it to the
// sampler's own texture unit (always >= 1, so the fixed-function unit 0
// stays as it was). Setting the texture of an enabled sampler rebinds it.
void setShadeParamTexture(ShadeParam* param, GLuint texture);
void enableShadeParamTexture(ShadeParam* param);
void disableShadeParamTexture(ShadeParam* param);
// The texture unit of a sampler parameter, -1 for other parameters.
int shadeParamTextureUnit(const ShadeParam* param);

// Drawing ----------------------------------------------------------------
// An enabled profile's bound program runs its stage; a disabled profile's
// stage is fixed-function again. With both disabled no program is in use.
void enableShadeProfile(ShadeProfile profile);
void disableShadeProfile(ShadeProfile profile);
// Makes the program the one its profile runs (when that profile is enabled).
void bindShadeProgram(ShadeProgram* program);

// Errors -----------------------------------------------------------------
// The last failure; it stays until the next failure or clearShadeError().
ShadeError lastShadeError();
// Readable text of the last failure ("" when there was none).
const char* lastShadeErrorText();
// A short fixed name for an error code.
const char* shadeErrorName(ShadeError error);
void clearShadeError();
