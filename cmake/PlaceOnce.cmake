# cmake -DMADE=<file> -DPLACED=<file> -P PlaceOnce.cmake
#   Copies MADE to PLACED only where no PLACED exists. A file that is there is left exactly
#   as it is, whatever its age: it may be the user's or one the program wrote.
# The temporary name is the build's own: one an earlier build left (a broken copy, or a
# second name of the placed file) goes, so that nothing but the program's files stays in
# the program folder.
file(REMOVE "${PLACED}.part")
if(EXISTS "${PLACED}" OR IS_SYMLINK "${PLACED}")
  return()
endif()
get_filename_component(folder "${PLACED}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
# Through a temporary name, so that a broken copy is never taken for the user's file, and
# without replacing a file that appeared meanwhile. Where NO_REPLACE links the new name
# instead of renaming (CMake 3.25), the temporary name stays as a second name of the placed
# file; it goes too.
file(COPY_FILE "${MADE}" "${PLACED}.part")
file(RENAME "${PLACED}.part" "${PLACED}" NO_REPLACE RESULT moved)
file(REMOVE "${PLACED}.part")
if(NOT moved STREQUAL "0")
  if(NOT EXISTS "${PLACED}")
    message(FATAL_ERROR "cannot place ${PLACED}: ${moved}")
  endif()
  return()
endif()
message(STATUS "Placed ${PLACED}: kept from now on; delete it to have it placed anew")
