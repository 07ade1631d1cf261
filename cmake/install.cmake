# Where `cmake --install` puts the game.

install(TARGETS burrowmire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The shipped data only: saves made while playing in the source tree stay behind.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${BURROWMIRE_DATA_DESTINATION}
  PATTERN save EXCLUDE)
