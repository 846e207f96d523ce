# Warnings are errors everywhere; library code also gets -Wconversion, since it reads and writes packed binary
# layouts where a silent narrowing is a real fault.
function(cssfilter_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 reports -Wrestrict inside libstdc++'s own string code at -O2 and above for ordinary
  # concatenations (GCC bug 105329): a false positive that no code of ours can avoid.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
  endif()
endfunction()

function(cssfilter_library_warnings target)
  cssfilter_warnings(${target})
  target_compile_options(${target} PRIVATE -Wconversion -Wshadow)
endfunction()
