# packaging.cmake - what `cmake --install` puts where, and the two packages
# CPack makes from it (scripts/package), their programs stripped:
#   velkart736-<version>-windows-x64.zip  both .exe files, the guides and the
#                                         changelog as HTML, LICENSE.txt
#   velkart736_<version>_amd64.deb        both programs in /usr/bin, their
#                                         manual pages, the guides, copyright
#                                         and changelog.gz in
#                                         /usr/share/doc/velkart736
# Every executable installs to VELKART_INSTALL_BINDIR (set in CMakeLists.txt).

install(TARGETS velkart736 RUNTIME DESTINATION "${VELKART_INSTALL_BINDIR}")

# The English README and the Japanese guide. The guide is required: a
# package without it would leave the players without their instructions.
set(VELKART_GUIDES README.md README.ja.md)
foreach(guide IN LISTS VELKART_GUIDES)
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${guide}")
    message(FATAL_ERROR "${guide} is missing: the packages carry it")
  endif()
endforeach()

if(WIN32)
  # Beside the .exe, as .txt files Notepad opens with a double-click.
  set(texts)
  foreach(guide IN LISTS VELKART_GUIDES)
    string(REGEX REPLACE "\\.md$" ".txt" name "${guide}")
    add_custom_command(OUTPUT "${name}"
      COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${guide} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${name}
              -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
      DEPENDS "${PROJECT_SOURCE_DIR}/${guide}" "${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake"
      COMMENT "Writing ${name} for Windows")
    list(APPEND texts "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  endforeach()
  add_custom_target(velkart_guides ALL DEPENDS ${texts})
  install(FILES ${texts} DESTINATION "${VELKART_INSTALL_DOCDIR}")
else()
  install(FILES ${VELKART_GUIDES} DESTINATION "${VELKART_INSTALL_DOCDIR}")
endif()

set(CPACK_PACKAGE_NAME velkart736)
set(CPACK_PACKAGE_VENDOR "Velkart736")
set(CPACK_PACKAGE_CONTACT "Velkart736 maintainers <maintainers@users.noreply.c-seed-3114689c.example>")
# Debian's summary line must not start with the package's name.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sumo game's save data as Rdata.csv and Ydata.csv tables")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Velkart736 opens a small window beside a sumo-management game's data and"
  "save folders and writes, for the game in progress or any of its five save"
  "slots, the retired wrestlers (Rdata.csv) or the tournament champions"
  "(Ydata.csv) as CSV files that open in any spreadsheet. Its second program,"
  "velkart736-export, writes every slot's tables from the command line.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "velkart736-${PROJECT_VERSION}-windows-x64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # dpkg-shlibdeps adds the libraries the binary links (SDL2, SDL2_ttf,
  # fontconfig, the C++ runtime); the font is looked up at run time, by name.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-japanese-gothic")
  include(cmake/debian_docs.cmake)
endif()
include(CPack)
