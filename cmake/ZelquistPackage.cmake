# The Debian package, built with "cpack" in a build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelquist)
set(CPACK_PACKAGE_VENDOR Norix)
set(CPACK_PACKAGE_CONTACT "Norix Zelquist team <zelquist@norix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast product lookup for Norix automation components")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelquist finds a Norix pneumatic or electric automation product the moment its part number, type code, \
identification code or product key is typed or pasted, from the catalogue it carries inside the program. \
It shows the product and its documents, copies it in text and HTML layouts and collects it into parts lists. \
Command-line tools look products up from scripts, convert parts lists to text and encrypt user data files.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.norix.example/zelquist")
# Installed as into /usr, whatever prefix the build was configured with, and
# staged under DESTDIR, so that the deployment values go to the package's /etc
# and not to the machine that builds it.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins, so the library scan cannot see them: they draw the tool-button pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# zstd packs a debug build (100 MB of executables) in 3 s where xz takes 40 s;
# dpkg reads it since bookworm.
set(CPACK_DEBIAN_COMPRESSION_TYPE zstd)
# A site's edits to its deployment values survive updates of the package.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/xdg/Norix/Zelquist/deployment.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
include(CPack)
