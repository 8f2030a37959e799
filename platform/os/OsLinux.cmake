# The Linux OS services: the program's path from the kernel's and the loader's records, the
# shell through xdg-open, the log file in the locale's character set (iconv), the root check
# and the loader the engine's helper is started through, the process's preparation around Qt's
# start (its environment, its private folder, the quit signals), the display language from the
# environment and the system locale list from ICU. Included from platform/CMakeLists.txt on
# Linux.
find_package(ICU REQUIRED COMPONENTS uc i18n)

# The locale services, the layer's only part that uses ICU, keep it to themselves.
add_library(dochost_locale_linux STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LocaleLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocaleLinux.h
)
target_include_directories(dochost_locale_linux PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_features(dochost_locale_linux PUBLIC cxx_std_20)
target_link_libraries(dochost_locale_linux PRIVATE ICU::uc ICU::i18n)

add_library(dochost_os STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SystemLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemLinux.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessSetupLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessSetup.h
  ${CMAKE_CURRENT_LIST_DIR}/OsLayer.h
)
target_compile_features(dochost_os PUBLIC cxx_std_20)
target_link_libraries(dochost_os PUBLIC dochost_app dochost_locale_linux)
# Where a shipped build's program lies (scripts/package.sh): the reader starts the launcher
# beside that folder.
target_compile_definitions(dochost_os PRIVATE
  DOCHOST_SHIPPED_RUNTIME_FOLDER="${DOCHOST_RUNTIME_FOLDER}")
