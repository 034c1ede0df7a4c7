# The runner's first run installs the packaged bundles into an empty save folder; a
# second run copies nothing (run by ctest with cmake -P).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_game)
  execute_process(COMMAND "${RUNNER}" --save-dir "${WORK}" --seconds 5 --log-level info RESULT_VARIABLE rc OUTPUT_QUIET
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "hollowmere failed (${rc}): ${err}")
  endif()
  if(NOT err MATCHES "asset bundles ready")
    message(FATAL_ERROR "the bundle manager did not report ready: ${err}")
  endif()
endfunction()

run_game()
file(GLOB_RECURSE packaged RELATIVE "${PACKAGED}" "${PACKAGED}/*")
foreach(f IN LISTS packaged)
  if(NOT EXISTS "${WORK}/AssetBundle/${f}")
    message(FATAL_ERROR "the first run did not install ${f}")
  endif()
endforeach()

# A marker in an installed bundle survives a second run: nothing is copied again.
file(WRITE "${WORK}/AssetBundle/scenes/scene1" "marker")
run_game()
file(READ "${WORK}/AssetBundle/scenes/scene1" after)
if(NOT after STREQUAL "marker")
  message(FATAL_ERROR "the second run copied scenes/scene1 again")
endif()
file(REMOVE_RECURSE "${WORK}")
