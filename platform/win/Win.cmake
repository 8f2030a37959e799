# The browser control over WebView2 (Win32 and the WebView2 SDK's interfaces, no Qt): the web
# view comes from outside. Included from platform/CMakeLists.txt on Windows.
set(win_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts/navigation-hook.js
  ${PROJECT_SOURCE_DIR}/platform/qt/scripts/url-kinds.js
  ${PROJECT_SOURCE_DIR}/platform/qt/scripts/written-frames.js
  ${PROJECT_SOURCE_DIR}/platform/qt/scripts/link-clicks.js)
set(hook_header ${CMAKE_BINARY_DIR}/generated/platform/win/HookScripts.h)
add_custom_command(OUTPUT ${hook_header}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${hook_header}
    "-DSCRIPTS=kNavigationHookJs=${CMAKE_CURRENT_LIST_DIR}/scripts/navigation-hook.js|kUrlKindsJs=${PROJECT_SOURCE_DIR}/platform/qt/scripts/url-kinds.js|kWrittenFramesJs=${PROJECT_SOURCE_DIR}/platform/qt/scripts/written-frames.js|kLinkClicksJs=${PROJECT_SOURCE_DIR}/platform/qt/scripts/link-clicks.js"
    -P ${PROJECT_SOURCE_DIR}/cmake/EmbedScripts.cmake
  DEPENDS ${win_scripts} ${PROJECT_SOURCE_DIR}/cmake/EmbedScripts.cmake
  VERBATIM
  COMMENT "Embedding the WebView2 layer's page scripts")
add_library(dochost_win STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WebView2Browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebView2Browser.h
  ${CMAKE_CURRENT_LIST_DIR}/PageMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageMessage.h
  ${CMAKE_CURRENT_LIST_DIR}/MessageTimers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageTimers.h
  ${CMAKE_CURRENT_LIST_DIR}/ComHandler.h
  ${hook_header}
)
target_include_directories(dochost_win PUBLIC ${PROJECT_SOURCE_DIR}
  PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(dochost_win PUBLIC dochost_app dochost_os dochost_webview2_sdk ole32 user32)
