#pragma once
// Weak handles. Nodes and components own a "life token"; a Weak<T> remembers the object and
// a weak reference to its token, so it reads as empty (nullptr) once the object is freed.
// Everything that is not the owner refers to scene objects through these.

#include <memory>

namespace eng {

using LifeToken = std::shared_ptr<const int>;

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* ptr, const LifeToken& token) : ptr_(ptr), token_(token) {}
  template <class U>
  Weak(const Weak<U>& other) : ptr_(other.ptr_), token_(other.token_) {}  // NOLINT: upcast

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Weak& o) const { return get() == o.get(); }
  void reset() { ptr_ = nullptr; token_.reset(); }

 private:
  template <class U>
  friend class Weak;
  T* ptr_{nullptr};
  std::weak_ptr<const int> token_;
};

}  // namespace eng
