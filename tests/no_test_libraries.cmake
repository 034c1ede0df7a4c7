# Configures the game with the tests off where no test library can be found (GoogleTest
# and Google Benchmark disabled, no pkg-config module for cpp-httplib), and checks that
# the build it writes has the runner and the tools and names none of those libraries.
#   SRC=<source folder>  WORK=<scratch build folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/no-pkg-config")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_LIBDIR=${WORK}/no-pkg-config" "PKG_CONFIG_PATH="
          ${CMAKE_COMMAND} -S "${SRC}" -B "${WORK}/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the configuration without the test libraries failed:\n${out}${err}")
endif()
file(READ "${WORK}/build/build.ninja" ninja)
foreach(program apps/hollowmere/hollowmere tools/bundletool tools/tablecheck tools/pathcheck tools/updatecheck
                tools/netprobe)
  string(FIND "${ninja}" "\nbuild ${program}:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the configuration without the test libraries builds no ${program}")
  endif()
endforeach()
foreach(library gtest gmock benchmark httplib)
  string(FIND "${ninja}" "${library}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${ninja}" ${at} 120 context)
    message(FATAL_ERROR "the configuration without the test libraries names ${library}: ...${context}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
