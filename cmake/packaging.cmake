# packaging.cmake - what `cmake --install` puts where, and the two packages
# CPack makes from it (scripts/package), their programs stripped:
#   velkart736-<version>-windows-x64.zip  both .exe files, the guides and the
#                                         changelog as HTML, LICENSE.txt, all
#                                         at the zip's root
#   velkart736_<version>_amd64.deb        both programs in /usr/bin, their
#                                         manual pages, the guides, copyright
#                                         and changelog.gz in
#                                         /usr/share/doc/velkart736, the icon
#                                         in /usr/share/icons/hicolor
# Every executable installs to VELKART_INSTALL_BINDIR (set in CMakeLists.txt).

install(TARGETS velkart736 RUNTIME DESTINATION "${VELKART_INSTALL_BINDIR}")

# The English README and the Japanese guide. The guide is required: a
# package without it would leave the players without their instructions.
set(VELKART_GUIDES README.md README.ja.md)
# The pictures they show, from doc/.
set(VELKART_PICTURES "${PROJECT_SOURCE_DIR}/doc/report.png" "${PROJECT_SOURCE_DIR}/doc/wrestler.png"
    "${PROJECT_SOURCE_DIR}/doc/workbook.png" "${PROJECT_SOURCE_DIR}/doc/menu.png"
    "${PROJECT_SOURCE_DIR}/doc/workbook-charts.png")
foreach(guide IN LISTS VELKART_GUIDES)
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${guide}")
    message(FATAL_ERROR "${guide} is missing: the packages carry it")
  endif()
endforeach()

if(WIN32)
  # Beside the .exe, HTML pages a browser opens with a double-click: each
  # Markdown file as one page (pictures inside), UTF-8 declared, links to
  # the other pages as links between the HTML files, laid out by our own
  # template (cmake/guide.html5). The licence is a .txt.
  find_program(VELKART_PANDOC pandoc REQUIRED)
  set(pages)
  foreach(source IN LISTS VELKART_GUIDES ITEMS CHANGELOG.md)
    string(REGEX REPLACE "\\.md$" ".html" page "${source}")
    set(language en)
    set(markdown gfm)
    if(source MATCHES "\\.ja\\.md$")
      set(language ja)
      # A line break between two Japanese characters joins them without
      # the space a browser would show, as Japanese is written.
      set(markdown gfm+east_asian_line_breaks)
    endif()
    add_custom_command(OUTPUT "${page}"
      COMMAND "${VELKART_PANDOC}" --from ${markdown} --to html5 --wrap=preserve --standalone --self-contained
              --template "${PROJECT_SOURCE_DIR}/cmake/guide.html5"
              --metadata pagetitle=Velkart736 --metadata lang=${language}
              --resource-path "${PROJECT_SOURCE_DIR}"
              --lua-filter "${PROJECT_SOURCE_DIR}/cmake/guide_links.lua"
              --output "${CMAKE_CURRENT_BINARY_DIR}/${page}" "${PROJECT_SOURCE_DIR}/${source}"
      DEPENDS "${PROJECT_SOURCE_DIR}/${source}" "${PROJECT_SOURCE_DIR}/cmake/guide_links.lua"
              "${PROJECT_SOURCE_DIR}/cmake/guide.html5" ${VELKART_PICTURES}
      COMMENT "Writing ${page} for Windows")
    list(APPEND pages "${CMAKE_CURRENT_BINARY_DIR}/${page}")
  endforeach()
  add_custom_command(OUTPUT LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake"
    COMMENT "Writing LICENSE.txt for Windows")
  list(APPEND pages "${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt")
  add_custom_target(velkart_guides ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION "${VELKART_INSTALL_DOCDIR}")
else()
  # The window's icon for the desktop's icon theme: the .ico's 48 and 256
  # pixel pictures, drawn by tools/make_icon.py beside it.
  foreach(size 48x48 256x256)
    install(FILES "${PROJECT_SOURCE_DIR}/app/icons/${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}/apps" RENAME velkart736.png)
  endforeach()
  install(FILES ${VELKART_GUIDES} DESTINATION "${VELKART_INSTALL_DOCDIR}")
  install(FILES ${VELKART_PICTURES} DESTINATION "${VELKART_INSTALL_DOCDIR}/doc")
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
  # The files at the zip's root, no folder above them: Explorer's "Extract
  # All" already makes a folder named after the zip, beside it. Extracted in
  # the game's folder, that folder is the tool's, beside data and save.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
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
