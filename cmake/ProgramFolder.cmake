# Lays data files out in the program folder of the build tree and installs them to the same
# relative place, so the build tree and an installed copy look alike to the program.
function(quarmel_program_files destination)
  foreach(source IN LISTS ARGN)
    get_filename_component(name ${source} NAME)
    configure_file(${source} ${QUARMEL_PROGRAM_DIR}/${destination}/${name} COPYONLY)
  endforeach()
  install(FILES ${ARGN} DESTINATION ${destination})
endfunction()
