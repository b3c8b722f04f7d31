# Runs GAME with ARGS (a |-separated list) and checks its exit code and that its output matches.
#   cmake -DGAME=... -DARGS="a|b" -DEXIT=1 -DOUTPUT=regex -P ExpectExit.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${GAME}" ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "${EXIT}")
    message(FATAL_ERROR "exit ${code}, expected ${EXIT}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${OUTPUT}")
    message(FATAL_ERROR "the output does not match '${OUTPUT}':\n${out}${err}")
endif()
