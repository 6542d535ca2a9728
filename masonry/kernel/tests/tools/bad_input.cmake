# masonry-kernel on a keyword file that does not exist: exit code 1 and a
# message that names the file; a usage error exit code 2. -DKERNEL= -DWORK=
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KERNEL} ${WORK}/no-such-keywords.txt ${WORK}/out.arb8
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit code ${rc}, expected 1")
endif()
string(FIND "${err}" "cannot open ${WORK}/no-such-keywords.txt" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the message does not name the file: ${err}")
endif()
execute_process(COMMAND ${KERNEL} only-one-argument RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "usage error gave exit code ${rc}, expected 2")
endif()
