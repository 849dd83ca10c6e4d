#pragma once

#include <memory>
#include <string>

#include <glib-object.h>

namespace plenvar::camsim {

// Takes over a reference or an allocation, with the function that gives it back.
template <typename T, typename Release = void (*)(gpointer)>
std::unique_ptr<T, Release> Own(T* object, Release release = g_object_unref) {
  return {object, release};
}

inline std::string TakeText(gchar* text) { return Own(text, g_free).get(); }

}  // namespace plenvar::camsim
