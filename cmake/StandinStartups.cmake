# Start-ups: what a library does when a process starts (it registers its script steps, modules,
# interfaces and the like), called as a loader calls each library's entry, lower libraries first.
# Every executable built by our functions gets a generated source that defines
# standin::machine::startLinkedLibraries, which calls the start-ups of the libraries it links; the
# machine calls it once. An executable that links the machine without it does not link.

# standin_library_start(<target> <function>): the library's start-up, a function without
# arguments named with its namespaces (standin_add_library's START).
function(standin_library_start target function)
    set_property(TARGET ${target} PROPERTY STANDIN_START ${function})
endfunction()

# standin_start_linked_libraries(<executable> [IMPORTS <modules...>]): the executable starts the
# libraries it links; IMPORTS are the modules it imports, loaded before its WinMain.
function(standin_start_linked_libraries name)
    cmake_parse_arguments(ARG "" "" "IMPORTS" ${ARGN})
    set_property(TARGET ${name} PROPERTY STANDIN_IMPORTS ${ARG_IMPORTS})
    set_property(GLOBAL APPEND PROPERTY STANDIN_EXECUTABLES ${name})
endfunction()

# Appends target and every library it links to the global list STANDIN_LINK_ORDER, each after
# the libraries it links.
function(standin_visit_links target)
    get_property(seen GLOBAL PROPERTY STANDIN_LINK_SEEN)
    if(target IN_LIST seen)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY STANDIN_LINK_SEEN ${target})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS links interface)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(TARGET "${item}")
            standin_visit_links(${item})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY STANDIN_LINK_ORDER ${target})
endfunction()

# The source of startLinkedLibraries for one executable that links the machine.
function(standin_write_startups name)
    set_property(GLOBAL PROPERTY STANDIN_LINK_SEEN)
    set_property(GLOBAL PROPERTY STANDIN_LINK_ORDER)
    standin_visit_links(${name})
    get_property(order GLOBAL PROPERTY STANDIN_LINK_ORDER)
    if(NOT machine IN_LIST order)
        return()
    endif()
    set(declarations)
    set(calls)
    foreach(library IN LISTS order)
        get_target_property(start ${library} STANDIN_START)
        if(NOT start)
            continue()
        endif()
        string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${start}")
        if(qualified)
            string(APPEND declarations "namespace ${CMAKE_MATCH_1} {\nvoid ${CMAKE_MATCH_2}();\n}\n")
        else()
            string(APPEND declarations "void ${start}();\n")
        endif()
        string(APPEND calls "    ::${start}(); // ${library}\n")
    endforeach()
    get_target_property(imports ${name} STANDIN_IMPORTS)
    if(imports)
        list(TRANSFORM imports REPLACE "(.+)" "\"\\1\"")
        list(JOIN imports ", " imports)
        string(APPEND declarations "namespace standin::kernel32 {
void declareImports(std::initializer_list<std::string_view> modules);
}\n")
        string(APPEND calls "    standin::kernel32::declareImports({${imports}});\n")
    endif()
    set(source ${CMAKE_BINARY_DIR}/startups/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
"// Made by the build for ${name}: the start-ups of the libraries it links, each after the
// libraries it links.
#include <initializer_list>
#include <string_view>

namespace standin::machine {
void startLinkedLibraries();
}
${declarations}
void standin::machine::startLinkedLibraries() {
${calls}}
")
    target_sources(${name} PRIVATE ${source})
endfunction()

# Once every target exists (the end of the top-level configure), each executable gets its source.
function(standin_write_all_startups)
    get_property(executables GLOBAL PROPERTY STANDIN_EXECUTABLES)
    foreach(name IN LISTS executables)
        standin_write_startups(${name})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL standin_write_all_startups)
