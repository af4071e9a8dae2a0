# What `cmake --install` puts where; packaging/build-deb.sh makes the Debian package from it.
include(GNUInstallDirs)

# Installed stripped, as `cmake --install --strip` would; the build keeps its debug info.
# (The variable is the one --strip sets; the target's install code below reads it.) The
# compiler's .comment note goes too, as Debian strips it.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS plv-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/plv-edit\" COMMAND_ERROR_IS_FATAL ANY)")

# The man page gzipped, as man expects it under share/man; -n keeps the bytes reproducible.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/plv-edit.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/plv-edit.1 ${CMAKE_BINARY_DIR}/plv-edit.1
  COMMAND gzip -9 -n -f ${CMAKE_BINARY_DIR}/plv-edit.1
  DEPENDS ${CMAKE_SOURCE_DIR}/plv-edit.1 VERBATIM)
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/plv-edit.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/plv-edit.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/examples/BBSFLAGS
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/plv-edit.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME plv-edit)
