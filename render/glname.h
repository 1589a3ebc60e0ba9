// One GL object name with one owner: the name is deleted when its owner
// goes, and moves with it. A name of 0 (never made, or a failed make) is
// deleted by nobody, so a handle that was never used needs no GL context.
#pragma once

#include <epoxy/gl.h>

#include <utility>

template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint name) : name_(name) {}
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  ~GlName() { reset(); }

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  // Deletes the name held (if any) and keeps name instead.
  void reset(GLuint name = 0) {
    if (name_ != 0) Delete(name_);
    name_ = name;
  }

 private:
  GLuint name_ = 0;
};

inline void deleteGlBuffer(GLuint name) { glDeleteBuffers(1, &name); }
inline void deleteGlPipeline(GLuint name) { glDeleteProgramPipelines(1, &name); }
inline void deleteGlProgram(GLuint name) { glDeleteProgram(name); }

using GlBuffer = GlName<deleteGlBuffer>;
using GlPipeline = GlName<deleteGlPipeline>;
using GlProgram = GlName<deleteGlProgram>;
