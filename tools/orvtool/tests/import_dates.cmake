# Imports a GEDCOM file with the date forms of real files through "orvtool import" and checks
# that every event kept its year and that one warning counts the dates still not fully read.
# Run by ctest with -DORVTOOL=... -DFIXTURE=...
execute_process(COMMAND "${ORVTOOL}" import "${FIXTURE}" --dmy OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "orvtool import failed (${result}): ${err}")
endif()
foreach(date "20 Nov 1992" "24 Apr 1727" "1850" "5 Mar 1751" "Abt. 1850" "Abt. 1910" "5 Jan 1900" "3 Mar 1901")
  string(FIND "${out}" "<date>${date}</date>" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no event dated ${date} in:\n${out}")
  endif()
endforeach()
string(FIND "${err}" "warning: 1 date was not fully read" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no warning counting the unread dates in:\n${err}")
endif()
