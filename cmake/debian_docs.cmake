# debian_docs.cmake - the files a Debian package carries beside its programs,
# made at configure time from the project's own sources, and installed:
#   share/doc/velkart736/copyright     LICENSE in Debian's machine-readable
#                                      copyright format
#   share/doc/velkart736/changelog.gz  CHANGELOG.md's entry for
#                                      project(VERSION) as a Debian changelog
#   share/man/man1/*.1.gz              the manual pages of man/, versioned
#   share/man/ja/man1/*.1.gz           the Japanese ones of man/ja/, versioned,
#                                      with troff's break points between
#                                      Japanese characters
# Everything compressed is compressed with gzip -9n, as Debian's policy
# asks: no name or time stamp inside, so the same sources give the same bytes.
# Included by packaging.cmake; needs VELKART_INSTALL_DOCDIR and
# CPACK_PACKAGE_CONTACT.
set(VELKART_DEBIAN_DOCS "${PROJECT_BINARY_DIR}/debian-docs")
file(MAKE_DIRECTORY "${VELKART_DEBIAN_DOCS}/man1" "${VELKART_DEBIAN_DOCS}/ja/man1")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
  "${PROJECT_SOURCE_DIR}/man/velkart736.1" "${PROJECT_SOURCE_DIR}/man/velkart736-export.1"
  "${PROJECT_SOURCE_DIR}/man/ja/velkart736.1" "${PROJECT_SOURCE_DIR}/man/ja/velkart736-export.1"
  "${PROJECT_SOURCE_DIR}/cmake/japanese_breaks.sed")

function(velkart_gzip in out)
  execute_process(COMMAND gzip -9n -c "${in}" OUTPUT_FILE "${out}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${in}")
  endif()
endfunction()

# copyright: the licence's own text, one space in, "." for a blank line.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line followed by the licence")
endif()
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${VELKART_DEBIAN_DOCS}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Velkart736\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holders}\n"
  "License: Expat\n"
  " ${terms}\n")

# changelog.gz: the entry headed "## VERSION (YYYY-MM-DD)"; its "- " items
# become "* " items, their continuation lines follow indented.
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" lines ENCODING UTF-8)
set(in_entry FALSE)
set(VELKART_RELEASE_DATE "")
set(items "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    set(in_entry FALSE)
    if(line MATCHES "^## ${PROJECT_VERSION} \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
      set(in_entry TRUE)
      set(VELKART_RELEASE_DATE "${CMAKE_MATCH_1}")
    endif()
  elseif(in_entry AND line MATCHES "^- (.*)$")
    string(APPEND items "  * ${CMAKE_MATCH_1}\n")
  elseif(in_entry AND line MATCHES "^  +(.*)$")
    string(APPEND items "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT VELKART_RELEASE_DATE OR NOT items)
  message(FATAL_ERROR "CHANGELOG.md has no entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" with items: "
                      "add one for the version project() sets")
endif()
string(REPLACE "`" "" items "${items}")
execute_process(COMMAND date -u -R -d "${VELKART_RELEASE_DATE}" OUTPUT_VARIABLE stamp
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${VELKART_DEBIAN_DOCS}/changelog"
  "velkart736 (${PROJECT_VERSION}) unstable; urgency=medium\n"
  "\n"
  "${items}"
  "\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n")
velkart_gzip("${VELKART_DEBIAN_DOCS}/changelog" "${VELKART_DEBIAN_DOCS}/changelog.gz")

# The manual pages, with the version and the release date filled in.
set(pages)
foreach(page velkart736.1 velkart736-export.1)
  configure_file("${PROJECT_SOURCE_DIR}/man/${page}" "${VELKART_DEBIAN_DOCS}/man1/${page}" @ONLY)
  velkart_gzip("${VELKART_DEBIAN_DOCS}/man1/${page}" "${VELKART_DEBIAN_DOCS}/man1/${page}.gz")
  list(APPEND pages "${VELKART_DEBIAN_DOCS}/man1/${page}.gz")
endforeach()

install(FILES "${VELKART_DEBIAN_DOCS}/copyright" "${VELKART_DEBIAN_DOCS}/changelog.gz"
        DESTINATION "${VELKART_INSTALL_DOCDIR}")
install(FILES ${pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The Japanese pages, versioned the same way; groff breaks lines only at
# spaces, so cmake/japanese_breaks.sed marks where Japanese may break.
set(pages)
foreach(page velkart736.1 velkart736-export.1)
  set(page_out "${VELKART_DEBIAN_DOCS}/ja/man1/${page}")
  configure_file("${PROJECT_SOURCE_DIR}/man/ja/${page}" "${page_out}.versioned" @ONLY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                          sed -E -f "${PROJECT_SOURCE_DIR}/cmake/japanese_breaks.sed" "${page_out}.versioned"
                  OUTPUT_FILE "${page_out}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "sed could not mark the line breaks of man/ja/${page}")
  endif()
  velkart_gzip("${page_out}" "${page_out}.gz")
  list(APPEND pages "${page_out}.gz")
endforeach()
install(FILES ${pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/ja/man1")
