# libFuzzer targets (LUMETRA_BUILD_FUZZERS, declared with the sanitizer
# options because the instrumentation has to reach every library). Build them
# in a folder of their own, configured with clang++; scripts/fuzz.sh shows how.
#
#   cmake --build <dir> --target lumetra_fuzzers
#
# Each target is a program that takes libFuzzer's usual arguments; the seed
# corpus of <name> is fuzz/corpus/<name>, dictionaries are fuzz/*.dict.

if(NOT LUMETRA_BUILD_FUZZERS)
    return()
endif()

add_library(lumetra_fuzz_support STATIC fuzz/fuzz_support.h fuzz/fuzz_support.cpp)
target_link_libraries(lumetra_fuzz_support PUBLIC Qt5::Core)
# The full application object, for the readers of stored settings and projects.
add_library(lumetra_fuzz_application STATIC fuzz/fuzz_application.cpp)
target_link_libraries(lumetra_fuzz_application PUBLIC lumetra_fuzz_support Qt5::Widgets)

add_custom_target(lumetra_fuzzers)

# lumetra_add_fuzzer(<name> <libraries...>): fuzz/<name>.cpp linked with libFuzzer.
function(lumetra_add_fuzzer name)
    add_executable(${name} fuzz/${name}.cpp)
    target_link_libraries(${name} PRIVATE lumetra_fuzz_support ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(lumetra_fuzzers ${name})
endfunction()

# The report's text pieces need Qt Core alone.
lumetra_add_fuzzer(fuzz_format_number lumetra_report_text lumetra_core)
lumetra_add_fuzzer(fuzz_escape_html lumetra_report_text)
lumetra_add_fuzzer(fuzz_sanitize_html lumetra_report_text)
lumetra_add_fuzzer(fuzz_validate_file_path lumetra_report_text)
lumetra_add_fuzzer(fuzz_validate_content lumetra_report_text)
lumetra_add_fuzzer(fuzz_settings_reader lumetra_storage lumetra_fuzz_application)
lumetra_add_fuzzer(fuzz_project_reader lumetra_core lumetra_fuzz_application)
