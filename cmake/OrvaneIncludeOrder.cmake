# The include order of a library split into floors: a file may include files of its own folder
# and of the folders below it, never of a folder above, nor of another folder on its own floor.
# The check reads the sources at configure time and stops the build on an include against the
# order, naming the file and the line.
#
#   orvane_check_include_order(ROOT PREFIX FLOORS floor... [ROOT_FLOOR name] [TOP_FILES file...]
#                              [CROSS_LINKS "file -> folder"...])
#
# ROOT is the library's folder, PREFIX the include path that names it ("engine/core"), FLOORS its
# folders from the bottom up; folders that share a floor are written "a|b" and may not include each
# other. ROOT_FLOOR names the floor of the files directly in ROOT (it must be among FLOORS), whose
# includes are written "PREFIX/file.h"; without it those files are not checked. TOP_FILES are
# files directly in ROOT that stand above every floor and may include any of them (the one place
# that names every part). A tests/ folder may include anything. CROSS_LINKS lists the upward
# includes that are known and still to be cut, as "folder/file.cpp -> folder"; every other one is
# an error, and so is a listed one that no longer exists (the list only shrinks).
#
# The same check runs as a script, which is how its tests plant an upward include:
#   cmake -DROOT=<folder> -DPREFIX=engine/core -DFLOORS=base,globe -P cmake/OrvaneIncludeOrder.cmake

cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) in script mode too

function(orvane_check_include_order root prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ROOT_FLOOR" "FLOORS;CROSS_LINKS;TOP_FILES")
  if(NOT arg_FLOORS)
    message(FATAL_ERROR "orvane_check_include_order(${prefix}): no floors given")
  endif()
  # The level of each folder: folders written "a|b" share one.
  set(level 0)
  set(folders "")
  foreach(entry IN LISTS arg_FLOORS)
    string(REPLACE "|" ";" peers "${entry}")
    foreach(peer IN LISTS peers)
      set(level_${peer} ${level})
      list(APPEND folders "${peer}")
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()
  if(arg_ROOT_FLOOR AND NOT arg_ROOT_FLOOR IN_LIST folders)
    message(FATAL_ERROR "orvane_check_include_order(${prefix}): the root floor ${arg_ROOT_FLOOR} is not among the floors")
  endif()
  file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "orvane_check_include_order(${prefix}): no sources below ${root}")
  endif()
  set(errors "")
  set(used_links "")
  foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(folder STREQUAL "tests" OR source MATCHES "/tests/" OR source IN_LIST arg_TOP_FILES)
      continue()
    endif()
    if(folder STREQUAL source)
      if(NOT arg_ROOT_FLOOR)
        continue()
      endif()
      set(folder "${arg_ROOT_FLOOR}")
    endif()
    if(NOT folder IN_LIST folders)
      string(APPEND errors "\n  ${source}: the folder ${folder}/ has no floor (add it to the map of floors)")
      continue()
    endif()
    set(own ${level_${folder}})
    file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${prefix}/")
    foreach(line IN LISTS lines)
      if(arg_ROOT_FLOOR AND line MATCHES "\"${prefix}/[^/\"]+\"")
        set(target "${arg_ROOT_FLOOR}")
      else()
        string(REGEX REPLACE "^[^\"]*\"${prefix}/([^/\"]+)/.*$" "\\1" target "${line}")
      endif()
      if(NOT target IN_LIST folders)
        string(APPEND errors "\n  ${source}: ${line} names a folder without a floor")
        continue()
      endif()
      set(theirs ${level_${target}})
      if(theirs LESS own OR target STREQUAL folder)
        continue()
      endif()
      set(link "${source} -> ${target}")
      if(link IN_LIST arg_CROSS_LINKS)
        list(APPEND used_links "${link}")
      elseif(theirs EQUAL own)
        string(APPEND errors "\n  ${source}: ${line} includes sideways (${folder}/ and ${target}/ share a floor)")
      else()
        string(APPEND errors "\n  ${source}: ${line} includes upward (${folder}/ is below ${target}/)")
      endif()
    endforeach()
  endforeach()
  foreach(link IN LISTS arg_CROSS_LINKS)
    if(NOT link IN_LIST used_links)
      string(APPEND errors "\n  the cross link \"${link}\" is gone: take it off the list")
    endif()
  endforeach()
  if(errors)
    message(FATAL_ERROR "Include order of ${prefix} broken:${errors}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # Lists on the command line may be separated by commas.
  string(REPLACE "," ";" floors "${FLOORS}")
  string(REPLACE "," ";" links "${CROSS_LINKS}")
  string(REPLACE "," ";" top_files "${TOP_FILES}")
  orvane_check_include_order("${ROOT}" "${PREFIX}" FLOORS ${floors} ROOT_FLOOR "${ROOT_FLOOR}"
    TOP_FILES ${top_files} CROSS_LINKS ${links})
  message(STATUS "Include order of ${PREFIX} kept")
endif()
