# Lays out the packaged data folder from the sources in data/.
file(GLOB_RECURSE HM_DATA_FILES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/data/GameData/*" "${CMAKE_SOURCE_DIR}/data/Resources/*" "${CMAKE_SOURCE_DIR}/data/Scenes/*")
set(HM_DATA_STAMP "${CMAKE_BINARY_DIR}/data.stamp")
add_custom_command(OUTPUT "${HM_DATA_STAMP}"
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/data -DDST=${HM_PACKAGED_DATA} -P ${CMAKE_SOURCE_DIR}/cmake/copy_data.cmake
  COMMAND ${CMAKE_COMMAND} -E touch "${HM_DATA_STAMP}"
  DEPENDS ${HM_DATA_FILES}
  COMMENT "Laying out the packaged data folder")
add_custom_target(packaged_data ALL DEPENDS "${HM_DATA_STAMP}")
add_dependencies(hollowmere packaged_data)

# The packaged asset-bundle set, built from data/bundles/ by bundletool.
file(GLOB_RECURSE HM_BUNDLE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/bundles/*")
set(HM_BUNDLES_STAMP "${CMAKE_BINARY_DIR}/bundles.stamp")
add_custom_command(OUTPUT "${HM_BUNDLES_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${HM_PACKAGED_DATA}/AssetBundle"
  COMMAND bundletool build "${CMAKE_SOURCE_DIR}/data/bundles" "${HM_PACKAGED_DATA}/AssetBundle"
  COMMAND ${CMAKE_COMMAND} -E touch "${HM_BUNDLES_STAMP}"
  DEPENDS bundletool ${HM_BUNDLE_SOURCES}
  COMMENT "Building the packaged asset bundles")
add_custom_target(packaged_bundles ALL DEPENDS "${HM_BUNDLES_STAMP}")
add_dependencies(hollowmere packaged_bundles)
foreach(t IN ITEMS platform_tests framework_tests services_tests view_tests resources_tests restaurant_tests flow_tests
                    driver_tests net_tests)
  if(TARGET ${t})
    add_dependencies(${t} packaged_bundles packaged_data)
  endif()
endforeach()
