# What `cmake --install` puts where, and the Debian package CPack builds from it.
include(GNUInstallDirs)

# Installed stripped, as `cmake --install --strip` would; the build keeps its debug info.
# (The variable is the one --strip sets; the target's install code below reads it.)
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS plv-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The man page gzipped, as man expects it under share/man; -n keeps the bytes reproducible.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/plv-edit.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/plv-edit.1 ${CMAKE_BINARY_DIR}/plv-edit.1
  COMMAND gzip -9 -n -f ${CMAKE_BINARY_DIR}/plv-edit.1
  DEPENDS ${CMAKE_SOURCE_DIR}/plv-edit.1 VERBATIM)
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/plv-edit.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/plv-edit.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/plv-edit.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME plv-edit)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(PLV_MAINTAINER "plv-edit maintainers <maintainers@users.noreply.c-seed-227021f0.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PLV_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for Parlavine dialing-directory files")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "plv-edit edits one dialing-directory file of the Parlavine offline mail\n"
    "reader on a text terminal: the bulletin board's name, its telephone\n"
    "numbers and baud rates, the graphics mode, the QWK door command, the\n"
    "dialing script and the other fields on one form, then its numbered flags\n"
    "in a scrolling list read from a flag catalogue. The file is rewritten in\n"
    "its canonical form only when the user answers Y, and never left\n"
    "half-written.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # plv-edit_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the libraries the binary links
set(CPACK_STRIP_FILES ON)
include(CPack)
