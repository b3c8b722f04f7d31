# Fails when the dynamic loader maps one of FORBIDDEN (a |-separated list of library name
# fragments) before GAME's main: each library loaded at start costs every start, and slows every
# symbol lookup of the GL driver loaded after it.
#   cmake -DGAME=... -DFORBIDDEN="libcurl|libssl" -P StartupLibraries.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_TRACE_LOADED_OBJECTS=1 "${GAME}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR out STREQUAL "")
    message(FATAL_ERROR "the loader could not list the libraries of ${GAME} (exit ${code}):\n${err}")
endif()
string(REPLACE "|" ";" forbidden "${FORBIDDEN}")
foreach(name ${forbidden})
    string(REGEX MATCH "[^\n]*${name}[^\n]*" line "${out}")
    if(line)
        message(FATAL_ERROR "${GAME} loads ${name} at start:\n${line}")
    endif()
endforeach()
