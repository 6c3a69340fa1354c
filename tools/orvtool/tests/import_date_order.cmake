# "orvtool import" without --dmy or --mdy reads all-numeric dates in the order of the user's
# short date format, as the program's import wizard does: month first under the C locale, day
# first under a German one; a flag names the order whatever the locale.
# Run by ctest with -DORVTOOL=... -DWORK=... (a scratch folder).
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/numeric.ged" "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 5/1/1900\n0 TRLR\n")
# Each case: the locale, the flag (- for none) and the date read.
foreach(case "C|-|1 May 1900" "de_DE.UTF-8|-|5 Jan 1900" "C|--dmy|5 Jan 1900" "de_DE.UTF-8|--mdy|1 May 1900")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 locale)
  list(GET parts 1 flag)
  list(GET parts 2 expected)
  if(flag STREQUAL "-")
    set(flag "")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=${locale} "${ORVTOOL}" import "${WORK}/numeric.ged" ${flag}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "import under ${locale} ${flag}: exit ${result}: ${err}")
  endif()
  string(FIND "${out}" "<date>${expected}</date>" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "under ${locale} ${flag} the date is not ${expected}:\n${out}")
  endif()
endforeach()
