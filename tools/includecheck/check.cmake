# Runs the include check (ctest, cmake -P) and checks its exit code and output.
#   SRC=<folder>  EXPECT_RC=0|1  EXPECT=<texts the output must contain, |-separated>
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${SRC}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "includecheck ${SRC} exited ${rc}, expected ${EXPECT_RC}:\n${out}${err}")
endif()
string(REPLACE "|" ";" expected "${EXPECT}")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "includecheck ${SRC} printed:\n${out}\nexpected a line with: ${line}")
  endif()
endforeach()
