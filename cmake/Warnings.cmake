# Warnings are errors on our own code; system headers stay quiet.
function(tessel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wpedantic
                         -Wnon-virtual-dtor -Wno-missing-field-initializers)
  # A local that hides another local: GCC names the check -Wshadow=local, clang -Wshadow.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wshadow)
  endif()
  # g++ 12 at -O3 reports overlapping copies inside std::string's own operator+, and
  # writes past the end of a vector<uint8_t> that std::copy has just sized, that cannot
  # happen (known false positives of its -Wrestrict and -Wstringop-overflow); both checks
  # stay on with other compilers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# Gathers the sources of a folder; new files are picked up at the next build.
function(tessel_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
