# A secret typed on a Windows console reaches the program as UTF-8, and is
# not echoed. wine makes a console of the pseudo-terminal that script(1)
# gives it; the probe types into that console itself.
#
#   cmake -DPROBE=program -DEMULATOR=list -DWORK=folder -P typed_secret_command.cmake
set(secret "비밀번호 1234")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/typed.txt" "${secret}")
file(REMOVE "${WORK}/read.txt")
set(command "")
foreach(word IN LISTS EMULATOR ITEMS "${PROBE}" typed-secret typed.txt read.txt)
  string(APPEND command " '${word}'")
endforeach()
execute_process(COMMAND script --quiet --return --command "${command}" screen.txt
  WORKING_DIRECTORY "${WORK}" INPUT_FILE /dev/null OUTPUT_QUIET RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe failed: ${status}")
endif()
file(READ "${WORK}/read.txt" read)
if(NOT read STREQUAL "hidden\n${secret}\n")
  message(FATAL_ERROR "typed \"${secret}\", read:\n${read}")
endif()
file(READ "${WORK}/screen.txt" screen)
string(FIND "${screen}" "${secret}" echoed)
if(NOT echoed EQUAL -1)
  message(FATAL_ERROR "the secret was echoed:\n${screen}")
endif()
