# Runs masonry-kernel on CASE.txt and arb8-dump on its result, and compares
# the dump with CASE.dump (and, where CASE.summary exists, the summary with
# it). -DKERNEL= -DDUMP= -DDIR= -DWORK= -DCASE=
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KERNEL} ${DIR}/${CASE}.txt ${WORK}/${CASE}.arb8
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 AND NOT rc EQUAL 1)
  message(FATAL_ERROR "masonry-kernel failed (${rc}): ${out}${err}")
endif()

# arb8-dump with the options in ARGN writes WORK/CASE.<kind>, which must
# equal DIR/CASE.<kind>.
function(compare_dump kind)
  execute_process(COMMAND ${DUMP} ${ARGN} ${WORK}/${CASE}.arb8
                  RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/${CASE}.${kind} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "arb8-dump ${ARGN} failed (${rc}): ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${CASE}.${kind} ${WORK}/${CASE}.${kind}
                  RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    file(READ ${WORK}/${CASE}.${kind} got)
    message(FATAL_ERROR "${kind} of ${CASE} differs from ${CASE}.${kind}:\n${got}")
  endif()
endfunction()

compare_dump(dump)
if(EXISTS ${DIR}/${CASE}.summary)
  compare_dump(summary --summary)
endif()
