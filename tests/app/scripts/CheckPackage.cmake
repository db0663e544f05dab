# Packages the build as the Debian package and checks it as a user's system would see it: the file
# name, the dependencies dpkg-shlibdeps found, the files it installs, and that the menu entry and the
# software-centre description it ships pass their validators.
#   cmake -DBUILD=<build dir> -DWORK=<scratch folder> -P CheckPackage.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND cpack --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}\n${err}")
endif()
file(GLOB debs "${WORK}/verdant_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one verdant_<version>_<arch>.deb in ${WORK}, found: ${debs}")
endif()
list(GET debs 0 deb)
get_filename_component(name "${deb}" NAME)
if(NOT name MATCHES "^verdant_[0-9]+\\.[0-9]+\\.[0-9]+_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "unexpected package file name ${name}")
endif()

execute_process(COMMAND dpkg-deb -f "${deb}" Package Depends Section OUTPUT_VARIABLE fields RESULT_VARIABLE status)
foreach(want "Package: verdant" "libsdl2" "libsqlite3" "libopenal" "libbullet" "fonts-dejavu-core" "Section: games")
  string(FIND "${fields}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's fields lack ${want}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -c "${deb}" OUTPUT_VARIABLE listing)
foreach(f ./usr/bin/verdant ./usr/bin/verdant_headless ./usr/share/verdant/catalogue.json
          ./usr/share/applications/verdant.desktop ./usr/share/icons/hicolor/scalable/apps/verdant.svg
          ./usr/share/metainfo/io.verdant.Verdant.metainfo.xml)
  string(FIND "${listing}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not install ${f}:\n${listing}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -x "${deb}" "${WORK}/root" RESULT_VARIABLE status)
execute_process(COMMAND desktop-file-validate "${WORK}/root/usr/share/applications/verdant.desktop"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()
execute_process(COMMAND appstreamcli validate --no-net "${WORK}/root/usr/share/metainfo/io.verdant.Verdant.metainfo.xml"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}${err}")
endif()
message(STATUS "package ${name} checked")
