# Every target of ours compiles with the same warnings; CI turns them into errors.
function(steady_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(STEADY_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
