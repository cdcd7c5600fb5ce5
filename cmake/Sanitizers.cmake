# Instrumented builds. Included before any target exists, so the flags reach
# every library, the program and every test.
#
#   LUMETRA_SANITIZE       AddressSanitizer + UndefinedBehaviorSanitizer (gcc or clang)
#   LUMETRA_BUILD_FUZZERS  libFuzzer targets (clang only); the libraries get
#                          coverage instrumentation as well, see cmake/Fuzzers.cmake

option(LUMETRA_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUMETRA_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

# gcc leaves float-cast-overflow out of "undefined" (clang has it in): a
# double too large for the int it is converted to is undefined behaviour too,
# and the calculation turns doubles into counts.
set(LUMETRA_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)

if(LUMETRA_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "LUMETRA_BUILD_FUZZERS needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    # fuzzer-no-link adds the coverage feedback without libFuzzer's main();
    # only the fuzz targets link libFuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link ${LUMETRA_SANITIZER_FLAGS})
    add_link_options(-fsanitize=address,undefined)
elseif(LUMETRA_SANITIZE)
    add_compile_options(${LUMETRA_SANITIZER_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()
