# The browser build's libraries: scripts/web builds SDL2, SDL2_mixer, Bullet and SQLite from
# Debian's source packages into ROVANTA_WEB_LIBS (with copies of the header-only libraries);
# this file gives them the target names the native build finds with find_package.
set(ROVANTA_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs" CACHE PATH "scripts/web's library folder")
get_filename_component(web_libs "${ROVANTA_WEB_LIBS}" REALPATH)
if(NOT EXISTS "${web_libs}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${ROVANTA_WEB_LIBS}: build with scripts/web")
endif()

# Every object, the libraries' as well, is built with wasm exceptions (broken shipped data then
# reaches the error screen rather than killing the page) and tail calls (the sequences'
# coroutines need them). The compiler's C++ library misses a few C++20 headers: web/include.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

function(rovanta_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFS" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${arg_DEFS}")
endfunction()

rovanta_web_target(SDL2::SDL2 INCLUDES "${web_libs}/include;${web_libs}/include/SDL2"
                   LIBS "${web_libs}/lib/libSDL2.a")
rovanta_web_target(SDL2_mixer::SDL2_mixer INCLUDES "${web_libs}/include/SDL2"
                   LIBS "${web_libs}/lib/libSDL2_mixer.a;SDL2::SDL2")
rovanta_web_target(SQLite::SQLite3 INCLUDES "${web_libs}/include" LIBS "${web_libs}/lib/libsqlite3.a")
rovanta_web_target(glm::glm INCLUDES "${web_libs}/include")
rovanta_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_libs}/include")
rovanta_web_target(CLI11::CLI11 INCLUDES "${web_libs}/include")
rovanta_web_target(fmt::fmt INCLUDES "${web_libs}/include" DEFS FMT_HEADER_ONLY)
rovanta_web_target(Threads::Threads)
# WebGL2 through emscripten's GLES3 headers (web/include/epoxy/gl.h) in place of the loader.
rovanta_web_target(PkgConfig::EPOXY)
# Debian's stb is headers plus a shared library with the implementations: here they are
# compiled in once.
add_library(rovanta_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb_impl.c")
target_include_directories(rovanta_web_stb PUBLIC "${web_libs}/include")
rovanta_web_target(PkgConfig::STB INCLUDES "${web_libs}/include" LIBS rovanta_web_stb)

set(BULLET_INCLUDE_DIRS "${web_libs}/include/bullet")
set(BULLET_LIBRARIES "${web_libs}/lib/libBulletDynamics.a;${web_libs}/lib/libBulletCollision.a;${web_libs}/lib/libLinearMath.a")
set(ROVANTA_SOURCE_ASSETS "/assets")
