# The browser build's own tests (tests/web): GoogleTest built with emscripten (scripts/web-deps),
# run under node by scripts/web-test with the page's JavaScript and stand-ins for the browser
# (tests/web/node-fakes.js).
file(GLOB TESSEL_WEB_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/web/*.cpp")
add_executable(tessel_web_tests ${TESSEL_WEB_TEST_SOURCES})
target_include_directories(tessel_web_tests PRIVATE "${TESSEL_WEB_PREFIX}/include")
target_link_libraries(tessel_web_tests PRIVATE tessel_sdk "${TESSEL_WEB_PREFIX}/lib/libgtest.a"
  "${TESSEL_WEB_PREFIX}/lib/libgtest_main.a")
tessel_warnings(tessel_web_tests)
set_target_properties(tessel_web_tests PROPERTIES SUFFIX ".js")
target_link_options(tessel_web_tests PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  "--pre-js=${CMAKE_SOURCE_DIR}/tests/web/node-fakes.js" "--pre-js=${CMAKE_SOURCE_DIR}/web/notifications.js")
set_property(TARGET tessel_web_tests APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/tests/web/node-fakes.js" "${CMAKE_SOURCE_DIR}/web/notifications.js")
