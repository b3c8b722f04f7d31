# Helpers that keep every module's CMake short and alike.

# steady_module(name SOURCES ... DEPS ...): a static library of ours under src/.
function(steady_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    steady_warnings(${name})
endfunction()

# Component types register themselves from static initialisers, so every object of a library
# that holds components goes into the executable; otherwise the linker would drop registrations
# nothing calls. (Whole-archive linking would do the same, but CMake refuses it once one of these
# libraries is also a plain dependency of another.) The library itself is linked too, for its
# own dependencies; its members are already present, so none is pulled twice.
function(steady_link_components target)
    foreach(lib ${ARGN})
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
        target_link_libraries(${target} PRIVATE ${lib})
    endforeach()
endfunction()

# steady_test(name SOURCES ... LIBS ... [COMPONENT_LIBS ...]): a GoogleTest executable under tests/.
# Tests draw with Mesa's software GL: one thread, and no shader-cache thread (the leak checker
# cannot stop it at exit) and no cache files in the user's home.
function(steady_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;COMPONENT_LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} steady_testsupport GTest::gtest_main GTest::gmock)
    steady_link_components(${name} ${ARG_COMPONENT_LIBS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    steady_warnings(${name})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        PROPERTIES ENVIRONMENT "STEADY_DATA=${PROJECT_SOURCE_DIR}/data;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=0;MESA_SHADER_CACHE_DISABLE=true")
endfunction()

# The game's executable records as needed only the shared libraries it calls (Debian's compiler
# does so by default, others record every library named), so a start maps no more than it uses:
# each library loaded at start also slows every symbol lookup of the GL driver loaded after it.
# tests/platform/app/StartupLibraries.cmake checks the result.
function(steady_game_link_options target)
    target_link_options(${target} PRIVATE LINKER:--as-needed)
endfunction()
