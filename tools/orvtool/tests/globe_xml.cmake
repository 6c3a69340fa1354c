# Lists a Globe.xml, an options file and a colour scheme through "orvtool globe-xml", checks the values read as the
# program reads them (lenient view values, defaults for what is missing), writes each again with
# --out and checks that the copy lists the same values.
# Run by ctest with -DORVTOOL=... -DDATA=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(list_values file out_var)
  execute_process(COMMAND "${ORVTOOL}" globe-xml "${file}" ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "orvtool globe-xml ${file} failed (${result}): ${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_lines text)
  foreach(line IN LISTS ARGN)
    string(FIND "${text}" "\n${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "no line '${line}' in:\n${text}")
    endif()
  endforeach()
endfunction()

# Globe.xml: "0,5" reads with its comma (written ".5"), "abc" reads 0, the missing field of view 50; the
# options' words and flags read by presence, a missing label size 10.
list_values("${DATA}/globe_lenient.xml" globe --out "${WORK}/Globe.xml")
expect_lines("\n${globe}" "kind globe" "globe/scalefactor .5" "globe/firstparallel 0" "globe/xrotation -12"
             "globe/yrotation 12.25" "globe/fieldofview 50" "globe/xorigin 3" "globe/yorigin -40" "options/colors/water 255"
             "options/label-font-size 10" "options/label-font-bold True" "options/shape mercator"
             "options/scale-legend large" "options/counties-visible off")
list_values("${WORK}/Globe.xml" copy)
if(NOT copy STREQUAL globe)
  message(FATAL_ERROR "the written Globe.xml reads differently:\n${copy}\nwas\n${globe}")
endif()

# A view with a value that places it and cannot be read (a rotation, a fractional origin) is not taken.
foreach(placing "<xrotation>abc</xrotation><yrotation>12.25</yrotation>" "<xorigin>3.5</xorigin><yorigin>-40</yorigin>")
  file(WRITE "${WORK}/unplaced.xml" "<root><globe>${placing}</globe><options/></root>")
  list_values("${WORK}/unplaced.xml" unplaced)
  expect_lines("\n${unplaced}" "kind globe" "globe missing" "options/label-font-size 10")
endforeach()

# A Globe.xml without a view or options says so; written again, each part has its defaults.
file(WRITE "${WORK}/empty.xml" "<root/>")
list_values("${WORK}/empty.xml" empty --out "${WORK}/empty-copy.xml")
expect_lines("\n${empty}" "kind globe" "globe missing" "options missing")
list_values("${WORK}/empty-copy.xml" filled)
expect_lines("\n${filled}" "globe/fieldofview 50" "options/label-font-size 12")

# An options file has its own root element.
file(WRITE "${WORK}/DefaultAtlasOptions.xml"
     "<options><colors><land1>65280</land1></colors><states-visible>on</states-visible></options>")
list_values("${WORK}/DefaultAtlasOptions.xml" options --out "${WORK}/options-copy.xml")
expect_lines("\n${options}" "kind options" "options/colors/land1 65280" "options/states-visible on"
             "options/label-font-size 10")
list_values("${WORK}/options-copy.xml" options_copy)
if(NOT options_copy STREQUAL options)
  message(FATAL_ERROR "the written options file reads differently:\n${options_copy}\nwas\n${options}")
endif()

# A colour scheme lists its colours; a colour left out reads its default.
file(WRITE "${WORK}/Dusk.colors" "<colorscheme><water>255</water></colorscheme>")
list_values("${WORK}/Dusk.colors" scheme --out "${WORK}/Dusk-copy.colors")
expect_lines("\n${scheme}" "kind colorscheme" "colors/water 255" "colors/border 0" "colors/label-outline 16777215")
list_values("${WORK}/Dusk-copy.colors" scheme_copy)
if(NOT scheme_copy STREQUAL scheme)
  message(FATAL_ERROR "the written colour scheme reads differently:\n${scheme_copy}\nwas\n${scheme}")
endif()

# Damaged files fail with a message and write nothing.
file(WRITE "${WORK}/broken.xml" "<root><globe>")
execute_process(COMMAND "${ORVTOOL}" globe-xml "${WORK}/broken.xml" --out "${WORK}/broken-copy.xml"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(result EQUAL 0 OR err STREQUAL "" OR EXISTS "${WORK}/broken-copy.xml")
  message(FATAL_ERROR "a damaged Globe.xml was accepted (${result}): ${out}")
endif()
