# Lays out the packaged data folder from the sources in data/.
file(GLOB_RECURSE HM_DATA_FILES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/data/GameData/*" "${CMAKE_SOURCE_DIR}/data/Resources/*" "${CMAKE_SOURCE_DIR}/data/Scenes/*")
set(HM_DATA_STAMP "${CMAKE_BINARY_DIR}/data.stamp")
add_custom_command(OUTPUT "${HM_DATA_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${HM_PACKAGED_DATA}/GameData" "${HM_PACKAGED_DATA}/Resources" "${HM_PACKAGED_DATA}/Scenes"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${HM_PACKAGED_DATA}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/data/GameData" "${HM_PACKAGED_DATA}/GameData"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/data/Resources" "${HM_PACKAGED_DATA}/Resources"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/data/Scenes" "${HM_PACKAGED_DATA}/Scenes"
  COMMAND ${CMAKE_COMMAND} -E touch "${HM_DATA_STAMP}"
  DEPENDS ${HM_DATA_FILES}
  COMMENT "Laying out the packaged data folder")
add_custom_target(packaged_data ALL DEPENDS "${HM_DATA_STAMP}")
add_dependencies(hollowmere packaged_data)
