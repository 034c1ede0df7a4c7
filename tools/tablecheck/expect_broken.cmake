# Runs tablecheck on the minimal chain with the tables of OVERLAY put over it and
# passes when it exits 1 naming EXPECT. A "Resources" folder in OVERLAY is laid beside
# the tables, as the packaged data folder holds the UI package.
#   cmake -DTOOL=tablecheck -DBASE=dir -DOVERLAY=dir -DWORK=dir -DEXPECT=text -P expect_broken.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/GameData")
# COPY_FILE always writes: file(COPY) would skip an overlay file whose time stamp
# equals the base file's.
foreach(src_dir IN ITEMS "${BASE}" "${OVERLAY}")
  file(GLOB files LIST_DIRECTORIES false "${src_dir}/*")
  foreach(f IN LISTS files)
    get_filename_component(n "${f}" NAME)
    file(COPY_FILE "${f}" "${WORK}/GameData/${n}")
  endforeach()
endforeach()
if(IS_DIRECTORY "${OVERLAY}/Resources")
  file(COPY "${OVERLAY}/Resources" DESTINATION "${WORK}")
endif()
execute_process(COMMAND "${TOOL}" "${WORK}/GameData" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "tablecheck exited ${rc}, expected 1")
endif()
string(FIND "${out}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "tablecheck did not name the broken constraint: ${EXPECT}")
endif()
file(REMOVE_RECURSE "${WORK}")
