# Desktop integration files and the Debian package.
# Installing (and packaging) takes what is built and does not build the whole tree first: the
# package test packs the tree the tests run in, and `make package` builds before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(FILES ${CMAKE_SOURCE_DIR}/dist/frostpane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/dist/frostpane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/frostpane-mate.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers RENAME frostpane.desktop)
install(FILES ${CMAKE_SOURCE_DIR}/dist/frostpane.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The idle launcher as a systemd user unit (systemctl --user enable --now frostpane-idle).
install(FILES ${CMAKE_SOURCE_DIR}/dist/frostpane-idle.service DESTINATION lib/systemd/user)
# XScreenSaver looks for its hacks in libexec/xscreensaver; the hack is a link to the program.
install(CODE "
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/libexec/xscreensaver\")
  file(MAKE_DIRECTORY \"\${dest}\")
  file(CREATE_LINK ../../bin/frostpane \"\${dest}/frostpane\" SYMBOLIC)
")

set(CPACK_PACKAGE_NAME frostpane)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "Morvane <frostpane@morvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Holiday screen saver: a winter scene for every day of the season")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps; the fonts the text items are drawn with are files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
