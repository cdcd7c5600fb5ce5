/*
 * Turns a device's bytes into text in two stages. The constructor settles the encoding from the
 * byte-order mark, the caller's choice or a UTF-8 scan, leaves the device just past a mark of that
 * encoding, and makes the decoder; read() then hands out one decoded chunk per call. Both stages
 * share the device position, the decoder state and error_, so nothing else may move the device
 * meanwhile, and an error in either one ends the reading.
 */
#include "signals/list_text.h"

#include <QByteArray>
#include <QTextCodec>
#include <QTextDecoder>

namespace {

struct EncodingEntry {
    ListEncoding encoding;
    const char* name;
};
const EncodingEntry kEncodings[] = {
    {ListEncoding::Automatic, "auto"},
    {ListEncoding::Utf8, "utf-8"},
    {ListEncoding::Utf16, "utf-16"},
    {ListEncoding::Windows1251, "windows-1251"},
};

enum class Mark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

Mark byteOrderMark(const QByteArray& head, int* length)
{
    if (head.startsWith("\xEF\xBB\xBF")) {
        *length = 3;
        return Mark::Utf8;
    }
    if (head.startsWith("\xFF\xFE")) {
        *length = 2;
        return Mark::Utf16LittleEndian;
    }
    if (head.startsWith("\xFE\xFF")) {
        *length = 2;
        return Mark::Utf16BigEndian;
    }
    *length = 0;
    return Mark::None;
}

} // namespace

QString listEncodingName(ListEncoding encoding)
{
    for (const EncodingEntry& entry : kEncodings) {
        if (entry.encoding == encoding)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

std::optional<ListEncoding> listEncodingFromName(const QString& name)
{
    QString wanted = name.trimmed().toLower();
    if (wanted == QLatin1String("utf8"))
        wanted = QStringLiteral("utf-8");
    else if (wanted == QLatin1String("utf16"))
        wanted = QStringLiteral("utf-16");
    else if (wanted == QLatin1String("cp1251"))
        wanted = QStringLiteral("windows-1251");
    for (const EncodingEntry& entry : kEncodings) {
        if (wanted == QLatin1String(entry.name))
            return entry.encoding;
    }
    return std::nullopt;
}

// State lives in the members, so a sequence may be cut between two calls. Example: D1 81 sets
// pending_ 1 and codePoint_ 0x11, then gives 0x11 << 6 | 0x01 = 0x441, above minimum_ 0x80, and is
// accepted.
void Utf8Check::feed(const char* bytes, qint64 size)
{
    for (qint64 i = 0; i < size && valid_; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (pending_ > 0) {
            if ((byte & 0xC0) != 0x80) {
                valid_ = false;
                break;
            }
            codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
            // Judged once the last continuation byte is in: overlong forms (C0 AF would give 0x2F,
            // below 0x80), values past 0x10FFFF and surrogates are no UTF-8.
            if (--pending_ == 0
                && (codePoint_ < minimum_ || codePoint_ > 0x10FFFF || (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)))
                valid_ = false;
            continue;
        }
        if (byte < 0x80)
            continue;
        if ((byte & 0xE0) == 0xC0) {
            pending_ = 1;
            minimum_ = 0x80;
            codePoint_ = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            pending_ = 2;
            minimum_ = 0x800;
            codePoint_ = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            pending_ = 3;
            minimum_ = 0x10000;
            codePoint_ = byte & 0x07;
        } else {
            valid_ = false;
        }
    }
}

ListTextReader::ListTextReader(QIODevice* device, ListEncoding encoding)
    : device_(device), encoding_(encoding)
{
    // Peeking leaves the position alone, so the scan below still sees these bytes.
    const QByteArray head = device_->peek(4);
    int markLength = 0;
    const Mark mark = byteOrderMark(head, &markLength);
    QByteArray codecName;
    if (encoding_ == ListEncoding::Automatic) {
        if (mark == Mark::Utf8) {
            encoding_ = ListEncoding::Utf8;
        } else if (mark == Mark::Utf16LittleEndian || mark == Mark::Utf16BigEndian) {
            encoding_ = ListEncoding::Utf16;
        } else {
            // A file is read as Windows-1251 only if it is no valid UTF-8.
            Utf8Check check;
            QByteArray chunk(int(kChunkBytes), Qt::Uninitialized);
            qint64 size = 0;
            while (!check.failed() && (size = device_->read(chunk.data(), kChunkBytes)) > 0)
                check.feed(chunk.constData(), size);
            if (size < 0)
                error_ = tr("Файл прочитан не до конца: %1").arg(device_->errorString());
            // valid() also refuses a sequence left open at the end of the device, which failed()
            // does not report.
            encoding_ = check.valid() ? ListEncoding::Utf8 : ListEncoding::Windows1251;
            if (error_.isEmpty() && !device_->seek(0))
                error_ = tr("Файл не удалось прочитать заново с начала.");
        }
    }
    switch (encoding_) {
    case ListEncoding::Utf16:
        // Chosen UTF-16 without a mark is taken as little-endian.
        codecName = mark == Mark::Utf16BigEndian ? "UTF-16BE" : "UTF-16LE";
        break;
    case ListEncoding::Windows1251:
        codecName = "windows-1251";
        break;
    default:
        codecName = "UTF-8";
        break;
    }
    // The mark is no text; another encoding's mark-like bytes are.
    const bool skipMark = (mark == Mark::Utf8 && encoding_ == ListEncoding::Utf8)
        || ((mark == Mark::Utf16LittleEndian || mark == Mark::Utf16BigEndian) && encoding_ == ListEncoding::Utf16);
    if (skipMark && error_.isEmpty())
        device_->read(markLength);
    start_ = device_->pos();
    QTextCodec* codec = QTextCodec::codecForName(codecName);
    if (!codec) {
        error_ = tr("Кодировка %1 недоступна.").arg(QString::fromLatin1(codecName));
        return;
    }
    // The codec name fixes the byte order and a mark of this encoding is already passed, so the
    // decoder is told to look for no header.
    decoder_.reset(codec->makeDecoder(QTextCodec::IgnoreHeader));
}

ListTextReader::~ListTextReader() = default;

// False means either the end or a failure; failed() tells them apart. A character split between
// chunks is completed by the next call, as the decoder keeps its started bytes.
bool ListTextReader::read(QString* text)
{
    text->clear();
    if (!error_.isEmpty() || !decoder_)
        return false;
    QByteArray chunk(int(kChunkBytes), Qt::Uninitialized);
    const qint64 size = device_->read(chunk.data(), kChunkBytes);
    if (size < 0)
        error_ = tr("Файл прочитан не до конца: %1").arg(device_->errorString());
    if (size <= 0)
        return false;
    // Cuts off the uninitialised rest of the buffer after a short read.
    chunk.resize(int(size));
    *text = decoder_->toUnicode(chunk);
    return true;
}

// Counts from the start of the device, mark included, to match bytesTotal().
qint64 ListTextReader::bytesRead() const
{
    return device_->pos();
}

qint64 ListTextReader::bytesTotal() const
{
    return device_->size();
}
