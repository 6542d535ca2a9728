# masonry-kernel on a keyword file that does not exist: exit code 1 and a
# message that names the file; a usage error exit code 2; on a head load of
# 1.0E30 kN/m: exit code 1 and the reader's message with the line and the
# bound; the status texts of a search and the status record of a failed
# check. -DKERNEL= -DWORK= -DDIR=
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

file(READ ${DIR}/stress_exceeded.txt text)
string(REPLACE "3 0 2 25 400 280" "3 0 2 25 1.0E30 280" text "${text}")
file(WRITE ${WORK}/huge-head-load.txt "${text}")
execute_process(COMMAND ${KERNEL} ${WORK}/huge-head-load.txt ${WORK}/huge-head-load.arb8
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a head load of 1.0E30 gave exit code ${rc}, expected 1: ${out}${err}")
endif()
string(FIND "${out}" "message: Zeile 9: Betrag eines Wertes" at)
string(FIND "${out}" "1.0E6" bound)
if(at EQUAL -1 OR bound EQUAL -1)
  message(FATAL_ERROR "the message does not name the line and the bound: ${out}")
endif()

# A material search shows the materials it tries; a wall whose check fails
# shows its status record.
file(READ ${DIR}/point_load_simplified.txt text)
string(REPLACE "5 0 1 3 60" "100 0 100 3 60" text "${text}")
file(WRITE ${WORK}/searched.txt "${text}")
execute_process(COMMAND ${KERNEL} ${WORK}/searched.txt ${WORK}/searched.arb8 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(FIND "${out}" "| Bemessung " at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "a search does not show its materials (${rc}): ${out}")
endif()
execute_process(COMMAND ${KERNEL} ${DIR}/stress_exceeded.txt ${WORK}/stress.arb8 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(FIND "${out}" "wall 1 status record: 0 1001 4 1" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "a failed check does not show its status record (${rc}): ${out}")
endif()
