# "orvtool import" of a Legacy family file under the C locale and under a comma-decimal one:
# orvtool takes the user's locale as the program does, the library that reads the file formats
# numbers by it, and the places' coordinates, like every output of orvtool, must not change.
# Run by ctest with -DORVTOOL=... -DWORK=... (a scratch folder).
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C "${ORVTOOL}" genealogy-gen --format fdb --people 300
                        --seed 7 --out "${WORK}/tree.fdb"
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "genealogy-gen: ${err}")
endif()

foreach(locale C de_DE.UTF-8)
  foreach(mode xml summary)
    set(arguments "${WORK}/tree.fdb" --dmy)
    if(mode STREQUAL "summary")
      list(APPEND arguments --summary)
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=${locale} "${ORVTOOL}" import ${arguments}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT err STREQUAL "")
      message(FATAL_ERROR "import under ${locale}: exit ${result}: ${err}")
    endif()
    set(${mode}_${locale} "${out}")
  endforeach()
endforeach()

if(NOT "${summary_C}" MATCHES "places ([0-9]+)\nplaces with coordinates ([0-9]+)\n")
  message(FATAL_ERROR "no place counts in:\n${summary_C}")
endif()
if(CMAKE_MATCH_2 EQUAL 0)
  message(FATAL_ERROR "none of the ${CMAKE_MATCH_1} places has coordinates under C:\n${summary_C}")
endif()
if(NOT "${summary_de_DE.UTF-8}" STREQUAL "${summary_C}")
  message(FATAL_ERROR "the summary differs under de_DE.UTF-8:\n${summary_de_DE.UTF-8}\nunder C:\n${summary_C}")
endif()
if(NOT "${xml_de_DE.UTF-8}" STREQUAL "${xml_C}")
  message(FATAL_ERROR "the GenDB.xml form differs under de_DE.UTF-8")
endif()
