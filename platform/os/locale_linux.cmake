# The Linux OS services: the display language from the environment, the system locale list
# from ICU. Include from platform/CMakeLists.txt on Linux.
find_package(ICU REQUIRED COMPONENTS uc i18n)

add_library(dochost_locale_linux STATIC
  ${CMAKE_CURRENT_LIST_DIR}/locale_linux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale_linux.h
)
target_include_directories(dochost_locale_linux PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_features(dochost_locale_linux PUBLIC cxx_std_20)
target_link_libraries(dochost_locale_linux PRIVATE ICU::uc ICU::i18n)
