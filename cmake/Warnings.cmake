# Every target of ours compiles with the same warnings; CI turns them into errors.
function(steady_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # GCC 12's -Wrestrict misreads the standard library's own string concatenation once it is
    # inlined at -O3 (the release build), warning on plain `"a" + s + "b"`; it reports nothing real.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(STEADY_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
