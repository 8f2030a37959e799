# The Windows OS services: the Win32 API for the command line, the shell, the log file, the
# display language and the system locale list. Included from platform/CMakeLists.txt on
# Windows.
add_library(dochost_os STATIC
  ${CMAKE_CURRENT_LIST_DIR}/system_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_win.h
  ${CMAKE_CURRENT_LIST_DIR}/locale_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale_win.h
  ${CMAKE_CURRENT_LIST_DIR}/text_win.h
)
# The layer calls the UTF-16 ("W") functions by name and keeps windows.h's min and max macros
# out of everything that includes it.
target_compile_definitions(dochost_os PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_features(dochost_os PUBLIC cxx_std_20)
target_link_libraries(dochost_os PUBLIC dochost_app shell32)
