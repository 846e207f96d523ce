# Warnings are errors everywhere; library code also gets -Wconversion, since it reads and writes packed binary
# layouts where a silent narrowing is a real fault.
function(cssfilter_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12's optimiser reports -Wrestrict, -Warray-bounds and -Wstringop-overflow/-overread inside
  # libstdc++'s own string and vector code for ordinary concatenations and inserts (GCC bugs 105329,
  # 107852): false positives that no code of ours can avoid. Unoptimised builds keep the last three.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>
      $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
  endif()
endfunction()

function(cssfilter_library_warnings target)
  cssfilter_warnings(${target})
  target_compile_options(${target} PRIVATE -Wconversion -Wshadow)
endfunction()
