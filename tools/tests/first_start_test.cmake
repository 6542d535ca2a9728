# The first start of a program copies the suite tree to the user. The copy
# must hold the suite's files and nothing of the build system, both from the
# build directory and from an installed suite (cmake --install).
#   cmake -DBUILD=<build dir> -DPROGRAM=<program> -DWORK=<scratch dir> -P first_start_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

function(first_start label exe data)
  if(NOT EXISTS ${exe})
    message(FATAL_ERROR "${label}: ${exe} missing")
  endif()
  file(MAKE_DIRECTORY ${data})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VENDRIX_SUITE XDG_DATA_HOME=${data} HOME=${WORK}
                          ${exe}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 30)
  set(copy ${data}/vendrix)
  foreach(wanted p1w/vendrix.ini p1w/RECHNEN p1w/ZGRA.DAT progdesk/Vendrix.MDL drive-c/vendrix/W1/D1/PLANN)
    if(NOT EXISTS ${copy}/${wanted})
      message(FATAL_ERROR "${label}: the first start did not copy ${wanted} (exit ${rc}: ${out}${err})")
    endif()
  endforeach()
  file(GLOB_RECURSE entries RELATIVE ${copy} LIST_DIRECTORIES true ${copy}/*)
  set(build_files ${entries})
  list(FILTER build_files INCLUDE REGEX
       "(^|/)(CMakeFiles|help-src|CMakeCache\\.txt|Makefile|[^/]*\\.cmake|[^/]*\\.ninja[^/]*)(/|$)")
  if(build_files)
    message(FATAL_ERROR "${label}: the user's suite holds files of the build: ${build_files}")
  endif()
endfunction()

first_start("build tree" ${BUILD}/bin/${PROGRAM} ${WORK}/data-build)
first_start("installed suite" ${WORK}/prefix/bin/${PROGRAM} ${WORK}/data-installed)
file(REMOVE_RECURSE ${WORK})
