# The Debian package, built with "cpack" in a build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelquist)
set(CPACK_PACKAGE_VENDOR Norix)
set(CPACK_PACKAGE_CONTACT "Norix Zelquist team <zelquist@norix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast product lookup for Norix automation components")
# Wrapped as the package's description is shown, in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
Zelquist finds a Norix pneumatic or electric automation product the moment
its part number, type code, identification code or product key is typed or
pasted, from the catalogue it carries inside the program. It shows the
product and its documents, copies it in text and HTML layouts and collects
it into parts lists.

Command-line tools look products up from scripts, convert parts lists to
text and encrypt user data files.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.norix.example/zelquist")
# Installed as into /usr, whatever prefix the build was configured with, and
# staged under DESTDIR, so that the deployment values go to the package's /etc
# and not to the machine that builds it.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's own revision of the release: a changed package of the same
# programs counts it up, and its changelog says why.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins, so the library scan cannot see them: they draw the tool-button pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# xz, which every dpkg unpacks (zstd only since bookworm). Stripped of their
# symbols, which an installed program has no use for, even a debug build's
# programs pack in under a minute.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0)
set(CPACK_STRIP_FILES ON)
# A site's edits to its deployment values survive updates of the package.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/xdg/Norix/Zelquist/deployment.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
# The licences, and the changelog that Debian's tools read, compressed as
# they expect: no name or time stamp in the gzip header, so that a rebuild
# packs the same bytes.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9 -n -c
    INPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.Debian
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND_ERROR_IS_FATAL ANY)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${doc_folder})
include(CPack)
