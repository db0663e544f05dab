# Holds the game's code to its declared layers. Run as a script:
#   cmake -DROOT=<source folder> [-DSTAMP=<file>] -P cmake/CheckLayers.cmake
# The layers are the verdant_subsystem(NAME USES ... MODULES ...) calls of the top CMakeLists.txt,
# read from there so the build and this check never disagree. For every header and source file of
# a game subsystem it fails on
#   - an include of another subsystem's header that NAME does not list under USES,
#   - an include of an engine module (platform/<module>/) not listed under MODULES,
#   - any include of a back-end module (the window, GL renderer and sound card live behind the
#     engine's interfaces: platform/sdl, platform/gl, platform/openal),
#   - any include in angle brackets that is not a C++ standard header (libraries are reached
#     through the engine layer, never from game code).
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source folder>")
endif()

set(backends sdl gl openal)

file(READ "${ROOT}/CMakeLists.txt" lists)
string(REGEX MATCHALL "\nverdant_subsystem\\([^)]*\\)" calls "${lists}")
set(names "")
foreach(call ${calls})
  string(REGEX REPLACE "^\nverdant_subsystem\\(([^)]*)\\)$" "\\1" args "${call}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" args "${args}")
  list(FILTER args EXCLUDE REGEX "^$")
  list(POP_FRONT args name)
  set(section "")
  set(uses_${name} "")
  set(modules_${name} "")
  foreach(word ${args})
    if(word STREQUAL "USES" OR word STREQUAL "MODULES")
      set(section ${word})
    elseif(section STREQUAL "USES")
      list(APPEND uses_${name} ${word})
    elseif(section STREQUAL "MODULES")
      list(APPEND modules_${name} ${word})
    endif()
  endforeach()
  list(APPEND names ${name})
endforeach()
if(NOT names)
  message(FATAL_ERROR "CheckLayers: no verdant_subsystem() calls found in ${ROOT}/CMakeLists.txt")
endif()

set(problems "")
foreach(name ${names})
  file(GLOB_RECURSE files "${ROOT}/src/${name}/*.h" "${ROOT}/src/${name}/*.cpp")
  foreach(f ${files})
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "^platform/([^/]+)/")
          set(module "${CMAKE_MATCH_1}")
          if(module IN_LIST backends)
            list(APPEND problems "${rel}: includes the back end header ${path}")
          elseif(NOT module IN_LIST modules_${name})
            list(APPEND problems "${rel}: includes ${path}, but ${name} does not list the engine module ${module}")
          endif()
        elseif(path MATCHES "^([^/]+)/")
          set(other "${CMAKE_MATCH_1}")
          if(NOT other STREQUAL name AND NOT other IN_LIST uses_${name})
            list(APPEND problems "${rel}: includes ${path}, but ${name} does not use ${other}")
          endif()
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(header "${CMAKE_MATCH_1}")
        if(NOT header MATCHES "^[a-z_]+$")
          list(APPEND problems "${rel}: includes the library header <${header}> (game code reaches libraries through the engine)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layer check failed:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
