# Shows that a floor of the game refuses what reaches above it (cmake -P, run as a test in a Ninja
# build directory):
#   cmake -DBUILD_DIR=<build> -DPROBE=<source> -DFLOOR_SOURCE=<a source of the floor>
#         [-DLINK_CHECK=<the floor's link check target>] -DEXPECT=<regex> -P cmake/ProbeFloor.cmake
# The probe is compiled exactly as FLOOR_SOURCE is (its command in compile_commands.json). Without
# LINK_CHECK the compilation has to fail with EXPECT in its output (an upward include). With
# LINK_CHECK the probe must compile, and the floor's link check, linked with the probe in place of
# its empty main, has to fail with EXPECT (an upward call).

foreach(variable BUILD_DIR PROBE FLOOR_SOURCE EXPECT)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

get_filename_component(name ${PROBE} NAME_WE)
set(work ${BUILD_DIR}/floor_probes/${name})
file(MAKE_DIRECTORY ${work})
set(object ${work}/${name}.o)

file(READ ${BUILD_DIR}/compile_commands.json database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
set(compile)
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  if(file STREQUAL FLOOR_SOURCE)
    string(JSON compile GET "${database}" ${i} command)
    break()
  endif()
endforeach()
if(NOT compile)
  message(FATAL_ERROR "${FLOOR_SOURCE} is not in ${BUILD_DIR}/compile_commands.json")
endif()
string(REGEX REPLACE " -o [^ ]+" " -o ${object}" compile "${compile}")
string(REPLACE " -c ${FLOOR_SOURCE}" " -c ${PROBE}" compile "${compile}")

execute_process(COMMAND sh -c "${compile}" WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

# The step must have failed, and for the expected reason; `passed` says what a success means.
function(expect_refused result output passed failed_how)
  if(result EQUAL 0)
    message(FATAL_ERROR "The probe ${passed}.")
  endif()
  if(NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "The probe ${failed_how} otherwise than expected:\n${output}")
  endif()
  string(REGEX MATCH "[^\n]*${EXPECT}[^\n]*" shown "${output}")
  message(STATUS "Refused as it should be: ${shown}")
endfunction()

if(NOT LINK_CHECK)
  expect_refused("${result}" "${output}" "compiled: the floor sees what it must not" "failed")
  return()
endif()

if(NOT result EQUAL 0)
  message(FATAL_ERROR "The probe does not compile:\n${output}")
endif()
execute_process(COMMAND ninja -t commands ${LINK_CHECK} WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE commands)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "No build commands for ${LINK_CHECK} (a Ninja build directory is needed)")
endif()
string(REGEX REPLACE "\n$" "" commands "${commands}")
string(REGEX REPLACE "^.*\n" "" link "${commands}")
string(REGEX REPLACE "[^ ]*LinkCheck\\.cpp\\.o" "${object}" link "${link}")
string(REGEX REPLACE " -o [^ ]+" " -o ${work}/${name}" link "${link}")
execute_process(COMMAND sh -c "${link}" WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect_refused("${result}" "${output}" "linked: the floor reaches what it must not" "failed to link")
