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
endif()
if(TESSEL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Window, GL and text.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Sound output: SDL_mixer opens the device; the engine mixes into it itself.
find_package(SDL2_mixer CONFIG REQUIRED)

# Fonts the game draws with; found at configure time, looked up again at run time.
find_file(TESSEL_TEXT_FONT DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts
  NO_DEFAULT_PATH)
find_file(TESSEL_ICON_FONT fontawesome-webfont.ttf
  PATHS /usr/share/fonts/truetype/font-awesome /usr/share/fonts-font-awesome/fonts /usr/share/fonts
  NO_DEFAULT_PATH)

# 3D physics. Debian's Bullet CMake config is broken; pkg-config gives the right flags.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Desktop notifications: sd-bus (the session bus) from libsystemd.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
