# Runs masonry-kernel on CASE.txt and arb8-dump on its result, and compares
# the dump with CASE.dump (and, where CASE.summary exists, the summary with
# it). -DKERNEL= -DDUMP= -DDIR= -DWORK= -DCASE=
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KERNEL} ${DIR}/${CASE}.txt ${WORK}/${CASE}.arb8
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 AND NOT rc EQUAL 1)
  message(FATAL_ERROR "masonry-kernel failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND ${DUMP} ${WORK}/${CASE}.arb8
                RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/${CASE}.dump ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "arb8-dump failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${CASE}.dump ${WORK}/${CASE}.dump
                RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  file(READ ${WORK}/${CASE}.dump got)
  message(FATAL_ERROR "dump of ${CASE} differs from ${CASE}.dump:\n${got}")
endif()
# With CASE.summary beside it, the summary of the result too.
if(EXISTS ${DIR}/${CASE}.summary)
  execute_process(COMMAND ${DUMP} --summary ${WORK}/${CASE}.arb8
                  RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/${CASE}.summary ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "arb8-dump --summary failed (${rc}): ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${CASE}.summary ${WORK}/${CASE}.summary
                  RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    file(READ ${WORK}/${CASE}.summary got)
    message(FATAL_ERROR "summary of ${CASE} differs from ${CASE}.summary:\n${got}")
  endif()
endif()
