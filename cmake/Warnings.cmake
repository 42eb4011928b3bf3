# Warnings are errors on our own code; system headers stay quiet.
function(tessel_warnings target)
  set(flags -Wall -Wextra -Werror -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
  # A local that hides another local: GCC names the check -Wshadow=local, clang -Wshadow.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND flags -Wshadow=local)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(APPEND flags -Wshadow)
  endif()
  # g++ 12 at -O3 reports overlapping copies inside std::string's own operator+, and
  # writes past the end of a vector<uint8_t> that std::copy has just sized, that cannot
  # happen (known false positives of its -Wrestrict and -Wstringop-overflow); both checks
  # stay on with other compilers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND flags -Wno-restrict -Wno-stringop-overflow)
  endif()
  # The browser build: EM_ASM's JavaScript names its arguments $0, $1...; clang 14 compiles
  # C++20 coroutines against the experimental library there (web/compat/coroutine).
  if(EMSCRIPTEN)
    list(APPEND flags -Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
  endif()
  target_compile_options(${target} PRIVATE ${flags})
  # With link-time optimisation GCC generates the code, and warns again, at the link: the
  # same checks apply there, as errors.
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE ${flags})
  endif()
endfunction()

# Gathers the sources of a folder; new files are picked up at the next build.
# Files under a web/ folder belong to the browser build (cmake/WebDependencies.cmake), which
# leaves out the desktop-only ones instead.
function(tessel_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(EMSCRIPTEN)
    foreach(pattern IN LISTS TESSEL_DESKTOP_ONLY_SOURCES)
      list(FILTER found EXCLUDE REGEX "${pattern}")
    endforeach()
  else()
    set(kept)
    foreach(file IN LISTS found)
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${file}")
      if(NOT relative MATCHES "(^|/)web/")
        list(APPEND kept "${file}")
      endif()
    endforeach()
    set(found ${kept})
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
