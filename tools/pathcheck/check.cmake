# Runs pathcheck on one network (ctest, cmake -P) and checks its exit code and output.
#   FILE=<network>  EXPECT_RC=0|1  EXPECT=<regular expression the output must match>
execute_process(COMMAND "${TOOL}" "${FILE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "pathcheck ${FILE} exited ${rc}, expected ${EXPECT_RC}:\n${out}${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "pathcheck ${FILE} printed:\n${out}\nexpected it to match: ${EXPECT}")
endif()
