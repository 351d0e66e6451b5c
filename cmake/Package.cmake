# The Debian package: cpack (in the build folder) writes quarmel_<version>_amd64.deb with the
# installed tree under /usr. Its dependencies are the libraries dpkg-shlibdeps finds plus what
# the program runs or loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarmel)
set(CPACK_PACKAGE_VERSION ${QUARMEL_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR kitzo)
set(CPACK_PACKAGE_CONTACT "kitzo <quarmel@kitzo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make find-the-difference games for Android phones")
set(CPACK_PACKAGE_DESCRIPTION "Quarmel builds find-the-difference games that install on Android
phones and tablets: a project of picture pairs with their differences marked,
the game's look, play and sounds, published as a signed, aligned package. It
comes with an editor and the quarmel-publish command.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUARMEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Java tools need a Java 17 runtime, App Bundles need aapt, the window needs Qt's platform
# plugins, the designer's music preview GStreamer's good plugins and the game preview the web
# engine's process.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "openjdk-17-jre-headless | java17-runtime-headless, aapt, \
qt6-qpa-plugins, gstreamer1.0-plugins-good, libqt6webenginecore6-bin")

# What Debian asks of every package: its copyright and its change log.
set(doc_dir ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${PROJECT_SOURCE_DIR}/data/package/copyright ${doc_dir}/copyright COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/package/changelog.in ${doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
  COMMAND gzip -9 -n -f -k ${doc_dir}/changelog
  DEPENDS ${doc_dir}/changelog
  VERBATIM)
add_custom_target(quarmel_package_doc ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quarmel)
# The Java tools lie in the program folder with the rest of the program, not in /usr/share/java.
install(FILES ${PROJECT_SOURCE_DIR}/data/package/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME quarmel)
include(CPack)
