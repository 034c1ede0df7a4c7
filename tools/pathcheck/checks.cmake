# the shipped path networks keep the agents' rules; a wait node moved off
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
