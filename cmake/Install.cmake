# What `cmake --install` puts where, and the Debian package cpack makes of it.
#
#   bin/marrowick                                  the program
#   share/marrowick/                               the data bundle (the program looks for it at
#                                                  ../share/marrowick from its own folder)
#   share/applications/<id>.desktop                the launcher
#   share/icons/hicolor/<n>x<n>/apps/<id>.png      its icon
#   share/metainfo/<id>.metainfo.xml               the software centres' description
#   share/man/man6/marrowick.6                     the manual page

include(GNUInstallDirs)

set(MW_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(MW_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
configure_file(${MW_PACKAGING_DIR}/marrowick.desktop.in ${MW_PACKAGING_OUT}/${MW_APP_ID}.desktop @ONLY)
configure_file(${MW_PACKAGING_DIR}/marrowick.metainfo.xml.in ${MW_PACKAGING_OUT}/${MW_APP_ID}.metainfo.xml @ONLY)
configure_file(${MW_PACKAGING_DIR}/marrowick.6.in ${MW_PACKAGING_OUT}/marrowick.6 @ONLY)

install(TARGETS marrowick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MW_BUNDLE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marrowick
  PATTERN ".stamp" EXCLUDE)
install(FILES ${MW_PACKAGING_OUT}/${MW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${MW_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${MW_PACKAGING_OUT}/${MW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MW_PACKAGING_OUT}/marrowick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: `cpack` in a release build folder writes marrowick_<version>_<arch>.deb.
# The libraries the program links are found by dpkg-shlibdeps; the rest is named here: the
# fonts of the catalogue's texts, and EGL with Mesa's drivers, which SDL loads at run time to
# draw every frame (also headless).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "marrowick")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "The Marrowick developers <marrowick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling action platform game")
set(CPACK_PACKAGE_DESCRIPTION "A 2D side-scrolling action platform game: a hero with a whip, a gun and a \
plasma gun, special stages and bosses, menus in six languages, an online community client and a \
catalogue of other games.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, xdg-utils")
include(CPack)
