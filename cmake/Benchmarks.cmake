# Benchmarks live in bench/ and stay out of the test suite: timing figures
# depend on the machine, so they are run and read by hand (bench/run.sh).
option(LUMETRA_BUILD_BENCHMARKS "Build the benchmarks in bench/ (not part of the test suite)" OFF)

if(LUMETRA_BUILD_BENCHMARKS)
    add_subdirectory(bench)
endif()
