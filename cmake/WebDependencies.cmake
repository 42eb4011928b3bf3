# The browser build's libraries: built once by scripts/web-deps into TESSEL_WEB_PREFIX (from
# Debian's source packages, with emscripten), under the target names the desktop build gets
# from the system, so that the CMake files of engine/, sdk/, game/ and app/ serve both.
# Services a page does not have (libcurl, sd-bus, threads) are empty targets; the
# sources that use them are left out of this build (TESSEL_DESKTOP_ONLY_SOURCES) and
# engine/platform/web, sdk/*/web and app/web stand in for them.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(cache "$ENV{XDG_CACHE_HOME}")
else()
  set(cache "$ENV{HOME}/.cache")
endif()
set(TESSEL_WEB_PREFIX "${cache}/tessel-web/prefix" CACHE PATH "Where scripts/web-deps installed the libraries")
if(NOT EXISTS "${TESSEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${TESSEL_WEB_PREFIX}: run scripts/web, which builds them")
endif()

function(tessel_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_LIBS)
    list(TRANSFORM ARG_LIBS PREPEND "${TESSEL_WEB_PREFIX}/lib/lib")
    list(TRANSFORM ARG_LIBS APPEND ".a")
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LIBS})
  endif()
  if(ARG_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDES})
  endif()
  if(ARG_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${ARG_DEFINES})
  endif()
  if(ARG_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_OPTIONS ${ARG_OPTIONS})
  endif()
endfunction()

# The host's header-only libraries, reached through links in the prefix (not /usr/include
# itself, whose C library headers are not emscripten's).
set(host "${TESSEL_WEB_PREFIX}/include/host")
tessel_web_library(glm::glm INCLUDES "${host}")
tessel_web_library(fmt::fmt INCLUDES "${host}" DEFINES FMT_HEADER_ONLY)
tessel_web_library(spdlog::spdlog INCLUDES "${host}" DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
tessel_web_library(nlohmann_json::nlohmann_json INCLUDES "${host}")
tessel_web_library(CLI11::CLI11 INCLUDES "${host}")
tessel_web_library(PkgConfig::STB INCLUDES "${host}/stb")
tessel_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${TESSEL_WEB_PREFIX}/include")
tessel_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${TESSEL_WEB_PREFIX}/include/SDL2" "${TESSEL_WEB_PREFIX}/include")
tessel_web_library(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype INCLUDES "${TESSEL_WEB_PREFIX}/include/SDL2")
tessel_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
  INCLUDES "${TESSEL_WEB_PREFIX}/include/bullet")
foreach(absent IN ITEMS CURL::libcurl PkgConfig::SYSTEMD Threads::Threads)
  tessel_web_library(${absent})
endforeach()
set(BULLET_VERSION 3.24)

# The fonts go into the page's file system at the paths they have here.
set(TESSEL_TEXT_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(TESSEL_ICON_FONT /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
foreach(font IN ITEMS "${TESSEL_TEXT_FONT}" "${TESSEL_ICON_FONT}")
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "${font} is missing (scripts/setup installs the fonts)")
  endif()
endforeach()

# Desktop-only sources (the command line has app/PageQuery in the page), and what stands in
# for them in the page.
set(TESSEL_DESKTOP_ONLY_SOURCES
  "/engine/net/HttpClient\\.cpp$"
  "/engine/net/CurlLibrary\\.cpp$"
  "/engine/render/gl/GlFunctions\\.cpp$"
  "/sdk/notifications/DesktopNotification(Service|Worker)\\.cpp$"
  "/sdk/links/DesktopLinks\\.cpp$"
  "/app/main\\.cpp$"
  "/app/CommandLine\\.cpp$")

# The code catches exceptions (JSON parsing, file system errors): emscripten's exception
# support is off unless asked for, and then a throw would end the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Headers the browser's C++ library lacks (web/compat).
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
