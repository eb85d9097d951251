# What `cmake --install` puts where, and the Debian package cpack makes of it.
#
#   bin/marrowick                                  the program
#   share/marrowick/                               the data bundle (the program looks for it at
#                                                  ../share/marrowick from its own folder)
#   share/applications/<id>.desktop                the launcher
#   share/icons/hicolor/<n>x<n>/apps/<id>.png      its icon
#   share/metainfo/<id>.metainfo.xml               the software centres' description
#   share/man/man6/marrowick.6.gz                  the manual page, compressed
#   share/doc/marrowick/copyright, changelog.gz    who holds the rights to what; the changes by version

include(GNUInstallDirs)

set(MW_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(MW_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
configure_file(${MW_PACKAGING_DIR}/marrowick.desktop.in ${MW_PACKAGING_OUT}/${MW_APP_ID}.desktop @ONLY)
configure_file(${MW_PACKAGING_DIR}/marrowick.metainfo.xml.in ${MW_PACKAGING_OUT}/${MW_APP_ID}.metainfo.xml @ONLY)
configure_file(${MW_PACKAGING_DIR}/marrowick.6.in ${MW_PACKAGING_OUT}/marrowick.6 @ONLY)

# The copyright file names the font the data's Japanese glyphs are drawn from, with its licence as
# the font's own package states it (the bundle cannot be generated without that package).
set(MW_IPA_FONT_COPYRIGHT "/usr/share/doc/fonts-ipafont-gothic/copyright")
set(MW_IPA_FONT_NOTICE "Its copyright and licence are those of the font, in\n${MW_IPA_FONT_COPYRIGHT}.")
if(EXISTS ${MW_IPA_FONT_COPYRIGHT})
  file(READ ${MW_IPA_FONT_COPYRIGHT} font_copyright)
  # The font files' stanza ("Files: *.ttf", its Copyright line) and the stand-alone licence
  # paragraph it names, up to the next paragraph that starts with a field.
  string(REGEX MATCH "Copyright:[^\n]*\nLicense: IPA-1\n" font_holder "${font_copyright}")
  string(REGEX MATCH "\n\nLicense: IPA-1\n( [^\n]*\n)+" font_licence "${font_copyright}")
  if(font_holder AND font_licence)
    string(STRIP "${font_holder}" font_holder)
    string(STRIP "${font_licence}" font_licence)
    set(MW_IPA_FONT_NOTICE "${font_holder}\n\n${font_licence}")
  endif()
endif()
configure_file(${MW_PACKAGING_DIR}/copyright.in ${MW_PACKAGING_OUT}/copyright @ONLY)

# The manual page and the changelog are installed compressed, as gzip -9n writes them (no name or
# time in the header, so the same text gives the same bytes).
find_program(MW_GZIP gzip REQUIRED)
set(MW_COMPRESSED_DOCS)
foreach(doc "${MW_PACKAGING_OUT}/marrowick.6" "${MW_PACKAGING_DIR}/changelog")
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${MW_PACKAGING_OUT}/${name}.gz
    COMMAND ${MW_GZIP} -9nc ${doc} > ${MW_PACKAGING_OUT}/${name}.gz
    DEPENDS ${doc} VERBATIM)
  list(APPEND MW_COMPRESSED_DOCS ${MW_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${MW_COMPRESSED_DOCS})

install(TARGETS marrowick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MW_BUNDLE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marrowick
  PATTERN ".stamp" EXCLUDE)
install(FILES ${MW_PACKAGING_OUT}/${MW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${MW_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${MW_PACKAGING_OUT}/${MW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MW_PACKAGING_OUT}/marrowick.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${MW_PACKAGING_OUT}/copyright ${MW_PACKAGING_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marrowick)

# The Debian package: `cpack` in a release build folder writes marrowick_<version>_<arch>.deb.
# The libraries the program links are found by dpkg-shlibdeps; the rest is named here: the
# fonts of the catalogue's texts, and EGL with Mesa's drivers, which SDL loads at run time to
# draw every frame (also headless).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "marrowick")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "The Marrowick developers <marrowick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling action platform game")
# The long description in lines of less than 80 columns, as Debian's tools show it.
set(CPACK_PACKAGE_DESCRIPTION "A 2D side-scrolling action platform game: a hero with a whip, a gun and a
plasma gun, special stages and bosses, menus in six languages, an online
community client and a catalogue of other games.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, xdg-utils")
include(CPack)
