# Hardening as in Debian's own packages, and builds that do not depend on
# where or when they were made.
#
# A position-independent executable, relocations read-only and bound at
# start (relro, now), stack protection for functions with arrays or
# addresses taken, format strings checked (a non-literal one without
# arguments is an error) and checked buffer functions (fortify needs the
# optimiser, so not in Debug builds). Release builds carry no debug
# information and the package strips the program as well.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_link_options(LINKER:-z,relro LINKER:-z,now)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

# The source and build folders never enter a release build (__FILE__,
# assertion texts): two checkouts in different places give the same
# program. The build folder is named second, since it may lie inside the
# source folder and the compiler tries the last map first. Debug builds keep
# full paths for the debugger. The times come from SOURCE_DATE_EPOCH in the
# build's environment, which scripts/package.sh sets from the last commit:
# the resource compiler and CPack read it there.
set(LUMETRA_RELEASE_CONFIG "$<OR:$<CONFIG:Release>,$<CONFIG:MinSizeRel>>")
add_compile_options(
    "$<${LUMETRA_RELEASE_CONFIG}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<${LUMETRA_RELEASE_CONFIG}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

# The resource compiler records SOURCE_DATE_EPOCH (without it, the files'
# times) in what it writes, but does not run again when only that changed,
# so a build after a new commit would keep the earlier time. Its outputs go
# whenever the build is configured with another time than they were made with.
set(LUMETRA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT "${LUMETRA_SOURCE_DATE_EPOCH}" STREQUAL "${LUMETRA_RESOURCES_SOURCE_DATE_EPOCH}")
    file(GLOB_RECURSE LUMETRA_STALE_RESOURCES LIST_DIRECTORIES false "${PROJECT_BINARY_DIR}/qrc_*.cpp")
    if(LUMETRA_STALE_RESOURCES)
        file(REMOVE ${LUMETRA_STALE_RESOURCES})
    endif()
    set(LUMETRA_RESOURCES_SOURCE_DATE_EPOCH "${LUMETRA_SOURCE_DATE_EPOCH}" CACHE INTERNAL
        "SOURCE_DATE_EPOCH the compiled-in resources were made with")
endif()
