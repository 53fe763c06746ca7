# The eight files compiled into the plug-in, in catalogue order. The generated arrays live in
# the namespace TarnwickResourceData; resources/BinaryData.h publishes them as the BinaryData
# catalogue with its own lookup.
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

# Linked into the VST3 module, a shared library.
set_target_properties(tarnwick_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(Tarnwick PRIVATE tarnwick_resources)
# Tests and benchmarks include resources/BinaryData.h, which includes the generated header.
target_link_libraries(tarnwick_core INTERFACE tarnwick_resources)
