# The browser page around the game (included by app/CMakeLists.txt for emscripten builds): link
# options of velmora.js, the data file it preloads, and build/web/site/, the folder to put on a
# web server (docs/web.md).

target_compile_definitions(velmora PRIVATE VELMORA_HAVE_WEB=1)
target_link_libraries(velmora PRIVATE velmora_web)

set(web_page_dir ${PROJECT_SOURCE_DIR}/platform/web/page)
# What the game reads, at the paths it looks in: its assets (VELMORA_ASSETS, set by the page),
# the UI scripts (relative to /, the page's working folder) and the fonts the UI draws with.
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# (SHELL: keeps CMake from merging the repeated --preload-file options into one.)
set(web_preload
    "SHELL:--preload-file ${VELMORA_ASSETS_DIR}@/velmora/assets"
    "SHELL:--preload-file ${VELMORA_GENERATED_ASSETS_DIR}@/velmora/generated-assets"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/docs/scripts@/docs/scripts")
foreach(font ${web_fonts})
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(velmora PRIVATE
  # The frame loop keeps its shape: each frame returns to the browser and resumes on the next
  # animation frame (asyncify). Only the functions between main() and that wait are made able to
  # unwind (asyncify-only.txt): instrumenting every function that might reach it through a
  # virtual call or an exception's landing pad made the code half as big again and slower.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
  "-sASYNCIFY_ONLY=@${web_page_dir}/../asyncify-only.txt"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=2147483648
  # Streaming and the song scan get their threads without waiting for a worker to start.
  -sPTHREAD_POOL_SIZE=8 -sPTHREAD_POOL_SIZE_STRICT=0
  -sENVIRONMENT=web,worker
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','ENV']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--pre-js ${web_page_dir}/pre.js"
  "SHELL:--js-library ${web_page_dir}/library.js"
  ${web_preload})
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${web_page_dir}/pre.js ${web_page_dir}/library.js
             ${PROJECT_SOURCE_DIR}/platform/web/asyncify-only.txt)

# The site: the page, its loader, the service worker (its cache named after this build's version
# and the game's files, so a new build replaces the old cache) and the manifest.
set(web_site ${CMAKE_BINARY_DIR}/site)
set(web_page_files index.html loader.js songs.js typing.js manifest.webmanifest sw.js)
add_custom_target(velmora_site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${web_site} -DPAGE=${web_page_dir} -DBUILD=$<TARGET_FILE_DIR:velmora>
          -DICON=${PROJECT_SOURCE_DIR}/packaging/velmora.svg -DVERSION=${PROJECT_VERSION}
          -P ${PROJECT_SOURCE_DIR}/platform/web/AssembleSite.cmake
  DEPENDS velmora
  COMMENT "Assembling the site in ${web_site}"
  VERBATIM)
