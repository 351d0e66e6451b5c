# Builds the template game folder. Run in script mode (cmake -P) by the generated
# MakeTemplate.cmake, which sets the tool paths; the caller gives
#   OUT_DIR   the template folder to make (replaced whole)
#   WORK_DIR  a scratch folder (replaced whole)
#   HEADER    the constants header to write (rewritten only when its content changes)
# Every step is deterministic: the same sources give the same bytes.

cmake_minimum_required(VERSION 3.25)

foreach(variable OUT_DIR WORK_DIR HEADER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "BuildTemplate.cmake needs -D${variable}=...")
  endif()
endforeach()

# Pictures the game shows as JPEG; every other picture is PNG.
set(jpeg_pictures ad_preload welcomebg playbg timebg)
set(sounds bg back2new alarm win lose)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nfailed (${result}):\n${output}")
  endif()
endfunction()

set(package ${WORK_DIR}/package)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${package}/assets ${package}/res/drawable ${package}/res/drawable-mdpi
     ${WORK_DIR}/pictures ${WORK_DIR}/sounds ${WORK_DIR}/resources/drawable)

# Pictures: the drawings rendered at their own size.
file(GLOB drawings ${SOURCE_DIR}/art/*.svg)
list(APPEND drawings ${ART_FILES})
list(SORT drawings)
foreach(drawing IN LISTS drawings)
  get_filename_component(name ${drawing} NAME_WE)
  set(rendered ${WORK_DIR}/pictures/${name}.png)
  run(${RSVG_CONVERT} --format=png --output=${rendered} ${drawing})
  if(name STREQUAL "icon")
    file(COPY_FILE ${rendered} ${package}/res/drawable/icon.png)
  elseif(name IN_LIST jpeg_pictures)
    run(${PNG_TO_JPEG} ${rendered} ${package}/res/drawable-mdpi/${name}.jpg)
  else()
    file(COPY_FILE ${rendered} ${package}/res/drawable-mdpi/${name}.png)
  endif()
endforeach()

# Sounds: synthesised, then Ogg Vorbis with a fixed stream serial number.
run(${SYNTH_SOUNDS} ${WORK_DIR}/sounds)
foreach(sound IN LISTS sounds)
  run(${OGGENC} --quiet --quality=2 --serial=20240 --output=${package}/assets/${sound}.ogg
      ${WORK_DIR}/sounds/${sound}.wav)
endforeach()

# The game page.
file(GLOB game_files ${SOURCE_DIR}/game/*)
file(COPY ${game_files} DESTINATION ${package}/assets)

# Manifest and resource table. Only the icon is a resource (the manifest names it).
file(COPY_FILE ${package}/res/drawable/icon.png ${WORK_DIR}/resources/drawable/icon.png)
run(${AAPT} package -f --no-crunch -M ${SOURCE_DIR}/AndroidManifest.xml -S ${WORK_DIR}/resources
    -I ${FRAMEWORK_RES} -F ${WORK_DIR}/compiled.apk)
file(MAKE_DIRECTORY ${WORK_DIR}/compiled)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/compiled ${CMAKE_COMMAND} -E tar xf ../compiled.apk)
file(COPY_FILE ${WORK_DIR}/compiled/AndroidManifest.xml ${package}/AndroidManifest.xml)
file(COPY_FILE ${WORK_DIR}/compiled/resources.arsc ${package}/resources.arsc)

# Code: assembled on one thread (several threads order the file differently), then sealed.
run(${SMALI} assemble --jobs 1 --api 21 --output ${WORK_DIR}/classes.dex ${SOURCE_DIR}/smali)
run(${SEAL_TEMPLATE} ${KEY} ${WORK_DIR}/classes.dex ${package}/AndroidManifest.xml
    ${package}/classes_reg.dex ${WORK_DIR}/TemplateConstants.h)

file(REMOVE_RECURSE ${OUT_DIR})
get_filename_component(out_parent ${OUT_DIR} DIRECTORY)
file(MAKE_DIRECTORY ${out_parent})
file(RENAME ${package} ${OUT_DIR})
get_filename_component(header_dir ${HEADER} DIRECTORY)
file(MAKE_DIRECTORY ${header_dir})
file(COPY_FILE ${WORK_DIR}/TemplateConstants.h ${HEADER} ONLY_IF_DIFFERENT)
