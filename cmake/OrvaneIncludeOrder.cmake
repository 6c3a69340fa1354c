# The include order of a library split into floors: a file may include files of its own folder
# and of the folders below it, never of a folder above. The check reads the sources at configure
# time and stops the build on an include against the order, naming the file and the line.
#
#   orvane_check_include_order(ROOT PREFIX FLOORS floor... [CROSS_LINKS "file -> folder"...])
#
# ROOT is the library's folder, PREFIX the include path that names it ("engine/core"), FLOORS its
# folders from the bottom up. A tests/ folder may include anything. CROSS_LINKS lists the upward
# includes that are known and still to be cut, as "folder/file.cpp -> folder"; every other one is
# an error, and so is a listed one that no longer exists (the list only shrinks).
#
# The same check runs as a script, which is how its test plants an upward include:
#   cmake -DROOT=<folder> -DPREFIX=engine/core -DFLOORS=base,globe -P cmake/OrvaneIncludeOrder.cmake

cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) in script mode too

function(orvane_check_include_order root prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "FLOORS;CROSS_LINKS")
  if(NOT arg_FLOORS)
    message(FATAL_ERROR "orvane_check_include_order(${prefix}): no floors given")
  endif()
  file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  set(errors "")
  set(used_links "")
  foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(folder STREQUAL source OR folder STREQUAL "tests" OR source MATCHES "/tests/")
      continue()
    endif()
    list(FIND arg_FLOORS "${folder}" own)
    if(own EQUAL -1)
      string(APPEND errors "\n  ${source}: the folder ${folder}/ has no floor (add it to the engine map)")
      continue()
    endif()
    file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${prefix}/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"${prefix}/([^/\"]+)/.*$" "\\1" target "${line}")
      list(FIND arg_FLOORS "${target}" theirs)
      if(theirs EQUAL -1)
        string(APPEND errors "\n  ${source}: ${line} names a folder without a floor")
      elseif(theirs GREATER own)
        set(link "${source} -> ${target}")
        if(link IN_LIST arg_CROSS_LINKS)
          list(APPEND used_links "${link}")
        else()
          string(APPEND errors "\n  ${source}: ${line} includes upward (${folder}/ is below ${target}/)")
        endif()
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
  orvane_check_include_order("${ROOT}" "${PREFIX}" FLOORS ${floors} CROSS_LINKS ${links})
  message(STATUS "Include order of ${PREFIX} kept")
endif()
