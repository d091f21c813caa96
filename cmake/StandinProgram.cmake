# standin_add_program(<name> SOURCES <files...> LIBS <targets...> [IMPORTS <modules...>])
# A program of ours, or a tool the build runs: an executable that starts the libraries it links.
# IMPORTS are the modules the program imports, loaded before its WinMain as the loader would.
function(standin_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;IMPORTS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    standin_start_linked_libraries(${name} IMPORTS ${ARG_IMPORTS})
endfunction()
