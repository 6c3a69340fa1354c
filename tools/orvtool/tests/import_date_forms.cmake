# Imports a GEDCOM file with one event for each date form that files write and the program must
# read with its year ("orvtool import"), checks the date each event prints, that GenDB.xml keeps
# every one of them through a second reading and writing, and that the place the file gives a
# position keeps the first one.
# Run by ctest with -DORVTOOL=... -DFIXTURE=... -DWORK=...
execute_process(COMMAND "${ORVTOOL}" import "${FIXTURE}" --dmy OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "orvtool import failed (${result}): ${err}")
endif()

# The event marked "form NN" and the date it prints (empty: no date).
set(forms
  "form 01|5 May 5 AD"                # 5 MAY 0005
  "form 02|19 Aug 14 AD"              # @#DJULIAN@ 19 AUG 14
  "form 03|40 AD"                     # 40
  "form 04|15 Mar 44 BC"              # @#DJULIAN@ 15 MAR 44 BC
  "form 05|Abt. 560 BC"               # ABT 560 BC
  "form 06|5 May 5 BC"                # 5 MAY 0005 B.C.
  "form 07|16 Sep 2023"               # @#DHEBREW@ 1 TSH 5784
  "form 08|24 Mar 2024"               # @#DHEBREW@ 14 ADS 5784
  "form 09|21 Jan 1793"               # @#DFRENCH R@ 2 PLUV 1
  "form 10|9 Nov 1799"                # @#DFRENCH R@ 18 BRUM 8
  "form 11|"                          # @#DROMAN@ 1 JAN 753
  "form 12|"                          # @#DUNKNOWN@ 1850
  "form 13|1056 or 1060"              # 1056/1060
  "form 14|935 or 950"                # 935/950
  "form 15|1763 or 1765"              # 1763/65
  "form 16|1647 or 1716"              # 1647/16
  "form 17|1751"                      # 1750/51
  "form 18|12 Feb 1700"               # 12 FEB 1699/00
  "form 19|19 May 1725"               # WILL PROVED 19 MAY 1725
  "form 20|Bef. 4 Mar 1304"           # soon bef. 4 March 1304
  "form 21|1 Jul 1035 - 3 Jul 1035"   # 1-3 July 1035 with an en dash
  "form 22|1850 - 1855"               # 1850 - 1855 with an em dash
  "form 23|8 Jul 1457 or 9 Jul 1457"  # 8/9 JUL 1457
  "form 24|10 Jan ????"               # JAN 10
  "form 25|"                          # (unknown)
  "form 26|Bet. 5 Apr 1713 and 28 Sep 1715" # BET 5 APR 1712/13 AND 28 SEP 1714/15
  "form 27|From 1700 - 1702"          # FROM 1699/00 TO 1701/02
  "form 28|1125 or 1130"              # 1125 (or '30)
  "form 29|978 or 983"                # 978 or 83
  "form 30|Bet. Oct 1671 and 1674"    # BET OCT 1671 AND 74
  "form 31|"                          # Deceased
  "form 32|"                          # Married
  "form 33|5 Sep 1850"                # Sept. 5, 1850
  "form 34|"                          # Age 45
  "form 35|1850"                      # Died aged 80 in 1850
  "form 36|"                          # Room 101
  "form 37|"                          # CLEARED 11/88
  "form 38|28 Oct 1805"               # 28.10.1805
  "form 39|Bet. 25 BC and 29 AD"      # BET -025 AND 029
  "form 40|31 Dec 1797"               # 11 NIVO 0006
  "form 41|Feb 1700"                  # @#DGREGORIAN@ 29 FEB 1700
)

function(check_forms xml what)
  foreach(form ${forms})
    string(REPLACE "|" ";" parts "${form}")
    list(GET parts 0 mark)
    list(LENGTH parts count)
    set(expected "")
    if(count GREATER 1)
      list(GET parts 1 expected)
    endif()
    string(FIND "${xml}" "<desc>${mark}</desc>" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: no event ${mark}")
    endif()
    string(SUBSTRING "${xml}" 0 ${at} before)
    string(FIND "${before}" "<event>" start REVERSE)
    string(SUBSTRING "${before}" ${start} -1 event)
    string(FIND "${event}" "<date>" dated)
    if(expected STREQUAL "")
      if(NOT dated EQUAL -1)
        message(FATAL_ERROR "${what}: ${mark} has a date, none was expected:\n${event}")
      endif()
    else()
      string(FIND "${event}" "<date>${expected}</date>" found)
      if(found EQUAL -1)
        message(FATAL_ERROR "${what}: ${mark} is not dated ${expected}:\n${event}")
      endif()
    endif()
  endforeach()
endfunction()

check_forms("${out}" "import")

foreach(warning
    "warning: 12 dates were not fully read, such as \"@#DROMAN@ 1 JAN 753\", \"@#DUNKNOWN@ 1850\", \"WILL PROVED 19 MAY 1725\""
    "warning: 1 place position (MAP) differs from the one first given for the same place, which is kept, at \"Greenwich, England\"")
  string(FIND "${err}" "${warning}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no warning '${warning}' in:\n${err}")
  endif()
endforeach()
foreach(position "<latitude>514769000</latitude>" "<longitude>-5000</longitude>")
  string(FIND "${out}" "${position}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the place of the file's first position lacks ${position}:\n${out}")
  endif()
endforeach()

# GenDB.xml keeps every date: read and written again, the document is the same.
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/imported.xml" "${out}")
execute_process(COMMAND "${ORVTOOL}" gendb-roundtrip "${WORK}/imported.xml" "${WORK}/again.xml"
                ERROR_VARIABLE err RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "orvtool gendb-roundtrip failed (${result}): ${err}")
endif()
file(READ "${WORK}/again.xml" again)
check_forms("${again}" "GenDB.xml read back")
if(NOT again STREQUAL out)
  message(FATAL_ERROR "GenDB.xml read back differs from the import:\n${again}")
endif()
