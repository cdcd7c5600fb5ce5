#pragma once

// Shared pieces of the libFuzzer targets: a quiet Qt log, a private HOME and
// XDG tree, the one application object, and a check that aborts with a
// readable reason so libFuzzer keeps the input that broke it. All but
// createApplication need Qt Core only (lumetra_fuzz_support); that one is in
// lumetra_fuzz_application.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace LumetraFuzz {

// Drops debug, info and warning lines (the checks under test log every
// rejected input, which would slow a run down to a crawl); fatal messages
// are still printed and abort.
void silenceQtLog();

// Points HOME and the XDG variables at a fresh folder under the temporary
// location, removed again at a normal exit. Must run before the application
// object exists. Returns the folder.
QString prepareIsolatedEnvironment();

// Creates the one QApplication of the process with the program's
// organisation and application names, which decide the standard locations.
void createApplication(const char* programName);

// The same with a QCoreApplication, for targets whose code needs no more.
void createCoreApplication(const char* programName);

// The organisation and application names alone.
void setApplicationIdentity();

// The input as UTF-8 text; invalid sequences become replacement characters,
// just as when the program reads a file or a path.
QString utf8(const std::uint8_t* data, std::size_t size);

[[noreturn]] void fail(const char* file, int line, const char* condition, const QString& detail);

} // namespace LumetraFuzz

// Unlike assert(), stays active in optimised builds.
#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::LumetraFuzz::fail(__FILE__, __LINE__, #condition, (detail));                                   \
    } while (false)
