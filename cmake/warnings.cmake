# Warnings are errors everywhere; library code also gets -Wconversion, since it reads and writes packed binary
# layouts where a silent narrowing is a real fault.
function(cssfilter_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

function(cssfilter_library_warnings target)
  cssfilter_warnings(${target})
  target_compile_options(${target} PRIVATE -Wconversion -Wshadow)
endfunction()
