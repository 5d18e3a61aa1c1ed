# The Debian package, made by CPack's DEB generator from the install rules the build already has (the same
# ones `cmake --install` follows), so the package and an install from the tree hold the same files.
# dpkg-shlibdeps reads the program's libraries and writes the Depends line: no list typed by hand to age.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvane developers <developers@orvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop web browser that keeps your sites, passwords and mail")
# CPack puts the summary first and indents these lines for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvane is a desktop web browser (Qt WebEngine tabs) that keeps its own
collections of web sites (Favorites, BookMarks, Lists, ThumbNails and toolbar
links), site passwords (encrypted, their key in the desktop keyring) and
POP3/SMTP mail, and exchanges them with other copies of itself on the local
network. It opens web pages, web addresses and Internet Shortcut (.url) files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The one dependency no binary names: Qt loads its display plugins (X11, Wayland) at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs without their symbols; the test build's debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# A package builds from the program alone: the tests and benchmarks need not be built first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# What Debian asks of every package: its copyright and its changelog.
include(GNUInstallDirs)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/orvane)
configure_file(resources/package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog)
add_custom_target(orvane_package_notes ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_dependencies(orvane orvane_package_notes)
install(FILES resources/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${doc})
include(CPack)
