# Installation and the Debian package.
#
#   cmake --install build --prefix /usr/local     the program, its tools and its menu entry
#   (cd build && cpack -G DEB)                    build/qirel_<version>_<arch>.deb
#
# The program reads its installation settings (Installation.cfg) beside
# itself, and so does qirel-inspect: both go with that file into a folder of
# their own, <prefix>/libexec/qirel. <prefix>/bin holds the simulator, a link
# to qirel-inspect and the launcher "qirel" (packaging/qirel.in), which gives
# the program the simulated indicator when no port is configured.
include(GNUInstallDirs)
# Installing and packaging take the build as it is, without building
# everything first (the package test runs while other tests use the build).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(QIREL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/qirel)
file(RELATIVE_PATH QIREL_PROGRAM_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QIREL_PROGRAM_DIR})
set(QIREL_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(QIREL_PACKAGING_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS qirel qirel-inspect RUNTIME DESTINATION ${QIREL_PROGRAM_DIR})
install(FILES ${QIREL_INSTALLATION_FILE} DESTINATION ${QIREL_PROGRAM_DIR})
install(TARGETS qirel-indicator-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${QIREL_PACKAGING_DIR}/qirel.in ${QIREL_PACKAGING_BUILD_DIR}/qirel @ONLY)
install(PROGRAMS ${QIREL_PACKAGING_BUILD_DIR}/qirel DESTINATION ${CMAKE_INSTALL_BINDIR})
file(CREATE_LINK ${QIREL_PROGRAM_FROM_BIN}/qirel-inspect ${QIREL_PACKAGING_BUILD_DIR}/qirel-inspect SYMBOLIC)
install(FILES ${QIREL_PACKAGING_BUILD_DIR}/qirel-inspect DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${QIREL_PACKAGING_DIR}/qirel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QIREL_PACKAGING_DIR}/org.qirel.Qirel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${QIREL_PACKAGING_DIR}/icons/hicolor/${size}x${size}/qirel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QIREL_PACKAGING_DIR}/icons/qirel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package. Its dependencies on the Qt 6, OpenSSL and C++ runtime
# packages come from dpkg-shlibdeps (what the programs link); Qt's platform
# plugins, loaded at run time, are named by hand.
set(CPACK_PACKAGE_NAME qirel)
set(CPACK_PACKAGE_VENDOR "Qirel developers")
set(CPACK_PACKAGE_CONTACT "Qirel developers <qirel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control and analysis of a materials testing machine")
set(CPACK_PACKAGE_DESCRIPTION
  "Qirel drives a motor-driven materials testing machine through its indicator's serial line: tension, compression, bending, tear, peel and step tests, the curve drawn live, each sample stored, analysed in a result grid and reported in Korean or English. Without a configured port it starts with a simulated indicator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-nanum, qt6-translations-l10n")
include(CPack)

# The package test: builds the package from this build, unpacks it into a
# scratch root, checks its menu entry and metainfo and starts the unpacked
# program with the simulated indicator. Not in the sanitizer build (its
# programs are no package's).
if(NOT QIREL_SANITIZE)
  add_test(NAME package COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package PROPERTIES LABELS package)
endif()
