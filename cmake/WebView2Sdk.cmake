# The WebView2 SDK's headers (NuGet package Microsoft.Web.WebView2, 3-clause BSD), which the
# Windows builds compile against. Nothing of it is in the source tree: scripts/deps.sh --windows
# restores this version with the .NET SDK's client into a cache folder outside the tree, and
# reads the version from the line below.
set(DOCHOST_WEBVIEW2_SDK_VERSION 1.0.3719.77)
#
# Gives dochost_webview2_sdk, an INTERFACE target: the SDK's include folder as a system one
# (its headers' warnings are not ours to fix) and, for MinGW, the EventToken.h it lacks.
# Included from the top CMakeLists.txt for Windows builds only.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(default_packages "$ENV{XDG_CACHE_HOME}/dochost/nuget")
else()
  set(default_packages "$ENV{HOME}/.cache/dochost/nuget")
endif()
set(DOCHOST_WEBVIEW2_SDK_DIR
    "${default_packages}/microsoft.web.webview2/${DOCHOST_WEBVIEW2_SDK_VERSION}"
    CACHE PATH "The restored NuGet package Microsoft.Web.WebView2 (the folder that holds build/)")
set(include_dir "${DOCHOST_WEBVIEW2_SDK_DIR}/build/native/include")
if(NOT EXISTS "${include_dir}/WebView2.h")
  message(FATAL_ERROR "No WebView2 SDK ${DOCHOST_WEBVIEW2_SDK_VERSION} at "
    "${DOCHOST_WEBVIEW2_SDK_DIR}: scripts/deps.sh --windows restores it, or set "
    "DOCHOST_WEBVIEW2_SDK_DIR to a restored Microsoft.Web.WebView2 package.")
endif()
add_library(dochost_webview2_sdk INTERFACE)
target_include_directories(dochost_webview2_sdk SYSTEM INTERFACE "${include_dir}")
if(MINGW)
  target_include_directories(dochost_webview2_sdk SYSTEM INTERFACE
    "${PROJECT_SOURCE_DIR}/platform/win/sdk-shim")
endif()
# The interface identifiers of COM's own interfaces (IID_IUnknown) come from libuuid.
target_link_libraries(dochost_webview2_sdk INTERFACE uuid)
