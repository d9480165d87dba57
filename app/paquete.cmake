# The Debian package: `cpack -G DEB` in the build folder writes
# conchwright_VERSION_ARCH.deb from the install rules. The libraries it needs
# come from dpkg-shlibdeps; the rest is named here.
set(CONCHA_MANTENEDOR "The Conchwright developers <conchwright@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_PACKAGE_NAME conchwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CONCHA_MANTENEDOR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "modeller of coiled sea shells")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY conchwright)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's platform plugins, Help opens pages through xdg-open,
# the 3MF export opens lib3mf by name, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils, lib3mf1")
set(CPACK_PACKAGE_DESCRIPTION "Conchwright draws coiled sea shells from the four parameters of the classic
geometric model of shell growth, the number of whorls and the fineness of
the mesh, as points, rings, quadrilaterals or triangles. It saves and loads
the parameters as small .vel files and exports the mesh as 3D Studio (.3ds),
STL, OBJ, PLY, glTF binary (.glb) or 3MF, solid or walled for 3D printing.

conchwright-cli draws, exports and saves the same shells without a window.")
# The desktop's caches learn of the new file type, menu entry and icons
# through dpkg's triggers; the package needs no scripts of its own.
include(CPack)
