# Wire messages: protoc turns the schema files under src/net/messages/ into one library
# that hm_net links. The generated sources live in the build tree, outside hm_net's glob.
# The older revision sits under superseded/ so its msg_type and error_code files get names
# (and generated symbols) of their own; all files share one -I root for the same reason.
set(HM_PROTO_ROOT "${CMAKE_SOURCE_DIR}/src/net/messages")
set(HM_PROTO_OUT "${CMAKE_BINARY_DIR}/src/net/messages")
set(HM_PROTOS csbase csspace csminimall msg_type error_code
    superseded/cspayload superseded/msg_type superseded/error_code)

set(hm_proto_files)
set(hm_proto_outputs)
foreach(p IN LISTS HM_PROTOS)
  list(APPEND hm_proto_files "${HM_PROTO_ROOT}/${p}.proto")
  list(APPEND hm_proto_outputs "${HM_PROTO_OUT}/${p}.pb.cc" "${HM_PROTO_OUT}/${p}.pb.h")
endforeach()

add_custom_command(
  OUTPUT ${hm_proto_outputs}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${HM_PROTO_OUT}/superseded"
  COMMAND protobuf::protoc --cpp_out "${HM_PROTO_OUT}" -I "${HM_PROTO_ROOT}" ${hm_proto_files}
  DEPENDS ${hm_proto_files} protobuf::protoc
  COMMENT "Compiling the wire message schemas"
  VERBATIM)

add_library(hm_messages STATIC ${hm_proto_outputs})
# Generated sources include their own headers by the path below the -I root.
target_include_directories(hm_messages PRIVATE "${HM_PROTO_OUT}" PUBLIC "${CMAKE_BINARY_DIR}/src")
target_link_libraries(hm_messages PUBLIC protobuf::libprotobuf)
target_link_libraries(hm_net PUBLIC hm_messages)
