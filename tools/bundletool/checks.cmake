# --- bundletool: the same sources build the same bytes; inspect lists every bundle.
add_test(NAME BundleTool.BuildIsDeterministic
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:bundletool> -DSRC=${CMAKE_SOURCE_DIR}/data/bundles
          -DWORK=${CMAKE_BINARY_DIR}/bundletool-check-build -DMODE=build
          -P ${CMAKE_CURRENT_SOURCE_DIR}/bundletool/check.cmake)
add_test(NAME BundleTool.InspectListsBundlesWithHashes
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:bundletool> -DSRC=${CMAKE_SOURCE_DIR}/data/bundles
          -DWORK=${CMAKE_BINARY_DIR}/bundletool-check-inspect -DMODE=inspect
          -P ${CMAKE_CURRENT_SOURCE_DIR}/bundletool/check.cmake)
add_test(NAME BundleTool.BrokenSourcesFailTheBuild
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:bundletool> -DWORK=${CMAKE_BINARY_DIR}/bundletool-check-refuse
          -DMODE=refuse -P ${CMAKE_CURRENT_SOURCE_DIR}/bundletool/check.cmake)
add_test(NAME BundleTool.RunnerInstallsThePackagedSetOnce
  COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:hollowmere> -DPACKAGED=${HM_PACKAGED_DATA}/AssetBundle
          -DWORK=${CMAKE_BINARY_DIR}/bundletool-check-runner
          -P ${CMAKE_CURRENT_SOURCE_DIR}/bundletool/runner_check.cmake)
