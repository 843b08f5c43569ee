# Include roots that show one library's headers and nothing else.
#
# Sources name the headers of a library by its folder: "rules/cards.h",
# "protocol/frame.h", "platform/windowlink.h", "server/game.h". Exporting
# src/ as the include directory would let every target reach every folder,
# whatever it links. Instead each library exports a folder of its own,
#
#   <build>/include-roots/<target>/<prefix>  ->  the library's source folder
#
# which holds nothing but that one symbolic link. A target therefore finds
# "<prefix>/x.h" only for the libraries it links (directly, or through a
# PUBLIC dependency of one of them); any other include of a project header
# fails with "No such file or directory". The sources stay where they are
# and keep their include lines.
#
# brisvane_include_root(<target> <prefix> [HEADERS <header>...])
#   Without HEADERS, <prefix> is a link to the folder of the calling list
#   file. With HEADERS (names relative to that folder), <prefix>/ is a real
#   folder with a link to each of those headers only: for a library that
#   shares its folder with another one.

function(brisvane_include_root target prefix)
  cmake_parse_arguments(ROOT "" "" "HEADERS" ${ARGN})
  if(ROOT_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brisvane_include_root: unexpected arguments ${ROOT_UNPARSED_ARGUMENTS}")
  endif()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  set(link ${root}/${prefix})

  # Start from an empty root, so nothing of an earlier configure lingers.
  # Only links are ever made here: file(REMOVE) takes away a link, never
  # what it points to.
  if(IS_SYMLINK ${link})
    file(REMOVE ${link})
  elseif(IS_DIRECTORY ${link})
    file(GLOB stale LIST_DIRECTORIES true ${link}/*)
    foreach(entry IN LISTS stale)
      if(NOT IS_SYMLINK ${entry})
        message(FATAL_ERROR "brisvane_include_root: ${entry} is not a link; remove ${root} by hand")
      endif()
    endforeach()
    if(stale)
      file(REMOVE ${stale})
    endif()
    file(REMOVE_RECURSE ${link}) # empty by now
  endif()
  file(MAKE_DIRECTORY ${root})

  if(ROOT_HEADERS)
    file(MAKE_DIRECTORY ${link})
    foreach(header IN LISTS ROOT_HEADERS)
      set(source ${CMAKE_CURRENT_LIST_DIR}/${header})
      if(NOT EXISTS ${source})
        message(FATAL_ERROR "brisvane_include_root: ${source} does not exist")
      endif()
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${source} ${link}/${name} SYMBOLIC)
    endforeach()
  else()
    file(CREATE_LINK ${CMAKE_CURRENT_LIST_DIR} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
