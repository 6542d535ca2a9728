# Runs the checker on FILE and passes when it fails with the finding that
# the first line of FILE names ("expect: LINE: TEXT", TEXT a regular
# expression).
file(STRINGS ${FILE} head LIMIT_COUNT 1)
string(REGEX REPLACE "^expect: " "" expected "${head}")
execute_process(COMMAND ${TOOL} ${FILE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "maskcheck ended with ${rc}, expected 1")
endif()
if(NOT out MATCHES ":${expected}")
  message(FATAL_ERROR "maskcheck did not report \"${expected}\"")
endif()
