# catalog.cmake - po/ja.po compiled, checked by msgfmt --check, into
# locale/ja/LC_MESSAGES/velkart736.mo in the build folder, where the
# programs built there find it. The .deb installs it under share/locale/;
# on Windows it is a resource of each .exe (cmake/version.rc.in).
find_program(VELKART_MSGFMT msgfmt REQUIRED)
set(VELKART_JA_MO "${PROJECT_BINARY_DIR}/locale/ja/LC_MESSAGES/velkart736.mo")
add_custom_command(OUTPUT "${VELKART_JA_MO}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/locale/ja/LC_MESSAGES"
  COMMAND "${VELKART_MSGFMT}" --check --output-file "${VELKART_JA_MO}" "${PROJECT_SOURCE_DIR}/po/ja.po"
  DEPENDS "${PROJECT_SOURCE_DIR}/po/ja.po"
  COMMENT "Compiling po/ja.po")
add_custom_target(velkart_catalog ALL DEPENDS "${VELKART_JA_MO}")
add_dependencies(velkart_i18n velkart_catalog)
if(NOT WIN32)
  install(FILES "${VELKART_JA_MO}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/ja/LC_MESSAGES")
endif()
