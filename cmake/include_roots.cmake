# cssfilter_include_root(TARGET FOLDER)
# Gives TARGET an include root of its own, a folder of the build tree holding one symbolic link, FOLDER, to
# the folder of its sources. `#include "FOLDER/..."` then reaches those headers from TARGET and from the
# targets that link it, and from nowhere else: a layer sees exactly the layers it links, so an include that
# crosses directions or points upward fails to build.
function(cssfilter_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
