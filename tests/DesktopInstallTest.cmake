# Installs into a scratch prefix and checks what a desktop needs: the program and its launcher, the desktop
# entry with the types it opens, and the icon; then that the launcher starts the program in its working folder
# with full paths for the files it was given.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/orvane bin/orvane-launch share/applications/orvane.desktop
             share/icons/hicolor/scalable/apps/orvane.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/orvane.desktop" entry)
foreach(line "Exec=orvane-launch %u" "Icon=orvane"
             "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;application/x-mswinurl;")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks: ${line}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/orvane.desktop"
                  RESULT_VARIABLE result)
  if(result)
    message(FATAL_ERROR "desktop-file-validate refused the desktop entry")
  endif()
endif()

# The launcher beside a stand-in program that tells where it runs and what it got.
set(stage "${PREFIX}/launcher")
file(MAKE_DIRECTORY "${stage}/bin" "${stage}/here")
file(COPY "${PREFIX}/bin/orvane-launch" DESTINATION "${stage}/bin")
file(WRITE "${stage}/bin/orvane" "#!/bin/sh\npwd\nfor a do echo \"$a\"; done\n")
file(CHMOD "${stage}/bin/orvane" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE "${stage}/here/News.url" "[InternetShortcut]\r\nURL=http://example.org/\r\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "ORVANE_HOME=${stage}/home"
                        "${stage}/bin/orvane-launch" --flag News.url
                WORKING_DIRECTORY "${stage}/here" OUTPUT_VARIABLE said RESULT_VARIABLE result)
if(result OR NOT said STREQUAL "${stage}/home\n--flag\n${stage}/here/News.url\n")
  message(FATAL_ERROR "the launcher ran the program as:\n${said}")
endif()
