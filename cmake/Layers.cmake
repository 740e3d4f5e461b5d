# The layers (docs/layers.md): each folder of code is one library, and cmake/LayerList.cmake,
# read here, declares them all, with what each links.
#
# layer(<folder> <name> window-free|windowed [<link>...])
#   One row of the list: the layer in <folder> is the library corvella_<name> and links the
#   layers named <link> (by name, each declared in a row before this one). A window-free layer
#   links window-free ones only. The list is a row a layer so that a change of links is a
#   change of one line.
function(layer folder name kind)
    get_property(names GLOBAL PROPERTY CORVELLA_LAYER_NAMES)
    if(NOT kind MATCHES "^(window-free|windowed)$")
        message(FATAL_ERROR "Layer ${name}: the kind is window-free or windowed, not ${kind}")
    endif()
    if(name IN_LIST names)
        message(FATAL_ERROR "Layer ${name}: declared twice in cmake/LayerList.cmake")
    endif()
    set(libraries)
    foreach(link IN LISTS ARGN)
        if(NOT link IN_LIST names)
            message(FATAL_ERROR "Layer ${name} links ${link}: no row before it declares that "
                                "layer (cmake/LayerList.cmake is lowest first)")
        endif()
        get_property(linkKind GLOBAL PROPERTY CORVELLA_LAYER_KIND_${link})
        if(kind STREQUAL "window-free" AND linkKind STREQUAL "windowed")
            message(FATAL_ERROR "Layer ${name} is window-free but links ${link}, which is not")
        endif()
        list(APPEND libraries corvella_${link})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY CORVELLA_LAYER_NAMES ${name})
    set_property(GLOBAL APPEND PROPERTY CORVELLA_LAYER_FOLDERS ${folder})
    set_property(GLOBAL PROPERTY CORVELLA_LAYER_IN_${folder} ${name})
    set_property(GLOBAL PROPERTY CORVELLA_LAYER_KIND_${name} ${kind})
    set_property(GLOBAL PROPERTY CORVELLA_LAYER_LINKS_${name} ${libraries})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/LayerList.cmake)

# corvella_add_layers()
#   Adds the folder of every row, lowest first (with CORVELLA_LOGIC_ONLY, of the window-free
#   rows only), and fails where a folder did not make its row's library.
function(corvella_add_layers)
    get_property(folders GLOBAL PROPERTY CORVELLA_LAYER_FOLDERS)
    foreach(folder IN LISTS folders)
        get_property(name GLOBAL PROPERTY CORVELLA_LAYER_IN_${folder})
        get_property(kind GLOBAL PROPERTY CORVELLA_LAYER_KIND_${name})
        if(CORVELLA_LOGIC_ONLY AND kind STREQUAL "windowed")
            continue()
        endif()
        add_subdirectory(${folder})
        if(NOT TARGET corvella_${name})
            message(FATAL_ERROR "${folder}/CMakeLists.txt makes no corvella_${name} "
                                "(cmake/LayerList.cmake names it)")
        endif()
    endforeach()
endfunction()

# corvella_layer(<target> [INTERFACE|MODULE] SOURCES <file>... [PUBLIC <lib>...]
#                [PRIVATE <lib>...])
#
# The library of the layer folder it is called in: a static one (a header-only INTERFACE one,
# or the MODULE the executable loads), of the sources listed, linking the layers its row in
# cmake/LayerList.cmake names; PUBLIC and PRIVATE add what is not a layer (Qt's modules, the
# system's libraries). Code includes a header by its path from the top of the tree
# ("platform/core/IniFile.h"), but no library sees the whole tree: each gets an include root
# of its own under the build folder that holds its folder alone (a link to it), and passes it
# on to the libraries that link it. So a file sees the headers of its own folder and of the
# layers its library links, and an include that points up a layer names a file the compiler
# cannot find.
function(corvella_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "INTERFACE;MODULE" "" "SOURCES;PUBLIC;PRIVATE")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    get_property(name GLOBAL PROPERTY CORVELLA_LAYER_IN_${folder})
    if(NOT name)
        message(FATAL_ERROR "${folder}/ is no layer: give it a row in cmake/LayerList.cmake")
    endif()
    if(NOT target STREQUAL "corvella_${name}")
        message(FATAL_ERROR "${folder}/ makes ${target}, but its row in cmake/LayerList.cmake "
                            "names corvella_${name}")
    endif()
    foreach(library IN LISTS arg_PUBLIC arg_PRIVATE)
        if(library MATCHES "^corvella_")
            message(FATAL_ERROR "${target} links ${library} in ${folder}/CMakeLists.txt: a "
                                "layer's links are its row in cmake/LayerList.cmake")
        endif()
    endforeach()
    get_property(layers GLOBAL PROPERTY CORVELLA_LAYER_LINKS_${name})
    if(arg_INTERFACE)
        set(scope INTERFACE)
        add_library(${target} INTERFACE ${arg_SOURCES})
    else()
        set(scope PUBLIC)
        if(arg_MODULE)
            add_library(${target} MODULE ${arg_SOURCES})
        else()
            add_library(${target} STATIC ${arg_SOURCES})
        endif()
        target_link_libraries(${target} PRIVATE ${arg_PRIVATE})
    endif()
    # A folder that holds layers of its own (platform/browser/) passes on its own files only,
    # a link each: the layers inside it are seen by who links them.
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    get_property(folders GLOBAL PROPERTY CORVELLA_LAYER_FOLDERS)
    list(FILTER folders INCLUDE REGEX "^${folder}/")
    if(folders)
        # (A link to the whole folder, left by an older build, goes first: the files' links
        # would be written through it into the sources.)
        if(IS_SYMLINK ${root}/${folder})
            file(REMOVE ${root}/${folder})
        endif()
        file(MAKE_DIRECTORY ${root}/${folder})
        foreach(source IN LISTS arg_SOURCES)
            if(NOT IS_SYMLINK ${root}/${folder}/${source})
                file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source}
                     ${root}/${folder}/${source} SYMBOLIC)
            endif()
        endforeach()
    else()
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT IS_SYMLINK ${root}/${folder})
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
        endif()
    endif()
    target_include_directories(${target} ${scope} ${root})
    target_link_libraries(${target} ${scope} ${layers} ${arg_PUBLIC})
endfunction()
