# Everything that the programs read at run time lies in this folder beside them (see base/paths.h).
set(KINGDOM_DATA_DIR ${PROJECT_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${KINGDOM_DATA_DIR})

# Built before anything that runs the client; each baker adds its own target to it.
add_custom_target(data ALL)

# Shows a source folder or file in the data folder under `name`, without copying it.
function(kingdom_link_data source name)
    cmake_path(GET name PARENT_PATH parent)
    file(MAKE_DIRECTORY ${KINGDOM_DATA_DIR}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${source} ${KINGDOM_DATA_DIR}/${name} SYMBOLIC)
endfunction()

# Makes the library `name` of every source below the current folder but a main.cpp.
# Further arguments are those of target_link_libraries.
function(kingdom_layer name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} ${ARGN})
endfunction()
