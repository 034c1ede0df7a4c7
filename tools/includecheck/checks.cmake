# The include check: the tree keeps its layers and the README lists them in their order;
# a fixture tree with upward includes and a README out of order fails, naming each file
# and line, and only those.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(HM_INCLUDECHECK ${CMAKE_CURRENT_SOURCE_DIR}/includecheck/includecheck.py)
add_test(NAME IncludeCheck.TheTreeIncludesNothingAbove
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSCRIPT=${HM_INCLUDECHECK}
          -DSRC=${CMAKE_SOURCE_DIR}/src -DEXPECT_RC=0 "-DEXPECT=includes ok"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/includecheck/check.cmake)
string(JOIN "|" HM_INCLUDECHECK_FAULTS
  "restaurant/core/upward.h:3: \"restaurant/screens/resource_bar.h\" points up, from restaurant/core to restaurant/screens"
  "framework/uses_view.cpp:2: \"view/fgui_skin_helper.h\" points up, from framework to view"
  "services/uses_view.cpp:2: \"view/view.h\" points up, from services to view"
  "resources/uses_net.h:3: \"net/network_manager.h\" points up, from resources to net"
  "restaurant/flow/uses_driver.cpp:1: \"driver/ui_driver.h\" points up, from restaurant/flow to driver"
  "restaurant/extras/unplaced.h:1: the folder of this file has no place in the layer order"
  "README.md:10: src/services/ is listed after src/view/, which lies above it"
  "README.md:21: src/restaurant/flow/ is listed twice"
  "README.md:22: src/extras/ has no place in the layer order"
  "README.md:1: the layer list lacks src/driver/"
  "includecheck: 10 fault(s)")
add_test(NAME IncludeCheck.AnUpwardIncludeFailsNamingFileAndLine
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSCRIPT=${HM_INCLUDECHECK}
          -DSRC=${CMAKE_SOURCE_DIR}/tests/fixtures/includecheck/src -DEXPECT_RC=1
          "-DEXPECT=${HM_INCLUDECHECK_FAULTS}" -P ${CMAKE_CURRENT_SOURCE_DIR}/includecheck/check.cmake)
