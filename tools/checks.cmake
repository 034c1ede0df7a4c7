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
# --- pathcheck: the shipped path networks keep the agents' rules; a wait node moved off
# the end of its path is caught and named.
foreach(net Path_Min Path_Mid Path_Max)
  add_test(NAME PathCheck.${net}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:pathcheck> -DFILE=${CMAKE_SOURCE_DIR}/data/GameData/${net}.json
            -DEXPECT_RC=0 -DEXPECT=^OK -P ${CMAKE_CURRENT_SOURCE_DIR}/pathcheck/check.cmake)
endforeach()
add_test(NAME PathCheck.WaitNodeOffTheEnd
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:pathcheck>
          -DFILE=${CMAKE_SOURCE_DIR}/tests/fixtures/paths/wait_node_moved.json -DEXPECT_RC=1
          "-DEXPECT=^FAIL wait-last: beforeCashier: WAIT_CASHIER is node 1 of 3" -P ${CMAKE_CURRENT_SOURCE_DIR}/pathcheck/check.cmake)
# --- end pathcheck
