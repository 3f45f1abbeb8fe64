# The browser build: the same libraries of src/ compiled by Emscripten, with the web back-ends in
# place of the desktop's, linked into one page (build-web/site/). scripts/web.sh configures it
# with emcmake and BG_WEB_PREFIX, the folder its libraries were built into.
#
# What differs from the desktop, and only here:
#   - net/curl_web_client.cpp, runtime/frame_loop.cpp and render/font_lookup.cpp (fontconfig) give
#     way to fetch_web_client.cpp, web_frame_loop.cpp and web_font_lookup.cpp; web_*.cpp (page,
#     device, storage) are added; app/feed_check.cpp (a command-line tool on libplist) gives way
#     to app/web_feed_check.cpp;
#   - the files the desktop finds under share/ (the menu music, the fonts) are packed into the
#     page's data file, the music compressed (web/adpcm.py) and unpacked by the page at start.
set(BG_WEB_PREFIX "" CACHE PATH "where scripts/web.sh built the web libraries")
if(NOT EXISTS "${BG_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BG_WEB_PREFIX must name the libraries scripts/web.sh builds (no ${BG_WEB_PREFIX}/lib/libSDL2.a)")
endif()
set(BG_APP_ID "org.bgdesktop.Backgammon")

# Exceptions are caught as on the desktop (the command line's parser and the tasks rely on it).
set(BG_WEB_FLAGS -fexceptions)
# The web libc++ has coroutines only as <experimental/coroutine> (platform/time/coroutine.h), which
# this compiler still accepts and calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Clang (unlike GCC) also reports aggregates that leave members with default initialisers out.
add_compile_options(-Wno-missing-field-initializers)
add_compile_options(${BG_WEB_FLAGS})
add_link_options(${BG_WEB_FLAGS})

add_library(web_libs INTERFACE)
target_include_directories(web_libs INTERFACE ${BG_WEB_PREFIX}/include ${BG_WEB_PREFIX}/include/SDL2
                                              ${BG_WEB_PREFIX}/include/freetype2)
target_link_libraries(web_libs INTERFACE
  ${BG_WEB_PREFIX}/lib/libSDL2_mixer.a ${BG_WEB_PREFIX}/lib/libSDL2_ttf.a ${BG_WEB_PREFIX}/lib/libSDL2_image.a
  ${BG_WEB_PREFIX}/lib/libSDL2.a ${BG_WEB_PREFIX}/lib/libfreetype.a ${BG_WEB_PREFIX}/lib/libpng16.a
  ${BG_WEB_PREFIX}/lib/libjpeg.a ${BG_WEB_PREFIX}/lib/libz.a ${BG_WEB_PREFIX}/lib/libsqlite3.a)

set(BG_DESKTOP_ONLY
  src/platform/net/curl_web_client.cpp
  src/platform/runtime/frame_loop.cpp
  src/platform/render/font_lookup.cpp
  src/app/feed_check.cpp)
function(bg_web_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(f ${BG_DESKTOP_ONLY})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC web_libs)
endfunction()

bg_web_library(platform src/platform)
target_compile_definitions(platform PRIVATE BG_VERSION="${PROJECT_VERSION}")
bg_web_library(game src/game)
target_link_libraries(game PUBLIC platform)
bg_web_library(ui src/ui)
target_link_libraries(ui PUBLIC game platform)
target_compile_definitions(ui PUBLIC BG_APP_ID="${BG_APP_ID}")
bg_web_library(promo src/promo)
target_link_libraries(promo PUBLIC ui platform)
bg_web_library(content src/content)
target_link_libraries(content PUBLIC promo ui game platform)
target_compile_definitions(content PRIVATE BG_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BG_AD_APP_ID="" BG_AD_BANNER_ID=""
                                           BG_AD_INTERSTITIAL_ID="" BG_AD_REWARDED_ID=""
                                           BG_SOURCE_PRIVACY_PAGE="/share/doc/backgammon/privacy.html"
                                           BG_DOC_SUBDIR="doc/${PROJECT_NAME}")
bg_web_library(app src/app)
target_link_libraries(app PUBLIC content)
# CLI11 (Debian's libcli11-dev) is headers only; they are taken alone, not the rest of the
# host's /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/CLI ${CMAKE_BINARY_DIR}/host-headers/CLI SYMBOLIC)
target_include_directories(app PRIVATE ${CMAKE_BINARY_DIR}/host-headers)
target_compile_definitions(app PUBLIC BG_VERSION="${PROJECT_VERSION}")

# ---- The files the page carries ----
# The menu music and the icons are drawn by the game's own code, run under Node at build time.
# One file: Node 18 and later have fetch(), which this Emscripten then tries on the .wasm file's path.
set(BG_NODE_FLAGS -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
add_executable(bg_datagen ${PROJECT_SOURCE_DIR}/tools/datagen/main.cpp)
target_link_libraries(bg_datagen PRIVATE content)
target_link_options(bg_datagen PRIVATE ${BG_NODE_FLAGS})
find_program(NODE_EXECUTABLE NAMES nodejs node REQUIRED)
find_program(PYTHON3 NAMES python3 REQUIRED)

set(SITE ${CMAKE_BINARY_DIR}/site)
set(PACK ${CMAKE_BINARY_DIR}/pack)
set(BG_MUSIC_WAV ${CMAKE_BINARY_DIR}/menu-music.wav)
set(BG_MUSIC_PACKED ${PACK}/share/backgammon/menu-music.adpcm)
add_custom_command(
  OUTPUT ${BG_MUSIC_WAV}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${NODE_EXECUTABLE} $<TARGET_FILE:bg_datagen> music ${BG_MUSIC_WAV}
  DEPENDS bg_datagen
  COMMENT "Synthesising the menu music"
  VERBATIM)
add_custom_command(
  OUTPUT ${BG_MUSIC_PACKED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACK}/share/backgammon
  COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/web/adpcm.py encode ${BG_MUSIC_WAV} ${BG_MUSIC_PACKED}
  DEPENDS ${BG_MUSIC_WAV} ${PROJECT_SOURCE_DIR}/web/adpcm.py
  COMMENT "Compressing the menu music"
  VERBATIM)
set(BG_ICONS)
foreach(size 192 512)
  set(icon ${SITE}/icon-${size}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}
    COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:bg_datagen> icon ${size} ${icon}
    DEPENDS bg_datagen
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND BG_ICONS ${icon})
endforeach()
# For launchers that cut icons to their own shape, on the page's colour (manifest.webmanifest's
# background_color).
set(icon ${SITE}/icon-maskable-512.png)
add_custom_command(
  OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}
  COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:bg_datagen> maskable-icon 512 1b3a2a ${icon}
  DEPENDS bg_datagen
  COMMENT "Drawing the 512x512 maskable icon"
  VERBATIM)
list(APPEND BG_ICONS ${icon})

# The fonts the desktop takes from fonts-dejavu-core, at the path the renderer looks in.
set(BG_FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${BG_FONT_DIR}/${font})
    message(FATAL_ERROR "${BG_FONT_DIR}/${font} is missing: scripts/deps.sh installs fonts-dejavu-core")
  endif()
  configure_file(${BG_FONT_DIR}/${font} ${PACK}${BG_FONT_DIR}/${font} COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/privacy.html ${PACK}/share/doc/backgammon/privacy.html COPYONLY)

# ---- The page ----
add_executable(backgammon ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(backgammon PRIVATE app)
set_target_properties(backgammon PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SITE})
target_link_options(backgammon PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  --js-library ${PROJECT_SOURCE_DIR}/web/library.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','UTF8ToString','stringToUTF8','lengthBytesUTF8','addRunDependency','removeRunDependency','ENV']"
  "SHELL:--preload-file ${PACK}@/")
add_custom_target(bg_web_pack DEPENDS ${BG_MUSIC_PACKED})
add_dependencies(backgammon bg_web_pack)
set_property(TARGET backgammon APPEND PROPERTY LINK_DEPENDS ${BG_MUSIC_PACKED} ${PROJECT_SOURCE_DIR}/web/library.js)

# index.html, the manifest and the service worker, with the version (the offline cache's name)
# filled in; the service worker lists every file of the site.
set(BG_WEB_FILES index.html manifest.webmanifest sw.js page.js)
configure_file(${PROJECT_SOURCE_DIR}/data/privacy.html ${SITE}/privacy.html COPYONLY)
set(BG_WEB_OUT)
foreach(f ${BG_WEB_FILES})
  add_custom_command(
    OUTPUT ${SITE}/${f}
    COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/web/fill.py ${PROJECT_SOURCE_DIR}/web/${f} ${SITE}/${f}
            ${PROJECT_VERSION} $<TARGET_FILE:backgammon>
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${f} ${PROJECT_SOURCE_DIR}/web/fill.py backgammon
    COMMENT "Writing site/${f}"
    VERBATIM)
  list(APPEND BG_WEB_OUT ${SITE}/${f})
endforeach()
add_custom_target(bg_site ALL DEPENDS ${BG_WEB_OUT} ${BG_ICONS})
