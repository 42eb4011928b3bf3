# Every library comes from the system (Debian packages, see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
if(TESSEL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Local HTTP and HTTPS servers and the certificates they present, made by the tests.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(OpenSSL REQUIRED)
endif()
if(TESSEL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Window, GL, text and the sound device (SDL's own; the engine mixes its sounds itself).
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Asked directly when SDL's record of an X11 window's size may be stale (engine/platform).
find_package(X11)

# Fonts the game draws with; found at configure time, looked up again at run time.
find_file(TESSEL_TEXT_FONT DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts
  NO_DEFAULT_PATH)
find_file(TESSEL_ICON_FONT fontawesome-webfont.ttf
  PATHS /usr/share/fonts/truetype/font-awesome /usr/share/fonts-font-awesome/fonts /usr/share/fonts
  NO_DEFAULT_PATH)

# HTTP requests (the engine's network facility).
find_package(CURL REQUIRED)

# 3D physics. Debian's Bullet CMake config is broken; pkg-config gives the right flags.
# engine/physics reaches into Bullet's internals (its solver pools, the world's body lists,
# the broadphase's stage lists), written against this version; a check there says so too.
set(TESSEL_BULLET_VERSION 3.24)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(NOT BULLET_VERSION VERSION_EQUAL TESSEL_BULLET_VERSION)
  message(FATAL_ERROR "Bullet ${TESSEL_BULLET_VERSION} is required (engine/physics uses its internals); "
                      "pkg-config found ${BULLET_VERSION}")
endif()

# Desktop notifications: sd-bus (the session bus) from libsystemd.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
