# "orvtool import --summary" on a whole GEDCOM file, on one cut before its trailer and on one that
# is no genealogy: the warnings go to stderr as "warning: TEXT", the summary ends with
# "warnings N", and only the file that cannot be read fails.
# Run by ctest with -DORVTOOL=... -DWORK=... (a scratch folder).
file(MAKE_DIRECTORY "${WORK}")
set(family "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1 JAN 1850\n0 TRLR\n")
file(WRITE "${WORK}/whole.ged" "${family}")
string(FIND "${family}" "0 TRLR" trailer)
string(SUBSTRING "${family}" 0 ${trailer} cut)
file(WRITE "${WORK}/cut.ged" "${cut}")
file(WRITE "${WORK}/none.ged" "Not a genealogy\n")

function(import file expected_result expected_warnings)
  execute_process(COMMAND "${ORVTOOL}" import "${WORK}/${file}" --summary --dmy
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "import ${file}: exit ${result}, not ${expected_result}: ${err}")
  endif()
  string(REGEX MATCHALL "warning: [^\n]*" warnings "${err}")
  list(LENGTH warnings count)
  if(NOT count EQUAL expected_warnings)
    message(FATAL_ERROR "import ${file}: ${count} warnings, not ${expected_warnings}, in:\n${err}")
  endif()
  if(result EQUAL 0 AND NOT out MATCHES "individuals 1\n.*\nwarnings ${expected_warnings}\n$")
    message(FATAL_ERROR "import ${file}: the summary does not end with 'warnings ${expected_warnings}':\n${out}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

import(whole.ged 0 0)
import(cut.ged 0 1)
if(NOT err MATCHES "^warning: The file ends without its trailer: it may be cut off\\.")
  message(FATAL_ERROR "the cut file's warning is not the first line of stderr:\n${err}")
endif()
import(none.ged 1 0)
if(NOT err MATCHES "import: This is not a GEDCOM file")
  message(FATAL_ERROR "the file that is no genealogy gives no error:\n${err}")
endif()
