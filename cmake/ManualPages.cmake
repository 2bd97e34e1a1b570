# treeweigh_install_manual_page(PAGE): compresses the built page PAGE
# (NAME.SECTION) as Debian wants it (gzip -9n: no name or time stamp inside)
# and installs it under man/manSECTION.
function(treeweigh_install_manual_page page)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${name})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nkf ${page}
    DEPENDS ${page}
    COMMENT "Compressing ${name}")
  add_custom_target(manual-page-${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
