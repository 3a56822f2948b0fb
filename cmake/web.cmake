# The browser build's libraries and page, for Emscripten (scripts/web configures it).
# SDL2 and Bullet come from BOBBIN_WEB_PREFIX, built there by scripts/web from Debian's
# sources; glm, nlohmann-json, stb and CLI11 are header-only and come from the desktop's
# packages, each folder linked on its own so the host's other headers stay out of sight.
set(BOBBIN_WEB_PREFIX "" CACHE PATH "Where scripts/web installed SDL2 and Bullet built for the browser")
if(NOT EXISTS "${BOBBIN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 built for the browser in BOBBIN_WEB_PREFIX (${BOBBIN_WEB_PREFIX}): use scripts/web")
endif()

set(host_headers "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${host_headers}")
foreach(folder glm nlohmann CLI)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: bash scripts/deps.sh web installs it")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${host_headers}/${folder}" SYMBOLIC)
endforeach()

# The game catches the JSON library's exceptions where it refuses a bad file.
add_compile_options(-fexceptions)
# Emscripten's libc++ has only the experimental coroutine types (engine/core/routine.hpp).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(bobbin_libraries INTERFACE)
target_include_directories(bobbin_libraries SYSTEM INTERFACE
  "${host_headers}" /usr/include/stb
  "${BOBBIN_WEB_PREFIX}/include/SDL2" "${BOBBIN_WEB_PREFIX}/include" "${BOBBIN_WEB_PREFIX}/include/bullet")
target_link_libraries(bobbin_libraries INTERFACE
  "${BOBBIN_WEB_PREFIX}/lib/libSDL2.a"
  "${BOBBIN_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${BOBBIN_WEB_PREFIX}/lib/libBulletCollision.a"
  "${BOBBIN_WEB_PREFIX}/lib/libLinearMath.a")
add_library(CLI11::CLI11 INTERFACE IMPORTED)

# The game reads its data where the page's preloaded file system puts it.
set(BOBBIN_ASSETS_DIR "/assets")

# The program as the page loads it: bobbin.js, bobbin.wasm and bobbin.data (the assets and
# the two fonts, at the paths the game reads them from), beside the page from web/.
function(BobbinWebPage target)
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    # The data folder kept in the browser's IndexedDB (engine/platform/browser.cpp).
    -lidbfs.js
    # SDL's Emscripten audio calls these from its JavaScript (Emscripten's own port of SDL
    # asks for them the same way); in a file, as their names start with a dollar sign.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_functions.json"
    ${preload})
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # A changed asset packs the data again, which comes with the link.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets} ${fonts})
  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.css"
                                         "${CMAKE_SOURCE_DIR}/web/*.js" "${CMAKE_SOURCE_DIR}/web/*.webmanifest"
                                         "${CMAKE_SOURCE_DIR}/web/*.png")
  foreach(page_file ${page_files})
    get_filename_component(name ${page_file} NAME)
    configure_file(${page_file} "${CMAKE_BINARY_DIR}/${name}" COPYONLY)
  endforeach()
  # The service worker, named after a hash of everything it keeps for offline play: a new
  # build is a new worker, which replaces the old one's copies.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_BINARY_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service_worker.js.in
            -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/service_worker.js.in)
endfunction()

# The same program for Node.js (build-web/bobbin-node.js and .wasm): no window and no page,
# the real files through Node's own file system (NODERAWFS: the source tree's assets, the
# data folder, the play script, the current folder), the real environment, and main's
# status as the process's. It plays headless runs as the desktop program does; the test
# tests/e2e/web_node_headless.sh plays the same scripts in both.
function(BobbinNodeProgram target)
  configure_file("${CMAKE_SOURCE_DIR}/cmake/node_environment.js.in" "${CMAKE_BINARY_DIR}/node_environment.js" @ONLY)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    # Compiled as it loads, from the file beside it (Node.js's fetch takes no file paths).
    -sWASM_ASYNC_COMPILATION=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # The renderer and SDL's window and sound are linked as in the page, never started.
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_functions.json"
    "SHELL:--pre-js ${CMAKE_BINARY_DIR}/node_environment.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/node_environment.js.in")
endfunction()

# The baseline of the browser's start-up figure (bench/web.cpp): bench/bare_web.cpp as a
# page of its own in build-web/bare/, built by the same toolchain with the same WebGL 2
# settings as the game's page, nothing else linked but SDL2.
function(BobbinBarePage target)
  target_link_options(${target} PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_functions.json")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bare")
  configure_file("${CMAKE_SOURCE_DIR}/bench/bare_web.html" "${CMAKE_BINARY_DIR}/bare/index.html" COPYONLY)
endfunction()
