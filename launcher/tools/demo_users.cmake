# Writes the demo user file: one user DEMO with the access code "demo".
# Run as: cmake -DTOOL=<deskusers> -DOUT=<file> -P demo_users.cmake
file(REMOVE ${OUT}.tmp)
execute_process(COMMAND ${TOOL} create ${OUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "deskusers create failed")
endif()
file(WRITE ${OUT}.code "demo\n")
execute_process(COMMAND ${TOOL} add ${OUT}.tmp DEMO --set USANREDE=Herr --set USFNAME=Demo
                        --set USLNAME=Benutzer --set USORT=Musterstadt
                INPUT_FILE ${OUT}.code RESULT_VARIABLE rc)
file(REMOVE ${OUT}.code)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "deskusers add failed")
endif()
file(RENAME ${OUT}.tmp ${OUT})
# The tool's lock file beside the file it built is not part of the suite.
file(REMOVE ${OUT}.tmp.lock)
