# Makes the Debian package from this build folder (CPack, as scripts/package.sh does from the release build:
# the files come from the same install rules, so a second build for the test is not needed), unpacks it into
# a scratch root and checks what a user's machine gets: the program answers --version without a display,
# the desktop entry and the metainfo pass their validators, the dependencies come from the binary, and the
# file list is the one expected.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/root")
execute_process(COMMAND "${CPACK}" -G DEB -B "${WORK}" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
set(deb "${WORK}/orvane_${VERSION}_amd64.deb")
if(result OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack made no ${deb}:\n${said}")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(dpkg -x "${deb}" "${WORK}/root")
set(root "${WORK}/root")
run("${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${root}/usr/bin/orvane" --version)
if(NOT out STREQUAL "Orvane ${VERSION}\n")
  message(FATAL_ERROR "orvane --version said: ${out}")
endif()
run(desktop-file-validate "${root}/usr/share/applications/orvane.desktop")
run(appstreamcli validate --no-net "${root}/usr/share/metainfo/org.orvane.orvane.metainfo.xml")

# dpkg-shlibdeps filled in the libraries the program links, and nothing for building.
run(dpkg-deb -f "${deb}" Depends)
foreach(library libc6 libqt6core6 libqt6webenginewidgets6 libsodium23 libsqlite3-0 qt6-qpa-plugins)
  if(NOT out MATCHES "(^|, )${library}( |,|\n)")
    message(FATAL_ERROR "Depends lacks ${library}: ${out}")
  endif()
endforeach()
if(out MATCHES "-dev[ ,]")
  message(FATAL_ERROR "Depends names a development package: ${out}")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
list(SORT files)
set(expected usr/bin/orvane usr/bin/orvane-launch usr/share/applications/orvane.desktop
    usr/share/doc/orvane/changelog.gz usr/share/doc/orvane/copyright)
foreach(size 128x128 16x16 22x22 24x24 256x256 32x32 48x48 64x64)
  list(APPEND expected usr/share/icons/hicolor/${size}/apps/orvane.png)
endforeach()
list(APPEND expected usr/share/icons/hicolor/scalable/apps/orvane.svg
     usr/share/man/man1/orvane-launch.1.gz usr/share/man/man1/orvane.1.gz
     usr/share/metainfo/org.orvane.orvane.metainfo.xml)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n  " files "${files}")
  message(FATAL_ERROR "the package holds:\n  ${files}")
endif()
