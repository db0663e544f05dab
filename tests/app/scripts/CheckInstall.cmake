# Installs the build into a scratch prefix and checks what a desktop menu needs: the executables,
# the catalogue where the installed game looks for it, the menu entry and its icon; then starts the
# installed game headless from another folder and asks it for the seed shop.
#   cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(f bin/verdant bin/verdant_headless share/verdant/catalogue.json share/applications/verdant.desktop
          share/icons/hicolor/scalable/apps/verdant.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/verdant.desktop" entry)
foreach(line "Name=Verdant" "Exec=verdant" "Icon=verdant" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menu entry lacks ${line}")
  endif()
endforeach()
file(WRITE "${PREFIX}/shop.txt" "wait 0.5\nprint shop\n")
execute_process(COMMAND "${PREFIX}/bin/verdant" --headless --profile "${PREFIX}/profile" --script "${PREFIX}/shop.txt"
                WORKING_DIRECTORY "${PREFIX}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "\"id\":\"Carrot Seed\"" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the installed game did not answer with its shop (${status}):\n${out}\n${err}")
endif()
