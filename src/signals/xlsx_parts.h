#pragma once

// The pieces every part of an XLSX workbook is read with: an archive entry
// as a stream that stops at a limit, and its XML read token by token with a
// document type declaration refused. Private to the workbook's reader.

#include <QCoreApplication>
#include <QIODevice>
#include <QLoggingCategory>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <zip.h>

Q_DECLARE_LOGGING_CATEGORY(lcWorkbook)

namespace XlsxParts {

constexpr int kMaxColumns = 16384; // the widest sheet spreadsheets make

// One entry of the archive as a stream that stops at a limit, whatever the
// entry declares.
class EntryDevice : public QIODevice {
public:
    EntryDevice(zip_t* archive, zip_uint64_t index, qint64 limit) : limit_(limit)
    {
        file_ = zip_fopen_index(archive, index, 0);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            size_ = qint64(stat.size);
        if (file_)
            QIODevice::open(QIODevice::ReadOnly);
    }
    ~EntryDevice() override
    {
        if (file_)
            zip_fclose(file_);
    }

    bool opened() const { return file_ != nullptr; }
    bool overLimit() const { return overLimit_; }
    // Unpacked past what the archive declared: a damaged or forged entry.
    bool largerThanDeclared() const { return larger_; }
    bool isSequential() const override { return true; }
    qint64 unpacked() const { return unpacked_; }
    qint64 declaredSize() const { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!file_ || overLimit_)
            return -1;
        const zip_int64_t read = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (read < 0) {
            setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(file_))));
            return -1;
        }
        unpacked_ += read;
        if (unpacked_ > limit_ || unpacked_ > size_) {
            overLimit_ = true;
            larger_ = unpacked_ > size_;
            return -1;
        }
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_ = nullptr;
    qint64 limit_ = 0;
    qint64 unpacked_ = 0;
    qint64 size_ = 0;
    bool overLimit_ = false;
    bool larger_ = false;
};

// The next token, with a document type declaration refused.
bool nextToken(QXmlStreamReader& xml);
bool isElement(const QXmlStreamReader& xml, const char* name);
// The relationship id attribute (r:id), whatever prefix its namespace has.
QString relationshipId(const QXmlStreamReader& xml);
// Text of the <t> elements inside the current element (a shared or inline
// string), without phonetic runs; leaves the reader at its end.
QString stringItemText(QXmlStreamReader& xml);
// "AB12" → 27 (0-based column); -1 when no column is there.
int columnOfReference(QStringView reference);

// Reads an XML part token by token; false with a reason on any failure.
class PartReader {
    Q_DECLARE_TR_FUNCTIONS(XlsxWorkbook)
public:
    PartReader(zip_t* archive, qint64 index, const QString& name, qint64 limit)
        : device_(archive, zip_uint64_t(index), limit), name_(name)
    {
        xml_.setDevice(&device_);
    }
    bool opened() const { return device_.opened(); }
    QXmlStreamReader& xml() { return xml_; }
    EntryDevice& device() { return device_; }
    const EntryDevice& device() const { return device_; }

    // The reason the part could not be read, or empty.
    QString failure()
    {
        if (!device_.opened())
            return tr("Часть книги %1 не открывается (файл повреждён или зашифрован).").arg(name_);
        if (device_.largerThanDeclared())
            return tr("Часть книги %1 больше, чем указано в архиве: файл повреждён.").arg(name_);
        if (device_.overLimit())
            return tr("Часть книги %1 распаковывается в слишком большой объём: файл отклонён.").arg(name_);
        if (xml_.hasError() && xml_.errorString() == QLatin1String("DTD"))
            return tr("Часть книги %1 содержит объявление типа документа (DTD): такие файлы не читаются.").arg(name_);
        if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return tr("Часть книги %1 повреждена: %2 (строка %3).")
                .arg(name_, xml_.errorString())
                .arg(xml_.lineNumber());
        if (xml_.hasError())
            return tr("Часть книги %1 обрывается раньше конца.").arg(name_);
        return QString();
    }

private:
    EntryDevice device_;
    QXmlStreamReader xml_;
    QString name_;
};

} // namespace XlsxParts
