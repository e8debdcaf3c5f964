# The Debian package of the whole suite (scripts/package.sh): cpack in a build
# tree makes vesk_<version>_<arch>.deb with everything cmake --install puts in
# place, under /usr. Its Depends come from the libraries the programs link
# (dpkg-shlibdeps); the menu, MIME and icon caches are refreshed by the file
# triggers of the packages named under Recommends.
set(VESK_PACKAGE_MAINTAINER "Hollarin <vesk@hollarin.example>" CACHE STRING "Maintainer of the Debian package")

# The Debian changelog, compressed as Debian wants it (no name or time in the
# gzip header, so that the package is the same each time).
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/debian/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION share/doc/vesk)

find_program(VESK_DPKG dpkg)
if(VESK_DPKG)
  execute_process(COMMAND ${VESK_DPKG} --print-architecture OUTPUT_VARIABLE VESK_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(VESK_DEB_ARCH amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Hollarin)
set(CPACK_PACKAGE_CONTACT "${VESK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bladen met symbolen maken voor een communicatieapparaat")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "De editor VeskColor maakt bladen van hoogstens 16 bij 16 vakken met
teksten, tekeningen, plaatjes, Bliss-symbolen en symbolen uit symboolbestanden,
en zendt ze naar het draagbare communicatieapparaat. Parvex zet woordenlijsten
over, Tramlo gegevens, firmware en spraak.")
set(CPACK_DEBIAN_FILE_NAME "vesk_${PROJECT_VERSION}_${VESK_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VESK_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VESK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian ships programs and libraries without their symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "desktop-file-utils, shared-mime-info, hicolor-icon-theme, fonts-liberation, qt6-translations-l10n")
# Directories the package owns are made 755 whatever the build's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
