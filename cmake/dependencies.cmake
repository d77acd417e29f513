# Every dependency comes from Debian's packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
if(NOT OPENGL_GLU_FOUND)
  message(FATAL_ERROR "GLU not found (Debian package libglu1-mesa-dev)")
endif()
find_package(GLEW REQUIRED)
find_package(nlohmann_json 3.9 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The image clipboard owns the X11 selection on a connection of its own.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Whole-buffer inflate for the large intensity maps read at start-up.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# FFmpeg's headers only: the video libraries are opened when the first media file is
# (src/platform/media_libraries.h), so that a start without video does not load them.
pkg_check_modules(FFMPEG REQUIRED libavformat libavcodec libavutil libswscale libswresample)

add_library(kvl_deps_platform INTERFACE)
target_include_directories(kvl_deps_platform SYSTEM INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_link_libraries(kvl_deps_platform INTERFACE
  PkgConfig::SDL2 PkgConfig::FONTCONFIG PkgConfig::X11 GLEW::GLEW OpenGL::GL Threads::Threads ${CMAKE_DL_LIBS})

add_library(kvl_deps_system INTERFACE)
target_link_libraries(kvl_deps_system INTERFACE
  ZLIB::ZLIB PkgConfig::LIBDEFLATE PNG::PNG JPEG::JPEG Freetype::Freetype GLEW::GLEW OpenGL::GL OpenGL::GLU
  nlohmann_json::nlohmann_json Threads::Threads)

# ERFA is an independent reference for the astronomy core: tests and generators only, never the program.
if(KVL_TESTS OR KVL_TOOLS)
  pkg_check_modules(ERFA REQUIRED IMPORTED_TARGET erfa)
  add_library(kvl_erfa INTERFACE)
  target_link_libraries(kvl_erfa INTERFACE PkgConfig::ERFA)
endif()

if(KVL_TESTS)
  find_package(GTest REQUIRED)
  add_library(kvl_test_support INTERFACE)
  target_link_libraries(kvl_test_support INTERFACE kvl_erfa)
endif()

# Dear ImGui draws the menu bar and the dialogs inside the GL window. Debian ships the core as a
# library and the SDL2 and OpenGL2 backends only as sources, which are compiled here.
find_library(IMGUI_LIBRARY imgui REQUIRED)
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
set(IMGUI_BACKEND_DIR /usr/share/doc/libimgui-dev/examples/backends)
add_library(kvl_imgui STATIC ${IMGUI_BACKEND_DIR}/imgui_impl_sdl.cpp ${IMGUI_BACKEND_DIR}/imgui_impl_opengl2.cpp)
target_include_directories(kvl_imgui SYSTEM PUBLIC ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_compile_options(kvl_imgui PRIVATE -w)
target_link_libraries(kvl_imgui PUBLIC ${IMGUI_LIBRARY} ${STB_LIBRARY} PkgConfig::SDL2 OpenGL::GL)
target_link_libraries(kvl_deps_platform INTERFACE kvl_imgui)
