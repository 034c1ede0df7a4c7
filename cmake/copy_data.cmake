# cmake -DSRC=<data> -DDST=<packaged> -P copy_data.cmake: copies the source folders
# that exist into the packaged data folder, replacing what was there.
foreach(dir GameData Resources Scenes)
  file(REMOVE_RECURSE "${DST}/${dir}")
  if(IS_DIRECTORY "${SRC}/${dir}")
    file(COPY "${SRC}/${dir}" DESTINATION "${DST}")
  else()
    file(MAKE_DIRECTORY "${DST}/${dir}")
  endif()
endforeach()
