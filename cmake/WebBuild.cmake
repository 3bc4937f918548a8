# The browser build (Emscripten): what differs from a native build before any target is made.
#   cmake --preset web -DVELMORA_WEB_DEPS=<prefix> -DVELMORA_NATIVE_ASSETS=<native build>/generated-assets
# scripts/web/build.sh hands both in: the libraries come from the cache scripts/web/build-deps.sh
# fills, and the generated songs and artwork from a native build (the generators are host tools,
# not cross-built).

set(VELMORA_WEB_DEPS "" CACHE PATH "Prefix of the browser libraries (scripts/web/build-deps.sh prints it)")
set(VELMORA_NATIVE_ASSETS "" CACHE PATH "A native build's generated-assets folder (demo songs, artwork)")
if(NOT VELMORA_WEB_DEPS OR NOT EXISTS ${VELMORA_WEB_DEPS}/lib/pkgconfig)
  message(FATAL_ERROR "The web build needs its libraries: pass -DVELMORA_WEB_DEPS=<prefix> "
                      "(scripts/web/build.sh builds them and passes it); '${VELMORA_WEB_DEPS}' has no lib/pkgconfig")
endif()
if(NOT VELMORA_NATIVE_ASSETS OR NOT EXISTS ${VELMORA_NATIVE_ASSETS}/Songs)
  message(FATAL_ERROR "The web build packs a native build's generated songs and artwork: pass "
                      "-DVELMORA_NATIVE_ASSETS=<native build>/generated-assets (scripts/web/build.sh does); "
                      "'${VELMORA_NATIVE_ASSETS}' has no Songs folder")
endif()
set(VELMORA_GENERATED_ASSETS_DIR ${VELMORA_NATIVE_ASSETS})

# pkg-config answers from the cache only, never from the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${VELMORA_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORA_WEB_DEPS})

# The engine streams and scans on threads of its own: every object is built for shared memory.
add_compile_options(-pthread)
add_link_options(-pthread)

# Header-only libraries are taken from the host's Debian packages, each through a folder that
# holds only that library (the host's /usr/include as a whole would shadow the browser's libc).
set(web_host_headers ${CMAKE_BINARY_DIR}/web-host-headers)
function(velmora_web_host_headers target)
  cmake_parse_arguments(ARG "" "" "PATHS" ${ARGN})
  string(REPLACE "::" "-" folder ${target})
  foreach(path ${ARG_PATHS})
    if(NOT EXISTS /usr/include/${path})
      message(FATAL_ERROR "The web build takes ${path} from the host: /usr/include/${path} is missing (scripts/install-deps.sh)")
    endif()
    velmora_build_link(web-host-headers/${folder}/${path} /usr/include/${path})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${web_host_headers}/${folder})
endfunction()
velmora_web_host_headers(nlohmann_json::nlohmann_json PATHS nlohmann)
velmora_web_host_headers(CLI11::CLI11 PATHS CLI)
set(nlohmann_json_FOUND TRUE)
set(CLI11_FOUND TRUE)

# Its C++ library has coroutines only as the experimental ones: <coroutine> maps the C++20 names.
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)

# The engine, the game and CLI11 report errors with exceptions and catch them (a damaged save is
# moved aside, a bad option gets its message): emscripten's default of not catching would end the
# program at the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
