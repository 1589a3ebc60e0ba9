// The shading layer: a small layer over GLSL that compiles one-stage programs
// from source files, finds their parameters by name, sets them, and switches
// drawing between the programs and the fixed-function pipeline.
//
// Handles are plain pointers to records the layer owns; nullptr is the null
// handle. Everything lives in a context: its programs, which stages are
// enabled with which program bound, its GL program pipeline, its compile
// options and its last error (code and readable text), so two contexts never
// see each other's state. Programs and parameters know their context and
// record their failures there. Every function accepts the null handles a
// failed set-up leaves and then does nothing and returns a failure value
// (false, null or unknown), so drawing can go on; a null handle has no
// context, so the return value is its only report.
// All calls need the GL context current, except the error queries.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>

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
  noContext,         // asking a null context for its error
  unknownProfile,    // the profile is unknown / not a programmable stage
  cannotOpenFile,    // the source file could not be read
  compileFailed,     // the GLSL compiler rejected the source
  linkFailed,        // the one-stage program did not link
  programNotLoaded,  // binding a program that was never loaded
  paramKindMismatch, // the setter does not fit the parameter's GLSL type
  noTextureUnit,     // more samplers than texture units
  singularMatrix,    // the modelview matrix has no inverse
};

// Context ----------------------------------------------------------------
ShadeContext* createShadeContext();
// Deletes the context's programs and pipeline (their handles become invalid).
void destroyShadeContext(ShadeContext* context);

// The owner of a context: its programs go with it.
struct ShadeContextRelease {
  void operator()(ShadeContext* context) const { destroyShadeContext(context); }
};
using OwnedShadeContext = std::unique_ptr<ShadeContext, ShadeContextRelease>;

// The best profile of the stage on the current GL, unknown when none.
ShadeProfile latestShadeProfile(ShadeStage stage);

// Asks for the compiler options best suited to the profile for the
// context's next compiles. The driver's GLSL compiler picks its own
// optimisations, so this only records the request. False for an unknown
// profile (error unknownProfile) or a null context.
bool useOptimalShadeOptions(ShadeContext* context, ShadeProfile profile);
bool shadeOptionsOptimal(const ShadeContext* context, ShadeProfile profile);

// Programs ---------------------------------------------------------------
// Compiles the GLSL source file as one separable stage of the profile.
// nullptr on failure; the context's last error then names the file and
// carries the compiler's log, each line the compiler places starting with
// "file:line: ".
ShadeProgram* compileShadeProgramFile(ShadeContext* context, ShadeProfile profile, const char* path);
// Lines (e.g. "#define NAME 1\n") every later compile of the context puts
// right after the source's #version line; messages keep the file's own
// line numbers. Empty: the sources compile as they stand.
void setShadeSourcePreamble(ShadeContext* context, std::string preamble);
// Makes the program usable for drawing (a program must be loaded before it
// is bound). False for a null program.
bool loadShadeProgram(ShadeProgram* program);
ShadeProfile shadeProgramProfile(const ShadeProgram* program);
// The GL program object (0 for null), for inspection.
GLuint shadeProgramObject(const ShadeProgram* program);

// Parameters -------------------------------------------------------------
// The program's top-level uniform of that name; nullptr for a null program
// and when the program has no such active uniform (the compiler drops
// uniforms the code never uses).
ShadeParam* findShadeParam(ShadeProgram* program, const char* name);

// The setters return false when they changed nothing: a null parameter, a
// setter that does not fit the parameter (error paramKindMismatch), a
// singular matrix.
bool setShadeParamMatrix(ShadeParam* param, ShadeMatrix which);
bool setShadeParam1f(ShadeParam* param, float x);
bool setShadeParam4f(ShadeParam* param, float x, float y, float z, float w);
// The modelview matrix is read with glGetFloatv when this runs; a singular
// one leaves an inverse parameter unchanged (error singularMatrix).
// A sampler parameter refers to a GL texture name; enabling binds it to the
// sampler's own texture unit (always >= 1, so the fixed-function unit 0
// stays as it was). Setting the texture of an enabled sampler rebinds it.
bool setShadeParamTexture(ShadeParam* param, GLuint texture);
bool enableShadeParamTexture(ShadeParam* param);
bool disableShadeParamTexture(ShadeParam* param);
// The texture unit of a sampler parameter, -1 for other parameters.
int shadeParamTextureUnit(const ShadeParam* param);

// Drawing ----------------------------------------------------------------
// An enabled profile's bound program runs its stage; a disabled profile's
// stage is fixed-function again. With both disabled no program is in use.
// Each call puts the context's stages into effect in the GL, so the context
// that changed its stages last is the one that draws. False for an unknown
// profile (error unknownProfile) or a null context.
bool enableShadeProfile(ShadeContext* context, ShadeProfile profile);
bool disableShadeProfile(ShadeContext* context, ShadeProfile profile);
// Makes the program the one its profile runs in its context (when that
// profile is enabled). False for a null or unloaded program.
bool bindShadeProgram(ShadeProgram* program);

// Errors -----------------------------------------------------------------
// The context's last failure; it stays until its next failure or
// clearShadeError(). A null context answers noContext.
ShadeError lastShadeError(const ShadeContext* context);
// Readable text of the last failure ("" when there was none).
const char* lastShadeErrorText(const ShadeContext* context);
// A short fixed name for an error code.
const char* shadeErrorName(ShadeError error);
void clearShadeError(ShadeContext* context);
