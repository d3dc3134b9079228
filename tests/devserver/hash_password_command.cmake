# Feeds a password to "parvela-devserver --hash-password" and checks that a
# well-formed hash, and nothing of the password, comes out.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/password.txt" "correct horse\n")
execute_process(COMMAND "${PROGRAM}" --hash-password
  INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/password.txt"
  OUTPUT_VARIABLE hash RESULT_VARIABLE status)
file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/password.txt")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--hash-password failed: ${status}")
endif()
if(NOT hash MATCHES "^pbkdf2-sha256\\$[1-9][0-9]*\\$[0-9a-f]+\\$[0-9a-f]+\n$")
  message(FATAL_ERROR "not a stored hash: ${hash}")
endif()
if(hash MATCHES "correct horse")
  message(FATAL_ERROR "the password was printed")
endif()
