# Desktop integration files and the Debian package.
# Installing (and packaging) takes what is built and does not build the whole tree first: the
# package test packs the tree the tests run in, and `make package` builds before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# The man page and the changelog are installed compressed the way Debian wants them: gzip at the
# highest level, without the file's name and time (so the package does not change with them).
set(FP_DIST_GZ)
foreach(f frostpane.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${f}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/dist/${f} ${CMAKE_BINARY_DIR}/dist/${f}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${f} VERBATIM)
  list(APPEND FP_DIST_GZ ${CMAKE_BINARY_DIR}/dist/${f}.gz)
endforeach()
add_custom_target(dist_files ALL DEPENDS ${FP_DIST_GZ})
install(FILES ${CMAKE_BINARY_DIR}/dist/frostpane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz ${CMAKE_SOURCE_DIR}/dist/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
set(CPACK_PACKAGE_DESCRIPTION [=[
Frostpane shows a cosy winter room seen through a window, with a different
scene for every day from the start of December to the first days of January:
decorations that fill the room through Advent, visitors on the feast days,
snow, lights, and a sky, moon and village that follow the time of day.
.
It runs full-screen as a screen saver, in a plain window, as an XScreenSaver
hack (with its settings page and preview) and as MATE's screen saver; an idle
launcher (a systemd user unit) starts it on desktops without one. Big screens
are filled through a sharp scaler. Frostpane does not lock the screen: locking
stays with the desktop's own locker.
.
Scenes are plain scripts with their own pictures and sounds; the render, check
and export subcommands help their authors.]=])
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
