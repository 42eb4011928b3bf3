# The browser build's program (included by app/CMakeLists.txt under emscripten): tessel.js and
# tessel.wasm, with the fonts in the page's file system, put beside the hand-written page
# (web/index.html) in TESSEL_WEB_OUTPUT.
set(TESSEL_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page, its script and its .wasm go")
add_executable(tessel_web "${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp")
target_link_libraries(tessel_web PRIVATE tessel_app)
tessel_warnings(tessel_web)
set_target_properties(tessel_web PROPERTIES OUTPUT_NAME tessel SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${TESSEL_WEB_OUTPUT}")
target_link_options(tessel_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -fexceptions
  # SDL's audio needs these JavaScript functions (named with '$', so read from a file).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  "-sEXPORTED_FUNCTIONS=['_main','_tessel_web_set_hidden','_tessel_web_page_left','_tessel_web_state']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
  -lidbfs.js
  "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/notifications.js"
  "--embed-file=${TESSEL_TEXT_FONT}@${TESSEL_TEXT_FONT}"
  "--embed-file=${TESSEL_ICON_FONT}@${TESSEL_ICON_FONT}")
set_property(TARGET tessel_web APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/storage.js" "${CMAKE_SOURCE_DIR}/web/notifications.js")
# Copied again whenever it changes (CMake re-runs then).
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${TESSEL_WEB_OUTPUT}/index.html" COPYONLY)
include("${CMAKE_SOURCE_DIR}/web/WebTests.cmake")
