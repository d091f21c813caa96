# The tests of a library see its private src/ folder, as the library itself does.
function(standin_see_private_folder name)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    endif()
endfunction()

# standin_add_test(<name> SOURCES <files...> LIBS <targets...> [X_SCREEN])
# One GoogleTest executable; every test runs headless and boots its own machine on the virtual
# clock (Machine::resetForTest, bootMachine), whatever the environment says. X_SCREEN: its tests
# open windows and read them back from the X server's screen, so they run one at a time.
function(standin_add_test name)
    cmake_parse_arguments(ARG "X_SCREEN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    standin_start_linked_libraries(${name})
    standin_see_private_folder(${name})
    set(screen)
    if(ARG_X_SCREEN)
        set(screen RESOURCE_LOCK x_screen)
    endif()
    # The lock goes first: the discovery splits the environment's list, and a property after it
    # would be misread.
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${screen} ENVIRONMENT STANDIN_HOST=headless)
endfunction()

# standin_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <dir>)
# A libFuzzer target, built only with STANDIN_FUZZ (clang). Its ctest entry replays every file of
# CORPUS once (seeds and the named regression files of crashes found earlier), with no timed run;
# scripts/fuzz runs the timed fuzzing of every target, listed in <build>/fuzz-targets.txt.
function(standin_add_fuzzer name)
    if(NOT STANDIN_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    standin_start_linked_libraries(${name})
    standin_see_private_folder(${name})
    add_test(NAME ${name}
        COMMAND ${name} -runs=0 -timeout=10 -rss_limit_mb=2048
                -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}- ${ARG_CORPUS})
    # A fuzz target uses the machine the environment makes, as scripts/fuzz runs it.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "STANDIN_HOST=headless;STANDIN_CLOCK=virtual")
    set_property(GLOBAL APPEND PROPERTY STANDIN_FUZZERS "${name} $<TARGET_FILE:${name}> ${ARG_CORPUS}")
endfunction()
