# Gives a library the include folder of its public headers, under the names they are included by
# ("wav/format/probe.h"): a folder of the build's own whose one entry leads to the library's
# source folder. A target sees the headers of the libraries it links and of no others, so an
# include that points up a layer, or sideways into a library it does not stand on, fails to
# compile. The source folder is the calling folder unless a third argument names another.
function(vorlandix_public_headers target folder)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(source ${ARGV2})
  endif()
  set(scope PUBLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${link})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
