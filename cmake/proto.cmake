# Wire messages: protoc turns the schema files under src/net/messages/ into one library
# that hm_net links. The generated sources live in the build tree, outside hm_net's glob.
#
# A file's descriptor is named by its path below the -I root it is compiled from. The
# older revision's message file is compiled from its own folder, so its descriptor is
# "cspayload.proto". Its msg_type and error_code files are compiled from the shared root
# and keep the names "superseded/msg_type.proto" and "superseded/error_code.proto": both
# revisions have a msg_type.proto and an error_code.proto, the one descriptor pool of the
# program refuses a second file of a name it holds, and protoc derives the generated
# file-level symbols from the name, so the same names would not link either.
set(HM_PROTO_ROOT "${CMAKE_SOURCE_DIR}/src/net/messages")
set(HM_PROTO_OUT "${CMAKE_BINARY_DIR}/src/net/messages")
set(HM_PROTOS csbase csspace csminimall msg_type error_code superseded/msg_type superseded/error_code)
set(HM_OWN_ROOT_PROTO superseded/cspayload)

set(hm_proto_files)
set(hm_proto_outputs)
foreach(p IN LISTS HM_PROTOS)
  list(APPEND hm_proto_files "${HM_PROTO_ROOT}/${p}.proto")
endforeach()
foreach(p IN LISTS HM_PROTOS HM_OWN_ROOT_PROTO)
  list(APPEND hm_proto_outputs "${HM_PROTO_OUT}/${p}.pb.cc" "${HM_PROTO_OUT}/${p}.pb.h")
endforeach()

add_custom_command(
  OUTPUT ${hm_proto_outputs}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${HM_PROTO_OUT}/superseded"
  COMMAND protobuf::protoc --cpp_out "${HM_PROTO_OUT}" -I "${HM_PROTO_ROOT}" ${hm_proto_files}
  COMMAND protobuf::protoc --cpp_out "${HM_PROTO_OUT}/superseded" -I "${HM_PROTO_ROOT}/superseded"
          "${HM_PROTO_ROOT}/${HM_OWN_ROOT_PROTO}.proto"
  DEPENDS ${hm_proto_files} "${HM_PROTO_ROOT}/${HM_OWN_ROOT_PROTO}.proto" protobuf::protoc
  COMMENT "Compiling the wire message schemas"
  VERBATIM)

add_library(hm_messages STATIC ${hm_proto_outputs})
# Generated sources include their own headers by the path below their -I root.
target_include_directories(hm_messages PRIVATE "${HM_PROTO_OUT}" PUBLIC "${CMAKE_BINARY_DIR}/src")
target_link_libraries(hm_messages PUBLIC protobuf::libprotobuf)
target_link_libraries(hm_net PUBLIC hm_messages)
