# cmake -DPROTOC=... -DROOT=<schema folder> -DPROTO=<file> -DTYPE=<message> -DIN=<text> -DOUT=<binary>
# -P encode.cmake: protoc turns one text-format record into its binary encoding.
execute_process(COMMAND "${PROTOC}" "--encode=${TYPE}" -I "${ROOT}" "${PROTO}"
  INPUT_FILE "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "protoc could not encode ${IN} as ${TYPE}: ${err}")
endif()
