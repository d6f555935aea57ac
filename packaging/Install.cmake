# How Brevora installs: `cmake --install` lays the program folder out under lib/brevora (the
# binaries with their data files, as in the build folder, marked as an installation so that
# the program keeps its own files in the user's folders), links the programs into bin, and
# adds the desktop integration: menu entry, file type for .brv templates, icons, AppStream
# metainfo. CPack makes a Debian package of the same layout.
include(GNUInstallDirs)

set(BREVORA_APP_ID example.korvane.Brevora)
set(BREVORA_INSTALL_PROGRAM_DIR lib/brevora)
set(BREVORA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS brevora brevora-export brevora-export-mail BRV_64BitConvert
        RUNTIME DESTINATION ${BREVORA_INSTALL_PROGRAM_DIR})
# The libraries brevora loads from beside its real file on first use: the browser engine (first
# preview) and the mail and web library (first mail file or web request).
install(TARGETS brevora_webengine brevora_mailweb LIBRARY DESTINATION ${BREVORA_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/
        DESTINATION ${BREVORA_INSTALL_PROGRAM_DIR}
        PATTERN CMakeLists.txt EXCLUDE)
install(DIRECTORY ${BREVORA_PROGRAM_DIR}/translations
        DESTINATION ${BREVORA_INSTALL_PROGRAM_DIR}
        FILES_MATCHING PATTERN "*.qm")
# The program never writes into a folder holding this file (see ProgramFolderIsWritable).
file(WRITE ${CMAKE_BINARY_DIR}/packaging/Installed.ini "system\r\n")
install(FILES ${CMAKE_BINARY_DIR}/packaging/Installed.ini DESTINATION ${BREVORA_INSTALL_PROGRAM_DIR})

# The programs find their data beside their real file (/proc/self/exe), so links in bin work.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  foreach(program brevora brevora-export)
    file(CREATE_LINK ../${BREVORA_INSTALL_PROGRAM_DIR}/\${program} \"\${bin}/\${program}\" SYMBOLIC)
  endforeach()
")

install(FILES ${BREVORA_PACKAGING_DIR}/${BREVORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BREVORA_PACKAGING_DIR}/${BREVORA_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${BREVORA_APP_ID}.xml)
configure_file(${BREVORA_PACKAGING_DIR}/${BREVORA_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${BREVORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BREVORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BREVORA_PACKAGING_DIR}/icons/${BREVORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${BREVORA_PACKAGING_DIR}/icons/brevora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BREVORA_APP_ID}.png)
endforeach()

# Debian package: `cpack -G DEB` in the build folder makes brevora_<version>_<arch>.deb.
# The libraries it links are found by dpkg-shlibdeps; what Qt loads at run time (the
# platform plugins) and what the program starts (xdg-open) are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevora)
set(CPACK_PACKAGE_VENDOR "Korvane KG")
set(CPACK_PACKAGE_CONTACT "Korvane KG <support@korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "newsletter designer for HTML e-mail")
set(CPACK_PACKAGE_DESCRIPTION
    "Brevora lets small businesses design HTML e-mail newsletters without knowing HTML,\n"
    "and writes them as web pages, text, RSS feeds and e-mail files (.eml, .msg).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://korvane.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spell checking looks the German and English dictionaries up in the system's hunspell folder.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils, hunspell-de-de | hunspell-dictionary-de, hunspell-en-us | hunspell-dictionary-en")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, qt6-wayland")
include(CPack)
