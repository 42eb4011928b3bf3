# Runs the build-settings check (cmake/BuildSettings.cmake in script mode) on the repository's
# settings file, which must pass, and on broken copies of it, each of which must be refused
# with a message naming the setting at fault.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P BuildSettingsCheck.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE_DIR}/config/build-settings.json" good)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Checks `content` as a settings file: accepted when `expected` is empty, else refused with
# a message holding `expected` (line wrapping of the message ignored).
function(check name content expected)
  set(file "${WORK_DIR}/${name}.json")
  file(WRITE "${file}" "${content}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DTESSEL_BUILD_SETTINGS=${file}"
                          -P "${SOURCE_DIR}/cmake/BuildSettings.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: refused: ${errors}")
    endif()
    return()
  endif()
  if(result EQUAL 0)
    message(SEND_ERROR "${name}: accepted, expected a refusal with: ${expected}")
  elseif(errors MATCHES "Unknown arguments|sub-command JSON failed")
    message(SEND_ERROR "${name}: the check itself broke: ${errors}")
  else()
    string(FIND "${errors}" "${expected}" found)
    if(found EQUAL -1)
      message(SEND_ERROR "${name}: the message lacks \"${expected}\": ${errors}")
    endif()
  endif()
endfunction()

# The repository's file with `key` set to the JSON text `jsonValue`.
function(check_value name key jsonValue expected)
  string(JSON content SET "${good}" "${key}" "${jsonValue}")
  check("${name}" "${content}" "${expected}")
endfunction()

check(repository "${good}" "")
check_value(extra-setting Extra "\"any text at all; even \\\\ and @TESSEL_SETTINGS_ENTRIES@\"" "")

# Not a settings object.
check(empty-object "{}" "Build setting \"SaveKeySuffix\"")
check(empty-object-says-missing "{}" "missing; the game reads it")
check(array "[1, 2]" "must hold one JSON object")
check(not-json "{\"SaveKeySuffix\": " "is not valid JSON")
check(nul "{\"SaveKeySuffix\": \"t3Ss#lQ9vX\\u0000k\"}" "holds a NUL character")

# Keys and values that would break the generated source.
check_value(raw-string-end Extra "\"a)tessel\\\"b\"" "Build setting \"Extra\" in")
check_value(raw-string-end-says-why SocialPageUrl "\"https://social.example.org/)tessel\\\"x\"" "must not hold the text )tessel\"")
check_value(quote-in-key "Bad\"Key" "\"x\"" "Build setting \"Bad\"Key\" in")
check_value(space-in-key "Bad Key" "\"x\"" "a key must be a letter followed by letters, digits or \"_\"")
check_value(line-break AttributionDevKey "\"TesselDevKey\\nNotASecre\"" "\"AttributionDevKey\" in")
check_value(tab ServiceToken "\"a\\tb\"" "control characters")

# Values that are not texts.
check_value(object SdkKey "{}" "\"SdkKey\" in")
check_value(object-says-why SdkKey "{\"a\": \"b\"}" "must be a text (a JSON string), not object")
check_value(number RewardedID "12" "\"RewardedID\" in")
check_value(number-says-why RewardedID "1234567890123456" "not number")
check_value(boolean LeaderboardID "true" "not boolean")
check_value(null SaveKeySuffix "null" "not null")
check_value(array-value MakerSiteHost "[\"a\"]" "not array")

# Forms.
check_value(suffix-short SaveKeySuffix "\"t3Ss#lQ9vXk\"" "\"SaveKeySuffix\" in")
check_value(suffix-not-ascii SaveKeySuffix "\"t3Ss#lQ9vX\\u00e9\"" "12 printable ASCII characters")
check_value(sdk-key-short SdkKey "\"abc\"" "\"SdkKey\" in")
check_value(sdk-key-dot SdkKey "\"tessel-development-sdk-key_not-a-secret_tessel-development-sdk-key_not-a-secret.000000\"" "86 letters")
check_value(rewarded-upper RewardedID "\"0123456789ABCDEF\"" "\"RewardedID\" in")
check_value(attribution-short AttributionDevKey "\"TesselDevKeyNotASecre\"" "22 letters or digits")
check_value(leaderboard-underscore LeaderboardID "\"tessel_dev_largest\"" "\"LeaderboardID\" in")
check_value(token-short ServiceToken "\"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJ0ZXNzZWwtZGV2IiwiZGV2Ijoibm90IGEgc2VjcmV0IiwiZXhwIjo0MTAyNDQ0ODAwfQ.PF5VJJpIiIQU73axIWBmZsUbxdAit4wbXANCP3pG-Q\"" "a JSON Web Token of 159 characters")
check_value(token-without-exp ServiceToken "\"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJ0ZXNzZWwtZGV2IiwiZGV2Ijoibm90IGEgc2VjcmV0IiwiZVhwIjo0MTAyNDQ0ODAwfQ.PF5VJJpIiIQU73axIWBmZsUbxdAit4wbXANCP3pG-QM\"" "\"ServiceToken\" in")
check_value(token-exp-text ServiceToken "\"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJ0ZXNzZWwtZGV2IiwiZGV2Ijoibm90IHNlY3JldCIsImV4cCI6IjQxMDI0NDQ4MDAifQ.PF5VJJpIiIQU73axIWBmZsUbxdAit4wbXANCP3pG-QM\"" "must have \"exp\"")
check_value(token-payload-not-json ServiceToken "\"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.dGhpcyBwYXlsb2FkIGlzIG5vdCBKU09OIGF0IGFsbCwgb25seSBzb21lIHBsYWluIHRleHQgaGVyZQ.PF5VJJpIiIQU73axIWBmZsUbxdAit4wbXANCP3pG-QM\"" "must decode to a JSON object")
check_value(local-port LocalServerUrl "\"https://localhost:44324/api/\"" "\"LocalServerUrl\" in")
check_value(local-http LocalServerUrl "\"http://localhost:44323/api/\"" "port 44323")
check_value(local-elsewhere LocalServerUrl "\"https://example.org:44323/api/\"" "on this machine")
check_value(development-path DevelopmentServerUrl "\"https://dev.tessel.example.org/v1/\"" "\"DevelopmentServerUrl\" in")
check_value(release-http ReleaseServerUrl "\"http://api.tessel.example.org/api/\"" "ending in \"api/\"")
check_value(check-http ConnectivityCheckUrl "\"http://example.com/\"" "\"ConnectivityCheckUrl\" in")
check_value(terms-space TermsOfServiceUrl "\"https://tessel.example.org/the terms\"" "an https:// address")
check_value(application-id ApplicationId "\"tessel\"" "\"ApplicationId\" in")
check_value(maker-host-url MakerSiteHost "\"https://tessel.example.org\"" "a host name")
