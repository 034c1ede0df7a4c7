# Record tables of the keyed-container tests: a schema of our own, compiled by protoc into
# its own library as the wire messages are, and text-format tables that protoc encodes
# into the packaged-data layout below ${HM_KEYED_DATA}.
set(HM_RECORDS_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(HM_RECORDS_OUT "${CMAKE_BINARY_DIR}/tests/records")
set(HM_KEYED_DATA "${HM_RECORDS_OUT}/data")

add_custom_command(
  OUTPUT "${HM_RECORDS_OUT}/keyed_records.pb.cc" "${HM_RECORDS_OUT}/keyed_records.pb.h"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${HM_RECORDS_OUT}"
  COMMAND protobuf::protoc --cpp_out "${HM_RECORDS_OUT}" -I "${HM_RECORDS_ROOT}" "${HM_RECORDS_ROOT}/keyed_records.proto"
  DEPENDS "${HM_RECORDS_ROOT}/keyed_records.proto" protobuf::protoc
  COMMENT "Compiling the test record schema"
  VERBATIM)
add_library(hm_test_records STATIC "${HM_RECORDS_OUT}/keyed_records.pb.cc")
target_include_directories(hm_test_records PUBLIC "${HM_RECORDS_OUT}")
target_link_libraries(hm_test_records PUBLIC protobuf::libprotobuf)

set(hm_keyed_files)
foreach(table recipes:Recipe level_rows:LevelRow)
  string(REPLACE ":" ";" parts "${table}")
  list(GET parts 0 file)
  list(GET parts 1 type)
  set(out "${HM_KEYED_DATA}/KeyedData/${file}.bytes")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${HM_KEYED_DATA}/KeyedData"
    COMMAND "${CMAKE_COMMAND}" -DPROTOC=$<TARGET_FILE:protobuf::protoc> -DROOT=${HM_RECORDS_ROOT}
            -DPROTO=keyed_records.proto -DTYPE=hmtest.records.${type}_ARRAY
            -DIN=${HM_RECORDS_ROOT}/${file}.txtpb -DOUT=${out} -P ${HM_RECORDS_ROOT}/encode.cmake
    DEPENDS "${HM_RECORDS_ROOT}/${file}.txtpb" "${HM_RECORDS_ROOT}/keyed_records.proto" protobuf::protoc
    COMMENT "Encoding the ${file} test records"
    VERBATIM)
  list(APPEND hm_keyed_files "${out}")
endforeach()
add_custom_target(hm_keyed_data DEPENDS ${hm_keyed_files})
