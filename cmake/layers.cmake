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

# Precompiles the headers that nearly every file includes, and those given; it saves about a third of a file's time,
# which pays for a target of some size.
function(kingdom_precompile target)
    get_target_property(sources ${target} SOURCES)
    list(LENGTH sources count)
    if(count GREATER 7)
        target_precompile_headers(${target} PRIVATE <algorithm> <array> <cmath> <functional> <map> <memory> <optional>
                                  <set> <span> <string> <unordered_map> <vector> <fmt/format.h> <nlohmann/json_fwd.hpp> ${ARGN})
    endif()
endfunction()

# Makes the library `name` of every source below the current folder but a main.cpp.
# Further arguments are those of target_link_libraries.
function(kingdom_layer name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} ${ARGN})
    kingdom_precompile(${name})
endfunction()
