# Compiler settings and the helper functions that every folder's CMakeLists.txt uses.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Includes are written from the top of the tree, so the layer of each one shows.
include_directories(${PROJECT_SOURCE_DIR})

add_compile_options(-Wall -Wextra -Wformat=2 -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(BRISQ_WERROR)
  add_compile_options(-Werror)
endif()
if(BRISQ_SANITIZE)
  add_compile_options(-fsanitize=${BRISQ_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${BRISQ_SANITIZE})
endif()

# The build tree is laid out like an installed one (bin/, lib/, share/), and everything finds the rest relative to
# itself, so both can be moved.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Everything that is installed, and nothing of the tests.
add_custom_target(deliverables)

# Sets `variable` to the C++ sources below the given folders.
function(brisq_sources variable)
  list(TRANSFORM ARGN APPEND /*.cpp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Marks a library or program as part of the product.
function(brisq_ship target)
  add_dependencies(deliverables ${target})
  install(TARGETS ${target} RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
endfunction()

# Makes a folder of data files appear at `destination` in the build tree and in an installed one.
function(brisq_ship_folder folder destination)
  cmake_path(GET destination PARENT_PATH parent)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${PROJECT_BINARY_DIR}/${destination} SYMBOLIC)
  install(DIRECTORY ${folder}/ DESTINATION ${destination})
endfunction()

# A shared library of the sources below `folder`, installed with its headers. It stays mapped once it is loaded:
# GObject types can't be unregistered, and background threads may still be in its code when the host unloads us.
function(brisq_shared_library target folder)
  brisq_sources(sources ${folder})
  add_library(${target} SHARED ${sources})
  target_link_options(${target} PRIVATE LINKER:-z,nodelete)
  brisq_ship(${target})
  cmake_path(ABSOLUTE_PATH folder NORMALIZE)
  cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE include_path)
  install(DIRECTORY ${folder}/ DESTINATION include/brisq-3.0/${include_path} FILES_MATCHING PATTERN "*.h")
endfunction()

# Adds the build identification data that support staff read out of a library.
function(brisq_identify target)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  string(TIMESTAMP build_time "%Y-%m-%d" UTC)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/build_identification.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/build_identification.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
  # Both libraries export the same names on purpose, which AddressSanitizer would report as a clash.
  set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
endfunction()
