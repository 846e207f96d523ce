# Compiles a one-line source, `#include "HEADER"`, with the include directories of a target and checks that
# the header is found (EXPECT=found) or cannot be found (EXPECT=missing).
# cmake -DCOMPILER=... -DSTANDARD=... -DINCLUDES=dir|dir... -DHEADER=... -DEXPECT=found|missing
#       -DSOURCE=... -P check_include.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()
file(WRITE ${SOURCE} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} ${STANDARD} -fsyntax-only ${flags} ${SOURCE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE "." "\\." header_pattern "${HEADER}")
if(EXPECT STREQUAL "found")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile here:\n${output}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "${HEADER} was found, yet the target does not link its layer")
elseif(NOT output MATCHES "${header_pattern}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${HEADER} failed for another reason than not being found:\n${output}")
endif()
