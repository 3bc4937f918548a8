# Checks that every include in the tree points down the layers, and that only the desktop backend
# includes SDL or OpenGL. The build's include roots already stop most upward includes; this also
# covers the folders inside game/, which share one library.
#   cmake -DTREE=<repository root> -P cmake/CheckLayers.cmake
# Prints each include that breaks a rule with its file and line, then fails.

cmake_minimum_required(VERSION 3.25)

if(NOT TREE)
  message(FATAL_ERROR "CheckLayers: pass the tree to check with -DTREE=<folder>")
endif()

# What each layer may include besides itself. A folder missing here is reported, so a new folder
# gets its place in the layers when it is made.
set(below_game music sdk engine)
set(game_components game/level game/catcher game/progress game/menu game/services game/songs)
set(all_game game ${game_components} game/scenes game/autoplay game/replay game/uiscript)
set(may_include_engine "")
set(may_include_music engine)
set(may_include_sdk engine)
# Headers directly in game/ hold the constants the whole game shares.
set(may_include_game ${below_game})
foreach(component ${game_components})
  set(may_include_${component} game ${game_components} ${below_game})
endforeach()
# The level owns the road and its objects; the catcher judges contacts and calls the road, so the
# level knows the catcher only as CatcherBase, its own header.
set(may_include_game/level game game/progress game/menu game/services game/songs ${below_game})
# Scenes and autoplay are built from the components.
set(may_include_game/scenes game ${game_components} ${below_game})
set(may_include_game/autoplay game ${game_components} ${below_game})
# Replays record and give back the input the level reads.
set(may_include_game/replay game ${game_components} ${below_game})
# UI scripts drive whole scenes, with the autoplay where a script asks for it.
set(may_include_game/uiscript game ${game_components} game/scenes game/autoplay ${below_game})
# Headers directly in platform/ are what both backends share (the backend interface).
set(may_include_platform ${all_game} ${below_game})
set(may_include_platform/headless platform ${all_game} ${below_game})
set(may_include_platform/gl platform ${all_game} ${below_game})
set(may_include_platform/desktop platform platform/gl ${all_game} ${below_game})
set(may_include_platform/web platform platform/gl ${all_game} ${below_game})
set(may_include_app platform platform/headless platform/desktop platform/web ${all_game} ${below_game})
set(may_include_tools ${all_game} ${below_game})
# Tests and benchmarks may reach everything they link.
set(may_include_tests ANY)
set(may_include_bench ANY)

set(top_folders engine music sdk game platform app tools tests bench)
# The backends that draw, and the renderer they share.
set(gl_layers platform/desktop platform/gl platform/web)
set(desktop_only_headers "^(SDL2?/|SDL[A-Za-z_]*\\.h$|GL/|GLES[0-9]*/|EGL/|KHR/)")

# The layer a repository path belongs to: "engine", "game/level", "game" (a header directly in
# game/), "platform/desktop", "tools"; empty when the path is outside the layered folders.
function(layer_of path out_var)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts count)
  list(GET parts 0 top)
  set(layer "")
  if(top STREQUAL "game" OR top STREQUAL "platform")
    if(count GREATER 2)
      list(GET parts 1 sub)
      set(layer "${top}/${sub}")
    else()
      set(layer "${top}")
    endif()
  elseif(top IN_LIST top_folders)
    set(layer "${top}")
  endif()
  set(${out_var} "${layer}" PARENT_SCOPE)
endfunction()

set(problems 0)
set(checked 0)
set(files)
foreach(top ${top_folders})
  file(GLOB_RECURSE found RELATIVE ${TREE} ${TREE}/${top}/*.h ${TREE}/${top}/*.hpp ${TREE}/${top}/*.cpp
       ${TREE}/${top}/*.cc ${TREE}/${top}/*.inl)
  list(APPEND files ${found})
endforeach()
# The checker's own sample trees break the rules on purpose.
list(FILTER files EXCLUDE REGEX "^tests/fixtures/")
list(SORT files)

foreach(file ${files})
  layer_of(${file} from)
  if(NOT DEFINED may_include_${from})
    message("${file}: folder ${from} has no place in the layer table in cmake/CheckLayers.cmake")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  file(STRINGS ${TREE}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    math(EXPR checked "${checked} + 1")
    if(included MATCHES "${desktop_only_headers}" AND NOT from IN_LIST gl_layers)
      message("${file}: includes <${included}>: only platform/desktop, platform/gl and platform/web may use SDL or OpenGL")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    if(included MATCHES "(^|/)\\.\\.(/|$)")
      message("${file}: includes \"${included}\": write includes from the repository root, without ..")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    layer_of(${included} to)
    if(to STREQUAL "" OR to STREQUAL from OR may_include_${from} STREQUAL "ANY")
      continue()
    endif()
    if(NOT DEFINED may_include_${to})
      message("${file}: includes \"${included}\": folder ${to} has no place in the layer table in cmake/CheckLayers.cmake")
      math(EXPR problems "${problems} + 1")
    elseif(NOT to IN_LIST may_include_${from})
      string(REPLACE ";" ", " allowed "${may_include_${from}}")
      if(allowed STREQUAL "")
        set(allowed "only its own folder")
      endif()
      message("${file}: includes \"${included}\": ${from} may not include ${to} (allowed: ${allowed})")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files file_count)
if(problems GREATER 0)
  message(FATAL_ERROR "layering: found ${problems} problems in ${file_count} files")
endif()
message(STATUS "layering: ${checked} includes in ${file_count} files point down the layers")
