# Writes a C++ header that holds page scripts as UTF-16 text, so that an executable without a
# resource system of its own carries them (the WebView2 layer's scripts). Each script's leading
# comment lines (what the file says of itself) are left out. Run as
#   cmake -DOUTPUT=<header> -DSCRIPTS="<name>=<file>|..." -P EmbedScripts.cmake
set(text "// Generated from the page scripts by cmake/EmbedScripts.cmake.\n#pragma once\n\n")
string(APPEND text "#include <string_view>\n\nnamespace dochost {\n")
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(entry IN LISTS SCRIPTS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 file)
  file(READ "${file}" script)
  # Drops the leading comment lines, one at a time.
  while(script MATCHES "^//[^\n]*\n")
    string(REGEX REPLACE "^//[^\n]*\n" "" script "${script}")
  endwhile()
  if(script MATCHES "\\)dochost_script\"")
    message(FATAL_ERROR "${file} holds the text that ends the embedded script")
  endif()
  string(APPEND text "\ninline constexpr std::u16string_view ${name} = uR\"dochost_script(${script})dochost_script\";\n")
endforeach()
string(APPEND text "\n}  // namespace dochost\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
