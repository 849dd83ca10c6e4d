#pragma once

// The two ways in which we keep a GStreamer object. A holder is a plain value with one owner.

#include <type_traits>
#include <utility>

#include <gst/gst.h>

namespace plenvar::gst {

template <typename T>
class weak_gptr;

// Owns one reference to a GObject, or to a mini object such as caps.
template <typename T>
class ref_gptr {
 public:
  ref_gptr() = default;
  ref_gptr(const ref_gptr& other) : m_object(other.m_object) {
    if (m_object) Ref(m_object);
  }
  ref_gptr(ref_gptr&& other) noexcept : m_object(other.release()) {}
  ref_gptr& operator=(ref_gptr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~ref_gptr() {
    if (m_object) Unref(m_object);
  }

  // Adopts the caller's reference. A floating one, as a new element has, becomes an ordinary one: a bin that the
  // element is added to then takes its own.
  template <typename U>
  static ref_gptr xfer(U* object) {
    if constexpr (!kIsMiniObject) {
      if (object) g_object_take_ref(object);
    }
    return ref_gptr(Cast<T>(object));
  }

  // The object, seen as a U. No reference is taken.
  template <typename U = T>
  U* get() const {
    return Cast<U>(m_object);
  }

  // Hands the reference to the caller.
  T* release() { return std::exchange(m_object, nullptr); }

  explicit operator bool() const { return m_object != nullptr; }

 private:
  friend class weak_gptr<T>;

  explicit ref_gptr(T* owned) : m_object(owned) {}

  static constexpr bool kIsMiniObject = std::is_same_v<T, GstCaps> || std::is_same_v<T, GstBuffer> ||
                                        std::is_same_v<T, GstEvent> || std::is_same_v<T, GstMessage>;

  static void Ref(T* object) {
    if constexpr (kIsMiniObject) {
      gst_mini_object_ref(GST_MINI_OBJECT_CAST(object));
    } else {
      g_object_ref(object);
    }
  }

  static void Unref(T* object) {
    if constexpr (kIsMiniObject) {
      gst_mini_object_unref(GST_MINI_OBJECT_CAST(object));
    } else {
      g_object_unref(object);
    }
  }

  // GLib's checked casts.
  template <typename To, typename From>
  static To* Cast(From* object) {
    if constexpr (std::is_same_v<To, From>) {
      return object;
    } else if constexpr (std::is_same_v<To, GstPipeline>) {
      return GST_PIPELINE(object);
    } else if constexpr (std::is_same_v<To, GstBin>) {
      return GST_BIN(object);
    } else if constexpr (std::is_same_v<To, GstElement>) {
      return GST_ELEMENT(object);
    } else {
      return GST_OBJECT(object);
    }
  }

  T* m_object = nullptr;
};

// Watches a GObject without keeping it alive. `lock` is safe even while another thread finalises the object.
template <typename T>
class weak_gptr {
 public:
  explicit weak_gptr(T* object = nullptr) { g_weak_ref_init(&m_reference, object); }
  weak_gptr(const weak_gptr& other) : weak_gptr(other.lock().get()) {}
  weak_gptr& operator=(const weak_gptr& other) {
    if (this != &other) init_ptr(other.lock().get());
    return *this;
  }
  ~weak_gptr() { g_weak_ref_clear(&m_reference); }

  void init_ptr(T* object) { g_weak_ref_set(&m_reference, object); }
  void reset() { init_ptr(nullptr); }

  // Empty once the object is gone. A floating reference stays floating: it is still its maker's to hand on.
  ref_gptr<T> lock() const { return ref_gptr<T>(static_cast<T*>(g_weak_ref_get(&m_reference))); }

 private:
  mutable GWeakRef m_reference;
};

}  // namespace plenvar::gst
