# The files compiled into the plug-in, in catalogue order. This list is the only place that
# names them: the generated arrays live in the namespace TarnwickResourceData, and the list is
# also written out as TarnwickResourceList.h, from which resources/BinaryData.h publishes the
# BinaryData catalogue with its own lookup.
set(TARNWICK_RESOURCE_FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/faceplate.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/dial_body_reference.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/button_80_unlit@4x.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/button_80_lit@4x.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/button_60_unlit@4x.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/button_60_lit@4x.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/help.json
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/synth_presets_system.json)

juce_add_binary_data(tarnwick_resources
    NAMESPACE TarnwickResourceData
    HEADER_NAME TarnwickResourceData.h
    SOURCES ${TARNWICK_RESOURCE_FILES})

# The generator's rule depends only on the list of file names, so an edited image, help text
# or preset bank would not be picked up. Make the rule depend on the files' contents as well.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_tarnwick_resources/JuceLibraryCode/BinaryData1.cpp
    APPEND
    DEPENDS ${TARNWICK_RESOURCE_FILES})

# One X (identifier, "file name") line per file. The identifier is made the way the binary-data
# generator makes it (blanks and dots become underscores, other characters are dropped, a
# leading digit gets an underscore); the catalogue refers to the generated arrays by it, so a
# disagreement fails the build.
set(TARNWICK_RESOURCE_ENTRIES "")
set(tarnwick_resource_identifiers "")
foreach(resource_file IN LISTS TARNWICK_RESOURCE_FILES)
    get_filename_component(resource_name "${resource_file}" NAME)
    if(resource_name MATCHES "[\"\\\\]")
        message(FATAL_ERROR "Resource file name ${resource_name} cannot be written as a C++ string")
    endif()
    string(REGEX REPLACE "[ .]" "_" resource_identifier "${resource_name}")
    string(REGEX REPLACE "[^A-Za-z0-9_]" "" resource_identifier "${resource_identifier}")
    if(resource_identifier MATCHES "^[0-9]")
        set(resource_identifier "_${resource_identifier}")
    endif()
    if(resource_identifier IN_LIST tarnwick_resource_identifiers)
        message(FATAL_ERROR "Resource files ${resource_name} and another share the identifier ${resource_identifier}")
    endif()
    list(APPEND tarnwick_resource_identifiers "${resource_identifier}")
    string(APPEND TARNWICK_RESOURCE_ENTRIES "    X (${resource_identifier}, \"${resource_name}\") \\\n")
endforeach()
string(APPEND TARNWICK_RESOURCE_ENTRIES "    /* end of list */")

set(tarnwick_resource_list_dir ${CMAKE_CURRENT_BINARY_DIR}/tarnwick_resource_list)
configure_file(${CMAKE_CURRENT_LIST_DIR}/TarnwickResourceList.h.in
               ${tarnwick_resource_list_dir}/TarnwickResourceList.h @ONLY)
target_include_directories(tarnwick_resources INTERFACE ${tarnwick_resource_list_dir})

# Linked into the VST3 module, a shared library.
set_target_properties(tarnwick_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(Tarnwick PRIVATE tarnwick_resources)
# Tests and benchmarks include resources/BinaryData.h, which includes the generated headers.
target_link_libraries(tarnwick_core INTERFACE tarnwick_resources)
