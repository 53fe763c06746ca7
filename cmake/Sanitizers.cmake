# Sanitizer and fuzzing builds. Included before any target is declared, so the flags reach
# every target of the tree: the plug-in's shared code, the framework modules compiled into it,
# the VST3 bundle, the standalone app, the tests and the fuzz targets. The default build
# (TARNWICK_SANITIZE empty, TARNWICK_FUZZ off) is left exactly as it was.
#
#   TARNWICK_SANITIZE=address   AddressSanitizer + UndefinedBehaviorSanitizer (UB is fatal)
#   TARNWICK_SANITIZE=thread    ThreadSanitizer
#   TARNWICK_FUZZ=ON            libFuzzer targets under tests/fuzz (clang only); implies address
#
# A sanitizer needs every object built with it, so use a fresh build folder per setting
# (scripts/sanitize.sh and scripts/fuzz.sh do).

set(TARNWICK_SANITIZE "" CACHE STRING "Build everything with a sanitizer: address (ASan+UBSan) or thread (TSan)")
set_property(CACHE TARNWICK_SANITIZE PROPERTY STRINGS "" address thread)
option(TARNWICK_FUZZ "Build the libFuzzer targets (needs clang; implies TARNWICK_SANITIZE=address)" OFF)

if(TARNWICK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TARNWICK_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
    endif()
    if(TARNWICK_SANITIZE STREQUAL "")
        set(TARNWICK_SANITIZE address CACHE STRING "" FORCE)
    elseif(NOT TARNWICK_SANITIZE STREQUAL "address")
        message(FATAL_ERROR "TARNWICK_FUZZ works with TARNWICK_SANITIZE=address only")
    endif()
endif()

# A loadable plug-in module (linked with --no-undefined by the framework) takes the sanitizer
# runtime from the sanitized executable that loads it, as clang links that runtime into
# executables only; so the module may leave the runtime's symbols undefined.
function(tarnwick_sanitized_module target)
    if(NOT TARNWICK_SANITIZE STREQUAL "" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_link_options(${target} PRIVATE -Wl,-z,undefs)
    endif()
endfunction()

if(TARNWICK_SANITIZE STREQUAL "")
    return()
endif()

if(TARNWICK_SANITIZE STREQUAL "address")
    set(tarnwick_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    # Every tree is Release, where the framework's assertions are compiled out. This tree logs
    # them instead ("JUCE Assertion failure in <file>:<line>"), and the test mains turn such a
    # line into a failure of the running test.
    add_compile_definitions(JUCE_LOG_ASSERTIONS=1)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Known-benign framework spots, each explained in the file. ccache does not hash the
        # list's contents, so its hash rides on the command line: an edited list rebuilds.
        set(tarnwick_ignorelist ${CMAKE_CURRENT_SOURCE_DIR}/tests/sanitizers/ubsan-ignorelist.txt)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tarnwick_ignorelist})
        file(MD5 ${tarnwick_ignorelist} tarnwick_ignorelist_hash)
        add_compile_options(-fsanitize-ignorelist=${tarnwick_ignorelist})
        add_compile_definitions(TARNWICK_UBSAN_IGNORELIST_${tarnwick_ignorelist_hash})
    endif()
elseif(TARNWICK_SANITIZE STREQUAL "thread")
    set(tarnwick_sanitizer_flags -fsanitize=thread)
else()
    message(FATAL_ERROR "TARNWICK_SANITIZE must be empty, address or thread (got '${TARNWICK_SANITIZE}')")
endif()

# Readable stacks in reports.
list(APPEND tarnwick_sanitizer_flags -fno-omit-frame-pointer -g)

add_compile_options(${tarnwick_sanitizer_flags})
add_link_options(${tarnwick_sanitizer_flags})

if(TARNWICK_FUZZ)
    # Coverage feedback for libFuzzer everywhere; only the fuzz targets link its main().
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Code can ask whether it runs under a sanitizer (the allocation counter steps aside there,
# since the sanitizer owns malloc).
add_compile_definitions(TARNWICK_SANITIZED_BUILD=1)
