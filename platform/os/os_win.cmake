# The Windows OS services: the Win32 API for the command line, the shell, the log file, the
# display language, the system locale list and the window's frame. Included from
# platform/CMakeLists.txt on Windows.
add_library(dochost_os STATIC
  ${CMAKE_CURRENT_LIST_DIR}/system_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_win.h
  ${CMAKE_CURRENT_LIST_DIR}/locale_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale_win.h
  ${CMAKE_CURRENT_LIST_DIR}/text_win.h
  ${CMAKE_CURRENT_LIST_DIR}/window_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_win.h
)
# The layer calls the UTF-16 ("W") functions by name and keeps windows.h's min and max macros
# out of everything that includes it.
target_compile_definitions(dochost_os PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_features(dochost_os PUBLIC cxx_std_20)
target_link_libraries(dochost_os PUBLIC dochost_app shell32 user32)

# The executable's manifest and version, in one resource script that every Windows executable
# of the host links: dochost itself and the test program that reads them back.
set(DOCHOST_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/dochost_win.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/dochost_win.rc.in ${CMAKE_CURRENT_BINARY_DIR}/dochost_win.rc
  @ONLY)
add_library(dochost_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/dochost_win.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/dochost_win.rc PROPERTIES
  OBJECT_DEPENDS ${DOCHOST_MANIFEST})
