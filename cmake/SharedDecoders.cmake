# The desktop and headless builds decode Vorbis, Opus and MP3 with the browser's decoders: the
# same Debian sources and source lists, built by scripts/web/build-deps.sh --native with the
# arithmetic of the wasm build, so a song's samples are the same bit for bit everywhere. The
# script keeps its result in the shared cache outside the clone; a warm run costs nothing.
# Off, the build takes Debian's own shared libraries (gcc, fast-math, SIMD), which round a few
# samples differently.
option(VELMORA_SHARED_DECODERS "Decode with the browser's decoder builds (scripts/web/build-deps.sh --native)" ON)
# pkg-config's answers are cached per module, blind to the prefix in front: a switch of the option
# or a new prefix asks again.
get_cmake_property(velmora_cached CACHE_VARIABLES)
foreach(module SNDFILE VORBISFILE OPUSFILE OPUS VORBISENC)
  unset(__pkg_config_checked_${module} CACHE)
  foreach(variable IN LISTS velmora_cached)
    if(variable MATCHES "^pkgcfg_lib_${module}_")
      unset(${variable} CACHE)
    endif()
  endforeach()
endforeach()
if(NOT VELMORA_SHARED_DECODERS)
  return()
endif()

set(velmora_deps_script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/build-deps.sh)
cmake_host_system_information(RESULT velmora_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(velmora_cores GREATER 4)
  set(velmora_cores 4)
endif()
execute_process(COMMAND ${velmora_deps_script} --native -j ${velmora_cores}
                OUTPUT_VARIABLE velmora_deps_out RESULT_VARIABLE velmora_deps_result)
if(NOT velmora_deps_result EQUAL 0)
  message(FATAL_ERROR "Building the decoders failed (scripts/web/build-deps.sh --native, above); "
                      "or configure with -DVELMORA_SHARED_DECODERS=OFF for Debian's own")
endif()
string(STRIP "${velmora_deps_out}" velmora_deps_out)
string(REGEX REPLACE ".*\n" "" VELMORA_DECODERS_PREFIX "${velmora_deps_out}")
message(STATUS "Decoders from ${VELMORA_DECODERS_PREFIX}")
# Ahead of Debian's .pc files; FLAC, which the list leaves out, still comes from Debian.
set(ENV{PKG_CONFIG_PATH} "${VELMORA_DECODERS_PREFIX}/lib/pkgconfig:$ENV{PKG_CONFIG_PATH}")

# A changed list, config header or script gives another prefix: configure again.
file(GLOB_RECURSE velmora_deps_inputs ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/deps/*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${velmora_deps_script} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/apt-sources.sh ${velmora_deps_inputs})
