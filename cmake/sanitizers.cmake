# Shows GLib's locks to ThreadSanitizer. The definitions must be in the program itself to win over GLib's, also where
# GLib only arrives with the plug-in; linking GLib makes the program export them.
if(BRISQ_SANITIZE MATCHES thread)
  pkg_check_modules(gobject REQUIRED IMPORTED_TARGET gobject-2.0)
  add_library(tsan_glib INTERFACE)
  target_sources(tsan_glib INTERFACE ${PROJECT_SOURCE_DIR}/tests/tsan_glib.cpp)
  target_link_libraries(tsan_glib INTERFACE PkgConfig::gobject)
  link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:tsan_glib>)
endif()
