# What `cmake --install` puts in place: the program and its sound module, its menu
# entry, its icon in the hicolor theme, its AppStream metadata, its manual page and its
# Debian documents.
include(GNUInstallDirs)

# Who publishes the program. The defaults are placeholders under example.org: set them
# for a real release. The metadata's id stays the same from release to release.
set(SONVIREL_APP_ID "org.example.sonvirel" CACHE STRING "AppStream id, reverse-DNS")
set(SONVIREL_HOMEPAGE "https://sonvirel.example.org" CACHE STRING
    "Home page; the metadata's screenshot is HOMEPAGE/screenshot.png (docs/screenshot.png)")
set(SONVIREL_MAINTAINER "Sonvirel developers <sonvirel@example.org>" CACHE STRING
    "Maintainer of the Debian package")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/sonvirel)

configure_file(${packaging}/metainfo.xml.in ${generated}/${SONVIREL_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/sonvirel.1.in ${generated}/sonvirel.1 @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)

# Manual pages and Debian changelogs are installed compressed, reproducibly (-n).
set(compressed)
foreach(file sonvirel.1 changelog)
  add_custom_command(OUTPUT ${generated}/${file}.gz
    COMMAND gzip -9 -n -c ${generated}/${file} > ${generated}/${file}.gz
    DEPENDS ${generated}/${file}
    VERBATIM)
  list(APPEND compressed ${generated}/${file}.gz)
endforeach()
add_custom_target(sonvirel_documents ALL DEPENDS ${compressed})

install(TARGETS sonvirel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# One folder deeper than usual: CPack would otherwise add calls of ldconfig, which a
# module of our own does not need, to the package's scripts.
install(TARGETS sonvirel_sound_module LIBRARY DESTINATION ${SONVIREL_SOUND_MODULE_DIR})
install(FILES ${packaging}/sonvirel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${generated}/${SONVIREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/sonvirel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${docdir})
