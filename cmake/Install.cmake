# cmake --install <build> --prefix <P>: the programs in <P>/bin, the libraries
# in <P>/lib/<architecture>/vesk (private to the suite, as Debian wants them:
# lib/x86_64-linux-gnu/vesk on a PC, lib/vesk where CMake knows no
# architecture folder), the shared sample content in <P>/share/vesk, and what
# the desktop reads: the menu entries, the file types and the icons. The
# programs find the libraries through their RPATH and the shared content from
# their own location (platform/base/Folders.h); what a user changes is written
# in the user's folder, never under <P>.
set(VESK_INSTALL_PROGRAMS VeskColor Parvex Tramlo)
set(VESK_INSTALL_LIBRARIES vesk_base vesk_settings vesk_gfx vesk_ui vesk_comm vesk_sound vesk_components
    Linkor Lumio Vennik Quillet32 Glarvin32)
foreach(target IN LISTS VESK_INSTALL_PROGRAMS)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION bin)
  endif()
endforeach()
foreach(target IN LISTS VESK_INSTALL_LIBRARIES)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${VESK_PRIVATE_LIBDIR})
  endif()
endforeach()

# The sample content the build writes beside the programs, laid out the same
# way under share/vesk.
set(bin ${CMAKE_BINARY_DIR}/bin)
set(share share/vesk)
foreach(folder lumiolib vennik databases gebaren)
  install(DIRECTORY ${bin}/${folder} DESTINATION ${share} OPTIONAL)
endforeach()
install(FILES ${bin}/BLISS.TBL ${bin}/BLISS.SYM ${bin}/BLISS.WRD ${bin}/BLISS.FNT
              ${bin}/Pictogrammen.dat ${bin}/Dialect.dat ${bin}/Nederlands.txt ${bin}/English.txt
              ${bin}/Conceptnamen.txt ${bin}/Categorieen.dat ${bin}/Categorieen.cat ${bin}/Bliss-codes.txt
        DESTINATION ${share} OPTIONAL)
# The build's Glarvin.ini names its databases by their place in the build
# folder; the installed one names them relative to the folder it lies in.
install(CODE "
  set(ini \"${bin}/Glarvin.ini\")
  if(EXISTS \"\${ini}\")
    file(READ \"\${ini}\" text)
    string(REPLACE \"${bin}/\" \"\" text \"\${text}\")
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${share}/Glarvin.ini\")
    message(STATUS \"Installing: \${target}\")
    file(WRITE \"\${target}\" \"\${text}\")
  endif()
")
# The sample sheet set, and the transfer tools' samples (their standard word
# lists are read from share/vesk/woordenlijsten).
install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/voorbeeld DESTINATION ${share} OPTIONAL)
install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/tools-voorbeeld/woordenlijsten DESTINATION ${share} OPTIONAL)
install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/tools-voorbeeld DESTINATION ${share} OPTIONAL
        PATTERN woordenlijsten EXCLUDE)

# The desktop's view of the suite: a menu entry per program (VeskColor opens
# the sheet files), the file types, and the icons the build drew. A desktop
# reads them once its caches are refreshed (update-desktop-database,
# update-mime-database, gtk-update-icon-cache; the Debian package's triggers).
install(FILES ${CMAKE_SOURCE_DIR}/desktop/vesk-VeskColor.desktop ${CMAKE_SOURCE_DIR}/desktop/vesk-Parvex.desktop
              ${CMAKE_SOURCE_DIR}/desktop/vesk-Tramlo.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/vesk.xml DESTINATION share/mime/packages)
install(DIRECTORY ${CMAKE_BINARY_DIR}/desktop/icons/hicolor DESTINATION share/icons OPTIONAL)

# Who made the suite and on what terms, and its history, where Debian keeps them.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION share/doc/vesk)

# A manual page per program, compressed as Debian wants them (no name or time
# in the gzip header, so that the package is the same each time). Copied
# first, so that a changed page configures the tree again.
foreach(program IN LISTS VESK_INSTALL_PROGRAMS)
  configure_file(${CMAKE_SOURCE_DIR}/doc/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1 COPYONLY)
  execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/man/${program}.1
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION share/man/man1)
endforeach()
