# What `cmake --install` puts where, and the Debian package CPack builds from it.
# Layout under the prefix: bin/ the programs, share/rollwork/assets/ the game's data (the program
# finds it from its own folder), a desktop entry and an icon. The programs hold our libraries' code
# themselves (rollwork_link_objects), so no library of ours is installed.
include(GNUInstallDirs)

set(ROLLWORK_INSTALLED_PROGRAMS rollwork rollwork-leaderboard)
foreach(program ${ROLLWORK_INSTALLED_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# rollwork-check is rollwork under another name (it runs the checker when started so): the engine
# and the game once in the install, not twice.
if(TARGET rollwork)
  install(CODE "file(CREATE_LINK rollwork \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/rollwork-check\" SYMBOLIC)")
endif()

# The data the game reads, not the designers' route files (the source tree keeps those).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rollwork/assets
  PATTERN Routes EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rollwork.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rollwork.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rollwork)

set(CPACK_PACKAGE_NAME rollwork)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Rollwork developers")
set(CPACK_PACKAGE_CONTACT "Rollwork developers <rollwork@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D physics puzzle game: roll a ball through stages of mechanisms")
set(CPACK_PACKAGE_DESCRIPTION
  "Steer a ball of paper, wood or stone through stages full of buttons, relays, fans, guns, moving boards and doors.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The shared libraries the programs link are found by dpkg-shlibdeps from the binaries themselves.
# Named here is what is loaded at run time, not linked: the libraries the engine opens at first
# use (engine/core/LazyLibrary.h: SDL, OpenAL, the sound-file decoder, FreeType and HarfBuzz), the
# fonts the text falls back through (read from their Debian paths), the GL library SDL opens for a
# window, and Mesa's drivers that draw.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.26), libopenal1 (>= 1:1.19), libsndfile1 (>= 1.2), \
libfreetype6 (>= 2.12), libharfbuzz0b (>= 6.0), fonts-dejavu-core, fonts-wqy-microhei, libgl1, libgl1-mesa-dri")
include(CPack)

if(ROLLWORK_TESTS AND TARGET rollwork)
  # The package from this build: installed, packed, unpacked into an empty root, and played there.
  add_test(NAME DebianPackageInstallsAndPassesTheFirstStage
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/apps/package_installs.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(DebianPackageInstallsAndPassesTheFirstStage PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
