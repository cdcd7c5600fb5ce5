# Fails when a source under SOURCE_ROOT logs through Qt's default category
# (qDebug(), qInfo(), qWarning(), qCritical()) instead of a QLoggingCategory
# of its own, which users and the command line filter by name.
#   cmake -DSOURCE_ROOT=<src> [-DEXPECTED=<count>] -P check_logging.cmake
# With EXPECTED the run passes only when exactly that many calls are found
# (the check's own test, over a small file with known calls).

cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is required")
endif()

set(violations 0)
file(GLOB_RECURSE files ${SOURCE_ROOT}/*.h ${SOURCE_ROOT}/*.cpp)
foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${SOURCE_ROOT} ${file})
    # A name part before the call (qCWarning, myqDebug, QDebug) is no bare call.
    file(STRINGS ${file} calls REGEX "(^|[^A-Za-z0-9_])q(Debug|Info|Warning|Critical)[ \t]*\\(")
    foreach(line IN LISTS calls)
        string(STRIP "${line}" line)
        message("${shown}: logs without a category: ${line}")
        math(EXPR violations "${violations} + 1")
    endforeach()
endforeach()

if(DEFINED EXPECTED)
    if(NOT violations EQUAL EXPECTED)
        message(FATAL_ERROR "found ${violations} calls, expected ${EXPECTED}")
    endif()
    message("the check found the ${EXPECTED} known calls")
elseif(violations GREATER 0)
    message(FATAL_ERROR "${violations} lines log without a category (use qCDebug(lc…) and Q_LOGGING_CATEGORY)")
else()
    message("every log line names its category")
endif()
