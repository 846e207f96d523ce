# Prepares an input of one KIND, runs "cssfilter COMMAND INPUT" and "cssfilter COMMAND INPUT -o OUTPUT", and
# checks that each exits with STATUS, says exactly the one line MESSAGE on standard error and prints nothing.
# With KEEPS_OUTPUT the -o file must still hold what it held before the run.
#   cmake -DHOST=... -DCOMMAND=import|export -DKIND=directory|missing|unreadable|empty -DINPUT=... -DOUTPUT=...
#         -DSTATUS=... -DMESSAGE=... [-DKEEPS_OUTPUT=ON] [-DEMULATOR=...] -P this
# An unreadable file is one its owner may not read. A privileged user reads it all the same, so the program
# then runs without the capabilities that allow it; under Wine the server that opens the files keeps them,
# so there the case is skipped.
file(REMOVE_RECURSE "${INPUT}")
set(prefix)
if(KIND STREQUAL "directory")
  file(MAKE_DIRECTORY "${INPUT}")
elseif(KIND STREQUAL "empty")
  file(WRITE "${INPUT}" "")
elseif(KIND STREQUAL "unreadable")
  file(WRITE "${INPUT}" "p { color: red }\n")
  file(CHMOD "${INPUT}" PERMISSIONS OWNER_WRITE)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${INPUT}" RESULT_VARIABLE unreadable OUTPUT_QUIET ERROR_QUIET)
  if(unreadable EQUAL 0)
    find_program(SETPRIV setpriv)
    if(EMULATOR OR NOT SETPRIV)
      message("SKIP: a privileged user reads ${INPUT} despite its permissions")
      return()
    endif()
    set(prefix "${SETPRIV}" --bounding-set=-dac_override,-dac_read_search
               --inh-caps=-dac_override,-dac_read_search --)
    execute_process(COMMAND ${prefix} "${CMAKE_COMMAND}" -E cat "${INPUT}" RESULT_VARIABLE unreadable
                    OUTPUT_QUIET ERROR_QUIET)
    if(unreadable EQUAL 0)
      message("SKIP: ${INPUT} stays readable without the capabilities to override its permissions")
      return()
    endif()
  endif()
elseif(NOT KIND STREQUAL "missing")
  message(FATAL_ERROR "unknown KIND '${KIND}'")
endif()

file(WRITE "${OUTPUT}" "keep me")
foreach(form print file)
  set(arguments ${COMMAND} "${INPUT}")
  if(form STREQUAL "file")
    list(APPEND arguments -o "${OUTPUT}")
  endif()
  execute_process(COMMAND ${prefix} ${EMULATOR} "${HOST}" ${arguments} RESULT_VARIABLE status
                  OUTPUT_VARIABLE printed ERROR_VARIABLE said)
  string(REGEX REPLACE "\r?\n$" "" said "${said}")
  if(NOT status STREQUAL "${STATUS}" OR NOT said STREQUAL "${MESSAGE}" OR NOT printed STREQUAL "")
    message(FATAL_ERROR "cssfilter ${arguments}: exit ${status}, said '${said}', printed '${printed}'; "
                        "expected exit ${STATUS}, '${MESSAGE}' and nothing printed")
  endif()
endforeach()
if(KEEPS_OUTPUT)
  file(READ "${OUTPUT}" kept)
  if(NOT kept STREQUAL "keep me")
    message(FATAL_ERROR "cssfilter ${COMMAND} -o touched ${OUTPUT} although it could not read its input")
  endif()
endif()
