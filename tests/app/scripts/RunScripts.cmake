# Runs the built game on the scripts beside this file, headless on a fresh profile each, and checks
# what it printed and its exit status: cmake -DEXE=... -DSCRIPTS=... -DWORK=... -P RunScripts.cmake
foreach(var EXE SCRIPTS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScripts.cmake needs -D${var}=...")
  endif()
endforeach()

function(run_script name expected_status)
  set(profile ${WORK}/${name}-profile)
  file(REMOVE_RECURSE ${profile})
  execute_process(COMMAND ${EXE} --headless --seed 1 --script ${SCRIPTS}/${name}.txt --profile ${profile}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
  file(READ ${SCRIPTS}/${name}.expected expected)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "${name}: exit status ${status}, wanted ${expected_status}\n${out}\n${err}")
  endif()
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "${name}: printed\n${out}\nwanted\n${expected}")
  endif()
  message(STATUS "${name}: exit status ${status} and the expected answers")
endfunction()

run_script(good 0)
run_script(bad 2)

# The same script through standard input, as another program drives the game.
set(profile ${WORK}/stdin-profile)
file(REMOVE_RECURSE ${profile})
execute_process(COMMAND ${EXE} --headless --script - --profile ${profile}
                INPUT_FILE ${SCRIPTS}/good.txt OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
file(READ ${SCRIPTS}/good.expected expected)
if(NOT status STREQUAL "0" OR NOT out STREQUAL expected)
  message(FATAL_ERROR "stdin: exit status ${status}, printed\n${out}\n${err}")
endif()

# --version and --help print and exit 0 without starting the game.
execute_process(COMMAND ${EXE} --version OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status STREQUAL "0" OR NOT out MATCHES "^verdant [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "--version: exit status ${status}, printed ${out}")
endif()
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE out RESULT_VARIABLE status)
foreach(option --profile --headless --script --frames --seed --touch --no-audio --help --version walk-to)
  if(NOT out MATCHES "${option}")
    message(FATAL_ERROR "--help does not mention ${option}:\n${out}")
  endif()
endforeach()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "--help: exit status ${status}")
endif()
