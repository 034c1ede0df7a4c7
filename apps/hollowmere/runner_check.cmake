# The runner plays the real game (run by ctest with cmake -P):
#   cmake -DRUNNER=hollowmere -DSAVE=first_guide_finished.json -DWORK=dir -DMODE=... -P runner_check.cmake
# MODE first_start: an empty save folder boots R1 at its starting money into the first guide,
#                   its welcome dialog open.
# MODE saved:       a save with the first guide finished plays ten minutes and saves at the quit.
# MODE no_network:  the updater screen waits on its page 1 and nothing loads.
# MODE same_seed:   two runs of one save and seed print the same summary, wall time aside.
# MODE bot:         the player bot from an empty save finishes the first guide, upgrades,
#                   claims, unlocks a machine and leaves a save; two runs with one seed print
#                   the same summary.
# MODE run_sh:      through run.sh (on this build, -DBUILD), standard output is the JSON summary alone.
# MODE save_failed: a save that cannot be written gives exit code 4.
# MODE signal:      a SIGTERM in the middle of a bot run saves what the summary prints; a second
#                   signal ends the run at once.
# MODE arguments:   each bad argument is refused with exit code 2; --version names the save file.
# MODE log_level:   --log-level picks the game's lines on stderr; the progress line comes at the end.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs the game on save folder `dir`; its JSON summary goes into `out`, its stderr into
# `out`_err. It must exit with `expect_rc` (0 unless set).
function(run_game dir out)
  if(NOT DEFINED expect_rc)
    set(expect_rc 0)
  endif()
  execute_process(COMMAND "${RUNNER}" --save-dir "${dir}" --json ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE json
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "hollowmere exited with ${rc}, expected ${expect_rc}: ${json}${err}")
  endif()
  string(JSON code GET "${json}" exitCode)
  if(NOT code EQUAL expect_rc)
    message(FATAL_ERROR "the summary says exit code ${code}, the process ${rc}: ${json}")
  endif()
  set(${out} "${json}" PARENT_SCOPE)
  set(${out}_err "${err}" PARENT_SCOPE)
endfunction()

# Fails unless the save in folder `dir` holds the money the summary printed.
function(expect_saved_money json dir)
  string(JSON money GET "${json}" money)
  file(GLOB files "${dir}/brackenfold*.json")
  file(READ "${files}" saved)
  string(JSON written GET "${saved}" data dollar)
  if(NOT written EQUAL money)
    message(FATAL_ERROR "the save holds ${written}, the summary says ${money}")
  endif()
endfunction()

# Fails unless `text` matches `regex`.
function(expect_match text regex what)
  if(NOT "${text}" MATCHES "${regex}")
    message(FATAL_ERROR "${what}: no match for '${regex}' in:\n${text}")
  endif()
endfunction()

# The save fixture in `dir`, taken just now (so no return screen opens).
function(place_save dir)
  file(READ "${SAVE}" text)
  foreach(part year month day hour minute second)
    set(format_year "%Y")
    set(format_month "%m")
    set(format_day "%d")
    set(format_hour "%H")
    set(format_minute "%M")
    set(format_second "%S")
    string(TIMESTAMP v "${format_${part}}")
    math(EXPR v "${v} + 0")  # no leading zero
    string(JSON text SET "${text}" offlineTimer ${part} ${v})
  endforeach()
  string(JSON version GET "${text}" version)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/brackenfold${version}.json" "${text}")
  set(save_file "${dir}/brackenfold${version}.json" PARENT_SCOPE)
endfunction()

function(expect json key want)
  string(JSON type TYPE "${json}" ${key})
  if(type STREQUAL "NULL")
    set(got null)
  else()
    string(JSON got GET "${json}" ${key})
  endif()
  if(NOT "${got}" STREQUAL "${want}")
    message(FATAL_ERROR "${key} is '${got}', expected '${want}': ${json}")
  endif()
endfunction()

# The screen stack, bottom first.
function(expect_screens json)
  string(JSON n LENGTH "${json}" screens)
  set(got)
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON name GET "${json}" screens ${i})
      list(APPEND got "${name}")
    endforeach()
  endif()
  if(NOT "${got}" STREQUAL "${ARGN}")
    message(FATAL_ERROR "the screens are '${got}', expected '${ARGN}': ${json}")
  endif()
endfunction()

# Runs the game twice, in save folders "a" and "b" (each with the save fixture when the
# first argument after `out` is WITH_SAVE), and fails unless both print the same summary,
# wall-clock fields aside; that summary goes into `out`.
function(run_twice out)
  set(args ${ARGN})
  set(with_save OFF)
  if(args AND "${ARGV1}" STREQUAL "WITH_SAVE")
    list(REMOVE_AT args 0)
    set(with_save ON)
  endif()
  foreach(run a b)
    if(with_save)
      place_save("${WORK}/${run}")
    endif()
    run_game("${WORK}/${run}" s_${run} ${args})
    foreach(wall wallSeconds framesPerWallSecond bootSeconds frameTimes)
      string(JSON s_${run} REMOVE "${s_${run}}" ${wall})
    endforeach()
  endforeach()
  if(NOT s_a STREQUAL s_b)
    message(FATAL_ERROR "two runs differ:\n${s_a}\n${s_b}")
  endif()
  set(${out} "${s_a}" PARENT_SCOPE)
endfunction()

# `key` may be a path "a;b" into nested objects.
function(expect_above json key floor)
  string(JSON got GET "${json}" ${key})
  if(NOT got GREATER floor)
    message(FATAL_ERROR "${key} is ${got}, expected above ${floor}: ${json}")
  endif()
endfunction()

if(MODE STREQUAL "first_start")
  run_game("${WORK}/save" s --seconds 5)
  expect("${s}" restaurant R1)
  expect("${s}" money 40.0)
  expect_screens("${s}" ResourceBarUI GuideUI)
  expect("${s}" guide FIRST)
elseif(MODE STREQUAL "saved")
  place_save("${WORK}/save")
  file(READ "${SAVE}" fixture)
  string(JSON saved GET "${fixture}" data dollar)
  run_game("${WORK}/save" s --seconds 600)
  expect("${s}" restaurant R1)
  expect_screens("${s}" ResourceBarUI MainUI)
  expect("${s}" guide null)
  expect_above("${s}" sales 0)
  expect_above("${s}" money ${saved})
  expect_saved_money("${s}" "${WORK}/save")
elseif(MODE STREQUAL "no_network")
  set(expect_rc 3)
  run_game("${WORK}/save" s --seconds 5 --no-network)
  expect_screens("${s}" UpdaterUI)
  expect("${s}" updaterPage 1)
  expect("${s}" restaurant null)
elseif(MODE STREQUAL "same_seed")
  run_twice(s_a WITH_SAVE --seconds 120 --seed 7)
  expect_above("${s_a}" sales 0)
elseif(MODE STREQUAL "bot")
  run_twice(s_a --seconds 600 --seed 7 --bot)
  expect_above("${s_a}" "bot;guidesFinished" 0)
  foreach(did upgrades claims unlocks)
    expect_above("${s_a}" "bot;${did}" 0)
  endforeach()
  file(GLOB files "${WORK}/a/brackenfold*.json")
  if(NOT files)
    message(FATAL_ERROR "the bot's run left no save: ${s_a}")
  endif()
  file(READ "${files}" saved)
  string(JSON first GET "${saved}" firstGuideFinished)
  if(NOT first)
    message(FATAL_ERROR "the save does not record the first guide as finished")
  endif()
elseif(MODE STREQUAL "run_sh")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HM_BUILD_DIR=${BUILD} HM_JOBS=1 "${RUN_SH}" --save-dir "${WORK}/save"
                          --seconds 2 --json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run.sh exited with ${rc}: ${out}${err}")
  endif()
  # One line, one JSON object: string(JSON) stops on anything else.
  string(STRIP "${out}" line)
  if(line MATCHES "\n" OR NOT line MATCHES "^{.*}$")
    message(FATAL_ERROR "standard output is not one JSON object:\n${out}")
  endif()
  string(JSON type TYPE "${line}")
  expect("${line}" restaurant R1)
elseif(MODE STREQUAL "save_failed")
  place_save("${WORK}/save")
  # A folder where the save's temporary file goes: no save can be written.
  file(MAKE_DIRECTORY "${save_file}.tmp/in-the-way")
  set(expect_rc 4)
  run_game("${WORK}/save" s --seconds 2)
  expect_above("${s}" failedSaves 0)
  expect_match("${s_err}" "SaveSceneInfo failed" "the failed save is not logged")
elseif(MODE STREQUAL "signal")
  # The runner's stderr comes through a FIFO; at the first save (the end of the first
  # guide) it gets SIGTERM, later in the run an INT and a TERM together.
  foreach(run once twice)
    set(dir "${WORK}/${run}")
    file(MAKE_DIRECTORY "${dir}")
    execute_process(COMMAND sh -c [=[
      runner=$1; dir=$2; run=$3
      mkfifo "$dir/err"
      "$runner" --save-dir "$dir/save" --json --bot --seconds 3600 --seed 3 --log-level info >"$dir/out.json" 2>"$dir/err" &
      pid=$!
      sent=
      while IFS= read -r line; do
        printf '%s\n' "$line" >>"$dir/err.log"
        case "$line" in
          *"SaveSceneInfo...."*)
            if [ -z "$sent" ]; then
              sent=1
              if [ "$run" = once ]; then kill -TERM "$pid"; else kill -INT "$pid"; kill -TERM "$pid"; fi
            fi;;
        esac
      done <"$dir/err"
      wait "$pid"
    ]=] sh "${RUNNER}" "${dir}" "${run}" RESULT_VARIABLE rc)
    file(READ "${dir}/out.json" json)
    file(READ "${dir}/err.log" err)
    if(run STREQUAL "once")
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "after one SIGTERM hollowmere exited with ${rc}: ${json}${err}")
      endif()
      expect("${json}" stoppedBy SIGTERM)
      expect("${json}" restaurant R1)
      string(JSON seconds GET "${json}" gameSeconds)
      if(NOT seconds LESS 3600)
        message(FATAL_ERROR "the run was not stopped: ${json}")
      endif()
      expect_match("${err}" "hollowmere: SIGTERM: saving and stopping" "the stop is not said")
      expect_saved_money("${json}" "${dir}/save")
    elseif(rc EQUAL 0 OR NOT json STREQUAL "")
      message(FATAL_ERROR "a second signal did not end the run at once (${rc}): ${json}")
    endif()
  endforeach()
elseif(MODE STREQUAL "arguments")
  file(WRITE "${WORK}/a-file" "")
  # Each case: the arguments separated by '|', '=', the start of the error line.
  set(cases
      "--seconds|nan=--seconds needs a number of game seconds above 0"
      "--seconds|0=--seconds needs a number"
      "--seconds|-5=--seconds needs a number"
      "--seconds|inf=--seconds needs a number"
      "--seconds|1e400=--seconds needs a number"
      "--seconds=--seconds needs a number"
      "--seed|18446744073709551616=--seed needs a whole number from 0 to 18446744073709551615"
      "--seed|-1=--seed needs a whole number"
      "--seed|1.5=--seed needs a whole number"
      "--seed|1e3=--seed needs a whole number"
      "--save-dir|${WORK}/a-file=--save-dir ${WORK}/a-file is a file, not a folder"
      "--save-dir|${WORK}/a-file/below=--save-dir ${WORK}/a-file/below: ${WORK}/a-file is a file, not a folder"
      "--log-level|loud=--log-level needs error, warning or info, not loud"
      "--bogus=unknown argument: --bogus")
  foreach(case ${cases})
    string(REGEX REPLACE "=.*" "" args "${case}")
    string(REGEX REPLACE "^[^=]*=" "" want "${case}")
    string(REPLACE "|" ";" args "${args}")
    execute_process(COMMAND "${RUNNER}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT out STREQUAL "")
      message(FATAL_ERROR "'${args}' gave ${rc}: ${out}${err}")
    endif()
    string(FIND "${err}" "hollowmere: ${want}" at)
    if(at LESS 0)
      message(FATAL_ERROR "'${args}' did not say '${want}': ${err}")
    endif()
  endforeach()
  execute_process(COMMAND "${RUNNER}" --save-dir "" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "an empty --save-dir gave ${rc}: ${err}")
  endif()
  expect_match("${err}" "--save-dir needs a folder" "an empty --save-dir")
  # The largest seed is taken whole, and a seed past 2^53 is read exactly.
  run_game("${WORK}/save" s --seconds 1 --seed 18446744073709551615)
  expect("${s}" seed 18446744073709551615)
  run_game("${WORK}/save" s --seconds 1 --seed 9007199254740993)
  expect("${s}" seed 9007199254740993)
  execute_process(COMMAND "${RUNNER}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--version gave ${rc}")
  endif()
  expect_match("${out}" "^hollowmere [0-9.]+\nsave file: brackenfold[0-9.]+[.]json\n$" "--version")
  execute_process(COMMAND "${RUNNER}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  expect_match("${out}" "exit codes:.*  3  the game never left the updater screen\n  4  a save failed" "--help")
elseif(MODE STREQUAL "log_level")
  set(progress "hollowmere: 0:00:05 game time, R1, money 40[.0-9]*, sales 0\n")
  run_game("${WORK}/quiet" s --seconds 5 --log-level error)
  if(s_err MATCHES "\\[[IW]\\]")
    message(FATAL_ERROR "--log-level error let through:\n${s_err}")
  endif()
  expect_match("${s_err}" "${progress}$" "no progress line at the end")
  run_game("${WORK}/loud" s --seconds 5 --log-level info)
  expect_match("${s_err}" "\\[I\\] " "--log-level info shows no info line")
  expect_match("${s_err}" "${progress}$" "no progress line at the end")
  run_game("${WORK}/default" s --seconds 5)
  if(s_err MATCHES "\\[I\\]")
    message(FATAL_ERROR "the default level shows info lines:\n${s_err}")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
file(REMOVE_RECURSE "${WORK}")
