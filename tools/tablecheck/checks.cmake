# Table checks: the shipped tables must pass; fixtures with one broken constraint must
# fail naming it.
add_test(NAME tablecheck.data COMMAND tablecheck "${HM_PACKAGED_DATA}/GameData")
set_tests_properties(tablecheck.data PROPERTIES PASS_REGULAR_EXPRESSION "(^|\n)tables ok" FAIL_REGULAR_EXPRESSION "tablecheck: ")
add_test(NAME tablecheck.minimal_chain COMMAND tablecheck "${CMAKE_SOURCE_DIR}/tests/fixtures/minimal_chain/GameData")
set_tests_properties(tablecheck.minimal_chain PROPERTIES PASS_REGULAR_EXPRESSION "(^|\n)tables ok" FAIL_REGULAR_EXPRESSION "tablecheck: ")

foreach(pair
    "staff_without_speed|DeptData: DT_STAFFS initial must be above 0"
    "machines_out_of_order|must be the first rows of MachineData"
    "missing_seat_count|no row of CT_DINING_SEATS for count 7 in scene Min"
    "bad_utf8|TaskData: line 10 is not valid UTF-8"
    "guide_unknown_trigger|is not a guide message"
    "guide_dialog_without_button|g1_00: UI_FullScreen_Guide has no button_next"
    "guide_trigger_never_sent|tip_00: SHOW_TASK is never sent"
    "guide_step_screen_can_close|g1_03: waits for MACHINE_UP_LEVEL from MachineUI, which the player can close for good"
    "guide_step_screen_never_opens|g1_02: waits for MACHINE_UI_OPEN from MachineUI, which no tap opens again")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 expect)
  add_test(NAME tablecheck.broken.${name}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:tablecheck>
      -DBASE=${CMAKE_SOURCE_DIR}/tests/fixtures/minimal_chain/GameData
      -DOVERLAY=${CMAKE_SOURCE_DIR}/tests/fixtures/tablecheck/${name}
      -DWORK=${CMAKE_BINARY_DIR}/tablecheck/${name}
      "-DEXPECT=${expect}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/tablecheck/expect_broken.cmake)
endforeach()
