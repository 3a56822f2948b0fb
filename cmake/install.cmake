# What `cmake --install` puts under the prefix, and the Debian package `cpack` makes of it:
#   bin/bobbin, bin/bobbin-author, bin/bobbin-solve
#   share/bobbin/assets/            the game finds it from its own program (bin/../share/bobbin/assets)
#   share/applications/, share/metainfo/, share/icons/hicolor/NxN/apps/   the desktop entry
#   share/doc/bobbin/copyright      the licence
# The DejaVu fonts stay Debian's: the game reads them from fonts-dejavu-core at run time.
install(TARGETS bobbin ${BOBBIN_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${BOBBIN_INSTALL_ASSETS_DIR})

set(BOBBIN_APP_ID org.bobbin_game.Bobbin)
install(FILES desktop/${BOBBIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/${BOBBIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB BOBBIN_ICONS CONFIGURE_DEPENDS assets/icons/*x*.png)
foreach(icon ${BOBBIN_ICONS})
  get_filename_component(icon_size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${icon_size}/apps RENAME ${BOBBIN_APP_ID}.png)
endforeach()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bobbin RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bobbin)
set(CPACK_PACKAGE_VENDOR "The Bobbin developers")
set(CPACK_PACKAGE_CONTACT "The Bobbin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level-based 3D puzzle game: cut every rope with the scissor of its colour")
set(CPACK_PACKAGE_DESCRIPTION "Each level of Bobbin holds coloured scissors and coloured ropes \
stretched between bobbins. A tapped scissor slides forward and cuts the rope of its own colour, \
and every rope cut wins the level. With a runner stage, a wardrobe, ranks and a daily calendar.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages are read off the programs by dpkg-shlibdeps; the fonts are files
# the game opens, which no linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
