# velkart_slow_disk: the modelled hard disk scripts/bench-cold mounts (a
# FUSE passthrough on libfuse3). Built with the tests too, so a change that
# breaks it shows in CI; only the bench script times anything with it.
pkg_check_modules(FUSE3 REQUIRED IMPORTED_TARGET fuse3)
add_executable(velkart_slow_disk ${CMAKE_CURRENT_LIST_DIR}/slow_disk.cpp)
target_link_libraries(velkart_slow_disk PRIVATE PkgConfig::FUSE3)
target_compile_options(velkart_slow_disk PRIVATE ${VELKART_WARNINGS})
