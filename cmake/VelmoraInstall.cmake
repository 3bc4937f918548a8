# What `cmake --install` and the .deb put where: the game and its tools in bin/, the designer data
# and the generated songs under share/velmora/ (the layout the game looks for above its binary),
# a desktop entry and the icon.
install(DIRECTORY ${VELMORA_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/assets)
install(DIRECTORY ${VELMORA_GENERATED_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/generated-assets)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# GPL-3.0-or-later (it links aubio): the licence and the guide to adding songs go with the game.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/songs.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rhythm game: turn the ring so each chip meets its own colour")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Libraries come from dpkg-shlibdeps; the desktop window's font is read from the font package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
