// Linked into every program of a ThreadSanitizer build, and into nothing else.
//
// GLib isn't instrumented, and builds its locks on futexes and its reference counts on atomics, so the sanitizer would
// take everything that GStreamer orders with them for a race. These definitions take the place of GLib's for all other
// libraries, and tell it what they order.

#include <dlfcn.h>
#include <glib-object.h>
#include <sanitizer/tsan_interface.h>

#define GLIB_OWN(function) \
  static const auto glibOwn = reinterpret_cast<decltype(&function)>(dlsym(RTLD_NEXT, #function))

#define SHOW_MUTEX(Mutex, prefix)           \
  void prefix##_lock(Mutex* mutex) {        \
    GLIB_OWN(prefix##_lock);                \
    glibOwn(mutex);                         \
    __tsan_acquire(mutex);                  \
  }                                         \
  gboolean prefix##_trylock(Mutex* mutex) { \
    GLIB_OWN(prefix##_trylock);             \
    const gboolean locked = glibOwn(mutex); \
    if (locked) __tsan_acquire(mutex);      \
    return locked;                          \
  }                                         \
  void prefix##_unlock(Mutex* mutex) {      \
    GLIB_OWN(prefix##_unlock);              \
    __tsan_release(mutex);                  \
    glibOwn(mutex);                         \
  }

SHOW_MUTEX(GMutex, g_mutex)
// This one is a POSIX mutex, but tsan.supp hides those that GLib and GStreamer take.
SHOW_MUTEX(GRecMutex, g_rec_mutex)

void g_cond_wait(GCond* condition, GMutex* mutex) {
  GLIB_OWN(g_cond_wait);
  __tsan_release(mutex);
  glibOwn(condition, mutex);
  __tsan_acquire(mutex);
}

gboolean g_cond_wait_until(GCond* condition, GMutex* mutex, gint64 deadline) {
  GLIB_OWN(g_cond_wait_until);
  __tsan_release(mutex);
  const gboolean signalled = glibOwn(condition, mutex, deadline);
  __tsan_acquire(mutex);
  return signalled;
}

// The names in parentheses are also macros.
gboolean(g_once_init_enter)(volatile void* location) {
  GLIB_OWN(g_once_init_enter);
  const gboolean first = glibOwn(location);
  __tsan_acquire(const_cast<void*>(location));
  return first;
}

void(g_once_init_leave)(volatile void* location, gsize result) {
  GLIB_OWN(g_once_init_leave);
  __tsan_release(const_cast<void*>(location));
  glibOwn(location, result);
}

// Whoever drops the last reference runs the finaliser, after all that the other owners did.
void g_object_unref(gpointer object) {
  GLIB_OWN(g_object_unref);
  __tsan_release(object);
  __tsan_acquire(object);
  glibOwn(object);
}
