# catalog.cmake - each language po/LINGUAS lists, po/LL.po compiled and
# checked by msgfmt --check into locale/LL/LC_MESSAGES/velkart736.mo in the
# build folder, where the programs built there find it. The .deb installs
# them under share/locale/; on Windows each is a resource of each .exe,
# named VELKART_MO_ and its language in capitals (VELKART_MO_RESOURCES, the
# lines cmake/version.rc.in takes in).
find_program(VELKART_MSGFMT msgfmt REQUIRED)
file(STRINGS "${PROJECT_SOURCE_DIR}/po/LINGUAS" linguas)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/po/LINGUAS")
set(VELKART_MO_FILES "")
set(VELKART_MO_RESOURCES "")
foreach(line IN LISTS linguas)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX MATCHALL "[^ \t]+" languages "${line}")
  foreach(language IN LISTS languages)
    set(folder "${PROJECT_BINARY_DIR}/locale/${language}/LC_MESSAGES")
    set(mo "${folder}/velkart736.mo")
    add_custom_command(OUTPUT "${mo}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
      COMMAND "${VELKART_MSGFMT}" --check --output-file "${mo}" "${PROJECT_SOURCE_DIR}/po/${language}.po"
      DEPENDS "${PROJECT_SOURCE_DIR}/po/${language}.po"
      COMMENT "Compiling po/${language}.po")
    list(APPEND VELKART_MO_FILES "${mo}")
    string(MAKE_C_IDENTIFIER "VELKART_MO_${language}" resource)
    string(TOUPPER "${resource}" resource)
    string(APPEND VELKART_MO_RESOURCES "${resource} RCDATA \"${mo}\"\n")
    if(NOT WIN32)
      install(FILES "${mo}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
    endif()
  endforeach()
endforeach()
add_custom_target(velkart_catalog ALL DEPENDS ${VELKART_MO_FILES})
add_dependencies(velkart_i18n velkart_catalog)
