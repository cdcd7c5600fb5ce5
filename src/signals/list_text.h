#pragma once

// The text of a delimited list, decoded chunk by chunk so that a long list
// is never held whole: UTF-8 with or without its mark, UTF-16 with its mark,
// or Windows-1251 where the bytes are no valid UTF-8.

#include <QCoreApplication>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTextDecoder;

enum class ListEncoding { Automatic, Utf8, Utf16, Windows1251 };

// "auto", "utf-8", "utf-16", "windows-1251": as the command line names them.
QString listEncodingName(ListEncoding encoding);
std::optional<ListEncoding> listEncodingFromName(const QString& name);

// Whether bytes are well-formed UTF-8, fed in pieces of any size.
class Utf8Check {
public:
    void feed(const char* bytes, qint64 size);
    bool valid() const { return valid_ && pending_ == 0; }
    // A byte so far broke the form (a sequence may still be open without it).
    bool failed() const { return !valid_; }

private:
    int pending_ = 0;   // continuation bytes still due
    unsigned minimum_ = 0; // smallest code point the sequence may encode
    unsigned codePoint_ = 0;
    bool valid_ = true;
};

class ListTextReader {
    Q_DECLARE_TR_FUNCTIONS(ListTextReader)
public:
    static constexpr qint64 kChunkBytes = 256 * 1024;

    // Reads from an open, seekable device; Automatic looks at the byte-order
    // mark and, without one, at the whole device for UTF-8 first.
    ListTextReader(QIODevice* device, ListEncoding encoding);
    ~ListTextReader();
    ListTextReader(const ListTextReader&) = delete;
    ListTextReader& operator=(const ListTextReader&) = delete;

    // The encoding in use (never Automatic).
    ListEncoding encoding() const { return encoding_; }
    // The next decoded piece; false at the end or when reading failed.
    bool read(QString* text);
    bool failed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }
    qint64 bytesRead() const;
    qint64 bytesTotal() const;

private:
    QIODevice* device_;
    ListEncoding encoding_;
    std::unique_ptr<QTextDecoder> decoder_;
    QString error_;
    qint64 start_ = 0;
};
