# Build settings: keys, labels and the like, generated into one header, build_settings.h, which any target may include.
# docs/settings.md lists them. The values here are for development only: a release build sets its own.

set(KELN_RESOURCE_KEY_TABLE_A "5366ec50e5e9ab59f317b9308e825d0a449203030eacf07b36ebd5be1705fbf4" CACHE STRING
    "First of the two 32-byte tables (64 hex digits) whose bytes, XORed, give the resource master key. Development value")
set(KELN_RESOURCE_KEY_TABLE_B "23d60b57464fd37af1aa6c4e49ab55ceba71702193316232178f2eca0047c7d8" CACHE STRING
    "Second of the two resource key tables (64 hex digits). Development value")
set(KELN_RESOURCE_KEY_ID "6b640001" CACHE STRING
    "The 4-byte identifier (8 hex digits) that protected resources carry for the master key. Development value")
set(KELN_RESOURCE_ENCRYPTION_LABEL "keln.resources.encryption" CACHE STRING
    "ASCII label from which the resource encryption sub-key is derived")
set(KELN_RESOURCE_AUTHENTICATION_LABEL "keln.resources.authentication" CACHE STRING
    "ASCII label from which the resource authentication sub-key is derived")
set(KELN_ERROR_COLLECTOR_HOST "errors.keln.invalid" CACHE STRING
    "Host name of the operator's error-report collector, until the configuration page names another. Development value")
if(NOT KELN_ERROR_COLLECTOR_HOST MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$")
  message(FATAL_ERROR "KELN_ERROR_COLLECTOR_HOST must be a host name, with a port if need be")
endif()

# keln_hex_bytes(<variable> <setting> <byte count>): the setting's hex digits as a C list of bytes.
function(keln_hex_bytes variable setting count)
  math(EXPR digits "${count} * 2")
  if(NOT "${${setting}}" MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "${setting} must be ${digits} hex digits")
  endif()
  string(LENGTH "${${setting}}" length)
  if(NOT length EQUAL digits)
    message(FATAL_ERROR "${setting} must be ${digits} hex digits, not ${length}")
  endif()
  string(REGEX MATCHALL ".." pairs "${${setting}}")
  list(TRANSFORM pairs PREPEND "0x")
  list(JOIN pairs ", " joined)
  set(${variable} "${joined}" PARENT_SCOPE)
endfunction()

foreach(label KELN_RESOURCE_ENCRYPTION_LABEL KELN_RESOURCE_AUTHENTICATION_LABEL)
  string(FIND "${${label}}" "\"" quote)
  string(FIND "${${label}}" "\\" backslash)
  if(NOT "${${label}}" MATCHES "^[ -~]+$" OR NOT quote EQUAL -1 OR NOT backslash EQUAL -1)
    message(FATAL_ERROR "${label} must be printable ASCII without quotes or backslashes")
  endif()
endforeach()

keln_hex_bytes(KELN_RESOURCE_KEY_TABLE_A_BYTES KELN_RESOURCE_KEY_TABLE_A 32)
keln_hex_bytes(KELN_RESOURCE_KEY_TABLE_B_BYTES KELN_RESOURCE_KEY_TABLE_B 32)
keln_hex_bytes(KELN_RESOURCE_KEY_ID_BYTES KELN_RESOURCE_KEY_ID 4)

set(KELN_GENERATED_FOLDER "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in" "${KELN_GENERATED_FOLDER}/build_settings.h" @ONLY)
include_directories("${KELN_GENERATED_FOLDER}")
