# The Windows OS services: the Win32 API for the command line, the shell, the log file, the
# display language, the system locale list, the window's frame and the process's environment
# before Qt starts. Included from platform/CMakeLists.txt on Windows.
add_library(dochost_os STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SystemWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemWin.h
  ${CMAKE_CURRENT_LIST_DIR}/LocaleWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocaleWin.h
  ${CMAKE_CURRENT_LIST_DIR}/TextWin.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowWin.h
  ${CMAKE_CURRENT_LIST_DIR}/ProcessSetupWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessSetup.h
  ${CMAKE_CURRENT_LIST_DIR}/OsLayer.h
)
# The layer calls the UTF-16 ("W") functions by name and keeps windows.h's min and max macros
# out of everything that includes it.
target_compile_definitions(dochost_os PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_features(dochost_os PUBLIC cxx_std_20)
target_link_libraries(dochost_os PUBLIC dochost_app shell32 user32)

# The executable's manifest and version, in one resource script that every Windows executable
# of the host links: dochost itself and the test program that reads them back.
set(DOCHOST_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/DochostWin.manifest)
if(DOCHOST_RUNTIME_FOLDER)
  # A shipped build finds its DLLs in the runtime folder beside it, which
  # scripts/package-windows.ps1 makes a private assembly of that name: the executable's
  # manifest names it as a dependency.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(runtime_architecture amd64)
  else()
    set(runtime_architecture x86)
  endif()
  file(READ ${DOCHOST_MANIFEST} manifest)
  string(REPLACE "</assembly>" "  <dependency>
    <dependentAssembly>
      <assemblyIdentity type=\"win32\" name=\"${DOCHOST_RUNTIME_FOLDER}\" version=\"1.0.0.0\"
                        processorArchitecture=\"${runtime_architecture}\"/>
    </dependentAssembly>
  </dependency>
</assembly>" manifest "${manifest}")
  set(DOCHOST_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/DochostWin.manifest)
  file(WRITE ${DOCHOST_MANIFEST} "${manifest}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/DochostWin.rc.in ${CMAKE_CURRENT_BINARY_DIR}/DochostWin.rc
  @ONLY)
add_library(dochost_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/DochostWin.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/DochostWin.rc PROPERTIES
  OBJECT_DEPENDS ${DOCHOST_MANIFEST})
