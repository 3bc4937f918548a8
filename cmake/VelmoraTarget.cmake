# Our own targets build with strict warnings; third-party headers come in as SYSTEM includes.
# GCC 12's -Wrestrict misfires inside libstdc++'s own std::string code at -O2 (GCC bug 105329):
# it stays a warning there instead of failing optimised builds of correct code.
# The same frames must give the same run on every build (replays are compared to the point): no
# fused multiply-add contracted by the compiler where the source has two roundings, no fast-math.
function(velmora_pinned_floating_point target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

function(velmora_warnings target)
  velmora_pinned_floating_point(${target})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# Each layer sees only its own folder and the layers it links: an include root per layer is a
# folder in the build tree holding a link to that layer's source folder, so "engine/core/World.h"
# keeps its spelling while a library that does not link the engine cannot find it.
set(VELMORA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# Makes <build>/<path> a relative link to <to> (an absolute path), replacing what was there.
function(velmora_build_link path to)
  set(link ${CMAKE_BINARY_DIR}/${path})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(RELATIVE_PATH target ${parent} ${to})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# Makes <build>/include-roots/<root>/<path> a link to <source>/<path> and returns the root.
function(velmora_include_root root path out_var)
  velmora_build_link(include-roots/${root}/${path} ${PROJECT_SOURCE_DIR}/${path})
  set(${out_var} ${VELMORA_INCLUDE_ROOTS}/${root} PARENT_SCOPE)
endfunction()

# A static library made of every .cpp below the given folders (so adding a file needs no CMake edit).
# ROOT is the library's source folder as includes spell it ("engine", "platform/headless"); its
# include root goes to the library and to whatever links it. PUBLIC layers are the ones its
# headers include; PRIVATE ones only its sources use.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "ROOT" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  string(REPLACE "/" "-" root_name ${ARG_ROOT})
  velmora_include_root(${root_name} ${ARG_ROOT} include_root)
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  velmora_warnings(${name})
endfunction()

# One executable per .cpp file in a folder, named <prefix><file name>; INCLUDES are extra include roots.
function(velmora_executables_per_file dir prefix)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    add_executable(${prefix}${stem} ${file})
    target_link_libraries(${prefix}${stem} PRIVATE ${ARG_DEPS})
    target_include_directories(${prefix}${stem} PRIVATE ${ARG_INCLUDES})
    velmora_warnings(${prefix}${stem})
  endforeach()
endfunction()

# Adds add_subdirectory for every direct subfolder that has a CMakeLists.txt.
function(velmora_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
