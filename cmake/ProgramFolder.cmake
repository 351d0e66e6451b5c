# The program folder holds the executables and everything they find beside themselves. The
# build lays it out in QUARMEL_PROGRAM_DIR; an installation puts the same folder in
# QUARMEL_INSTALL_DIR (relative to the prefix) and links the commands into the prefix's bin/.
include(GNUInstallDirs)
set(QUARMEL_INSTALL_DIR lib/quarmel)

# Lays data files out in the program folder of the build tree and installs them to the same
# relative place, so the build tree and an installed copy look alike to the program.
function(quarmel_program_files destination)
  foreach(source IN LISTS ARGN)
    get_filename_component(name ${source} NAME)
    configure_file(${source} ${QUARMEL_PROGRAM_DIR}/${destination}/${name} COPYONLY)
  endforeach()
  install(FILES ${ARGN} DESTINATION ${QUARMEL_INSTALL_DIR}/${destination})
endfunction()

# Installs an executable of the program folder and, as a relative symbolic link to it, the
# command of the same name in bin/.
function(quarmel_install_command target)
  install(TARGETS ${target} RUNTIME DESTINATION ${QUARMEL_INSTALL_DIR})
  set(link ${CMAKE_BINARY_DIR}/command-links/${target})
  file(RELATIVE_PATH to_program /${CMAKE_INSTALL_BINDIR} /${QUARMEL_INSTALL_DIR}/${target})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/command-links)
  file(CREATE_LINK ${to_program} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
