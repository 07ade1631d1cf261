# Where `cmake --install` puts the game, and the Debian package CPack makes
# of it (cpack -G DEB in the build folder).

set(BURROWMIRE_APP_ID io.github.burrowmire.Burrowmire)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS burrowmire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The shipped data only: saves made while playing in the source tree stay behind.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${BURROWMIRE_DATA_DESTINATION}
  PATTERN save EXCLUDE)

install(FILES ${PACKAGING_DIR}/${BURROWMIRE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/${BURROWMIRE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# A recording is a document the game opens: its type, for the desktop entry's MimeType.
install(FILES ${PACKAGING_DIR}/${BURROWMIRE_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${BURROWMIRE_APP_ID}.xml)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PACKAGING_DIR}/icons/burrowmire-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME burrowmire.png)
endforeach()

# Manual pages and changelogs are installed compressed, without timestamps,
# as Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(burrowmire_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
burrowmire_gzip(${PACKAGING_DIR}/burrowmire.6 ${CMAKE_BINARY_DIR}/burrowmire.6.gz)
burrowmire_gzip(${PACKAGING_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_target(burrowmire_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/burrowmire.6.gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/burrowmire.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/data/art/curses-font-LICENSE.txt
  ${PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/burrowmire)

# --- The Debian package ---------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME burrowmire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Burrowmire developers")
set(CPACK_PACKAGE_CONTACT "Burrowmire developers <noreply@burrowmire.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The dependencies come from the libraries the game links (dpkg-shlibdeps),
# and the mixer, which the game loads when sound opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_games.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based game of kobolds hunted in a cave")
# CPack puts the summary first and indents each line of this by one space.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You guide ten kobolds through a randomly carved cave while parties of
adventurers come in to hunt them. Kobolds cannot fight: they hurl bugs at
adventurers and cover the cave's pits. The high-score roll keeps every
adventurer ever met. The display is a grid of coloured characters drawn
with OpenGL, in a window or full screen.")
include(CPack)
