# corvella_layer(<target> SOURCES <file>... [PUBLIC <lib>...] [PRIVATE <lib>...])
#
# One layer folder, one static library (docs/layers.md). Its sources are the files listed. Code
# includes a header by its path from the top of the tree ("platform/core/IniFile.h"), but no
# library sees the whole tree: each gets an include root of its own under the build folder that
# holds its folder alone (a link to it), and passes it on to the libraries that link it. So a
# file sees the headers of its own folder and of the layers its library links, and an include
# that points up a layer names a file the compiler cannot find.
function(corvella_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "INTERFACE" "" "SOURCES;PUBLIC;PRIVATE")
    if(arg_INTERFACE)
        add_library(${target} INTERFACE ${arg_SOURCES})
    else()
        add_library(${target} STATIC ${arg_SOURCES})
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    if(arg_INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${arg_PUBLIC})
    else()
        target_include_directories(${target} PUBLIC ${root})
        target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    endif()
endfunction()
