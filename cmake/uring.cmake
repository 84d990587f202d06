# velkart_use_uring(TARGET): links TARGET's export readers to liburing where
# the machine has it, so a batch of reads is one system call; without it
# each read is a system call of its own.
function(velkart_use_uring target)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(URING IMPORTED_TARGET liburing)
  if(URING_FOUND)
    target_link_libraries(${target} PRIVATE PkgConfig::URING)
    target_compile_definitions(${target} PRIVATE VELKART_IO_URING)
  else()
    message(STATUS "liburing not found: each read of an export is a system call of its own")
  endif()
endfunction()
