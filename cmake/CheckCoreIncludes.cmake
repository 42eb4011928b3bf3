# A test of the engine's layering: the files of engine/core include only engine/core
# headers (and outside libraries, with angle brackets), never another engine folder, the
# game or the sdk. The frame loop reaches the other modules through the stage interfaces
# of engine/core/FrameStages.h.
#   cmake -DCORE_DIR=<source>/engine/core -P CheckCoreIncludes.cmake
file(GLOB files "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no sources in ${CORE_DIR}")
endif()
set(offenders "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"engine/core/[^\"/]+\"")
      get_filename_component(name "${file}" NAME)
      string(STRIP "${line}" line)
      list(APPEND offenders "${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "engine/core includes from outside itself:\n  ${listed}")
endif()
list(LENGTH files count)
message(STATUS "engine/core: ${count} files include only engine/core")
