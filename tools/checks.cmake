# --- bundletool: the same sources build the same bytes; inspect lists every bundle.
add_test(NAME BundleTool.BuildIsDeterministic
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:bundletool> -DSRC=${CMAKE_SOURCE_DIR}/data/bundles
          -DWORK=${CMAKE_BINARY_DIR}/bundletool-check-build -DMODE=build
          -P ${CMAKE_CURRENT_SOURCE_DIR}/bundletool/check.cmake)
add_test(NAME BundleTool.InspectListsBundlesWithHashes
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:bundletool> -DSRC=${CMAKE_SOURCE_DIR}/data/bundles
          -DWORK=${CMAKE_BINARY_DIR}/bundletool-check-inspect -DMODE=inspect
          -P ${CMAKE_CURRENT_SOURCE_DIR}/bundletool/check.cmake)
# --- end bundletool
