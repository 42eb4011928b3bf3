# Fails when a folder of game/ includes a folder it must not: the lower folders stay free of
# the ones built on them, so none of them includes a folder that includes it back.
# Usage: cmake -DSOURCE_DIR=<repository> -P GameLayering.cmake
cmake_minimum_required(VERSION 3.25)
#
# folder -> the game folders it may include besides itself
set(allowed_framework "")
set(allowed_ui "framework;core")
set(allowed_core "framework;ads;screens")
set(allowed_session "framework;ui;core;ads;platform;net")
set(failures "")
foreach(folder IN ITEMS framework ui core session)
  file(GLOB_RECURSE files "${SOURCE_DIR}/game/${folder}/*.h" "${SOURCE_DIR}/game/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"game/[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"game/([a-z]+)/.*" "\\1" target "${line}")
      if(NOT target STREQUAL folder AND NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        list(APPEND failures "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "game/ folders include what is built on them:\n  ${text}")
endif()
