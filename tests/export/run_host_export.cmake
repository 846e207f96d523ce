# Runs "cssfilter export" on one style-data fixture, to memory (the CSS on standard output) or to a file, and
# compares the CSS byte for byte with the expected file.
#   cmake -DHOST=... -DINPUT=... -DEXPECTED=... -DMODE=memory|file [-DOUTPUT=...] [-DEMULATOR=...] -P this
if(MODE STREQUAL "file")
  file(REMOVE "${OUTPUT}")
  execute_process(COMMAND ${EMULATOR} "${HOST}" export "${INPUT}" -o "${OUTPUT}" RESULT_VARIABLE status
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cssfilter export -o failed (${status}): ${errors}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
  endif()
else()
  execute_process(COMMAND ${EMULATOR} "${HOST}" export "${INPUT}" RESULT_VARIABLE status OUTPUT_VARIABLE css
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cssfilter export failed (${status}): ${errors}")
  endif()
  file(READ "${EXPECTED}" expected)
  if(NOT css STREQUAL expected)
    file(WRITE "${OUTPUT}" "${css}")
    message(FATAL_ERROR "the printed CSS (kept in ${OUTPUT}) differs from ${EXPECTED}")
  endif()
endif()
