# OpenCV's core and imgproc modules as the target quarmel::opencv_imgproc. Debian's packages of
# single modules carry no CMake package file, so the headers and libraries are found directly.
find_path(OPENCV_IMGPROC_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
add_library(quarmel::opencv_imgproc INTERFACE IMPORTED)
target_include_directories(quarmel::opencv_imgproc SYSTEM INTERFACE ${OPENCV_IMGPROC_INCLUDE_DIR})
target_link_libraries(quarmel::opencv_imgproc INTERFACE ${OPENCV_IMGPROC_LIBRARY}
  ${OPENCV_CORE_LIBRARY})
