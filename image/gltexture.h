// One GL texture name with one owner: the texture is deleted when its owner
// goes (or is reset) and moves with it; it is never copied. The handle
// carries the call that deletes it, so code that only holds empty handles
// (a strand volume grown on a worker, the pure tests) needs no GL at all.
// Deleting a texture needs its GL context current.
#pragma once

#include <cstdint>
#include <utility>

class GlTexture {
 public:
  using Delete = void (*)(uint32_t name);

  GlTexture() = default;
  // Takes over name, deleted later by remove.
  GlTexture(uint32_t name, Delete remove) : name_(name), delete_(name != 0 ? remove : nullptr) {}
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  GlTexture(GlTexture&& other) noexcept
      : name_(std::exchange(other.name_, 0)), delete_(std::exchange(other.delete_, nullptr)) {}
  GlTexture& operator=(GlTexture&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
      delete_ = std::exchange(other.delete_, nullptr);
    }
    return *this;
  }
  ~GlTexture() { reset(); }

  // 0 when empty: binding it draws untextured.
  uint32_t get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  // Deletes the texture held, if any; the handle is empty afterwards.
  void reset() {
    if (name_ != 0 && delete_ != nullptr) delete_(name_);
    name_ = 0;
    delete_ = nullptr;
  }

 private:
  uint32_t name_ = 0;
  Delete delete_ = nullptr;
};
