# Run by CPack between staging the files and building the Debian package:
# Debian keeps a game's program in /usr/games, where `cmake --install` puts
# it in bin/. The game finds its data relative to either (../share).
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/burrowmire"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/burrowmire")
foreach(program ${programs})
  get_filename_component(usr "${program}" DIRECTORY)
  get_filename_component(usr "${usr}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${program}" "${usr}/games/burrowmire")
  file(GLOB left "${usr}/bin/*")
  if(NOT left)
    file(REMOVE_RECURSE "${usr}/bin")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no usr/bin/burrowmire under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
