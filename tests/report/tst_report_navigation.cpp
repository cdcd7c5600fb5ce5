// The report a reader finds the way in, read back from the PDF of the
// 40-source example in both formats and both languages: an outline with the
// summary, every source (its steps below it) and the totals; contents whose
// links lead to the pages they name; a running head on every page after the
// first; no page but the last less than a third full; and the file still
// sound (qpdf --check) with an ID that does not change with the run.

#include "support/lumetra_test_core.h"

#include "core/project_file.h"
#include "core/sizing_inputs.h"
#include "report/report_pdf_navigation.h"
#include "report/report_pdf_writer.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

QString runTool(const QString& tool, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(120000);
    if (exitCode)
        *exitCode = finished ? process.exitCode() : -1;
    if (!finished || (!exitCode && process.exitCode() != 0))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The example's inputs of one format, with names for two sources.
FormatInputs exampleInputs(StorageFormat format, QString* projectName)
{
    const ProjectFile::ReadResult read = ProjectFile::readFile(
        QStringLiteral(LUMETRA_SOURCE_DIR "/examples/power_station_40_sources.lumetra"),
        {RunSettings::defaults(StorageFormat::Format4X), RunSettings::defaults(StorageFormat::Format3X)});
    if (!read.ok())
        return FormatInputs();
    *projectName = read.document->name;
    FormatInputs inputs = read.document->inputs(format);
    inputs.sources[16].name = QStringLiteral("КП-3 Насосная");
    inputs.sources[29].name = QStringLiteral("Котёл <4> & «ввод»");
    return inputs;
}

// A4 landscape in points and the report's margin at top and bottom.
const double kPageHeight = 595.276;
const double kTopBottomMargin = 4.0 / 25.4 * 72.0;

struct Word {
    QRectF box;
    QString text;
};

// pdftotext -bbox: the words of every page, in reading order.
QVector<QVector<Word>> wordsPerPage(const QString& pdf)
{
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVector<QVector<Word>> pages;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString& page : boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QVector<Word> words;
        QRegularExpressionMatchIterator it = word.globalMatch(page);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            words.append({QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                 QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())),
                          match.captured(5)});
        }
        pages.append(words);
    }
    return pages;
}

// The text of one page as pdftotext -layout gives it, blank lines dropped.
QStringList pageLines(const QString& pdf, int page)
{
    const QString text = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                  QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                  QString::number(page), pdf, QStringLiteral("-")});
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

// Pages by object ("12 0 R" → 1-based number) from qpdf --json.
QHash<QString, int> pageNumbers(const QJsonObject& json)
{
    QHash<QString, int> numbers;
    for (const QJsonValue& page : json.value(QStringLiteral("pages")).toArray())
        numbers.insert(page[QStringLiteral("object")].toString(), page[QStringLiteral("pageposfrom1")].toInt());
    return numbers;
}

// An object by its reference ("12 0 R"), from qpdf --json=1.
QJsonValue objectOf(const QJsonObject& json, const QString& reference)
{
    return json.value(QStringLiteral("objects")).toObject().value(reference);
}

// A value that may be a reference to it.
QJsonValue resolved(const QJsonObject& json, const QJsonValue& value)
{
    return value.isString() && value.toString().endsWith(QStringLiteral(" R")) ? objectOf(json, value.toString())
                                                                                : value;
}

} // namespace

Q_DECLARE_METATYPE(StorageFormat)

class TestReportNavigation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* tool : {"qpdf", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("qpdf and pdftotext (poppler-utils) are needed");
        }
    }

    void fortySourcesReport_data()
    {
        QTest::addColumn<StorageFormat>("format");
        QTest::addColumn<bool>("english");
        QTest::newRow("4X ru") << StorageFormat::Format4X << false;
        QTest::newRow("4X en") << StorageFormat::Format4X << true;
        QTest::newRow("3X ru") << StorageFormat::Format3X << false;
        QTest::newRow("3X en") << StorageFormat::Format3X << true;
    }

    void fortySourcesReport()
    {
        QFETCH(StorageFormat, format);
        QFETCH(bool, english);
        const std::unique_ptr<LumetraTest::EnglishCatalogue> catalogue =
            english ? std::make_unique<LumetraTest::EnglishCatalogue>() : nullptr;
        const QString sourceWord = english ? QStringLiteral("Source %1") : QStringLiteral("Источник %1");
        const QString continued = english ? QStringLiteral("(continued)") : QStringLiteral("(продолжение)");
        const QString formatName = storageFormatName(format);

        QString projectName;
        const FormatInputs inputs = exampleInputs(format, &projectName);
        QCOMPARE(inputs.sources.size(), 40);
        const CalculationRun run = SizingCalculation::calculate(inputs);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        ReportPdfWriter writer;
        writer.setProjectName(projectName);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Успешно сгенерирован отчет")));
        QVERIFY(writer.write(run, path));

        int checkStatus = -1;
        const QString check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &checkStatus);
        QVERIFY2(checkStatus == 0, qPrintable(check));

        const QJsonObject json =
            QJsonDocument::fromJson(runTool(QStringLiteral("qpdf"), {QStringLiteral("--json=1"), path}).toUtf8())
                .object();
        const QHash<QString, int> pages = pageNumbers(json);
        const int pageCount = pages.size();
        QVERIFY2(pageCount > 40, qPrintable(QString::number(pageCount)));
        const QVector<QVector<Word>> words = wordsPerPage(path);
        QCOMPARE(words.size(), pageCount);
        const auto pageText = [&words](int page) {
            QStringList texts;
            for (const Word& word : words.at(page - 1))
                texts << word.text;
            return texts.join(QLatin1Char(' '));
        };

        // The outline: summary, contents, sources table, parameters, every
        // source with its steps one level down, the totals; each where its heading is.
        const QJsonArray outline = json.value(QStringLiteral("outlines")).toArray();
        QStringList titles;
        QHash<QString, int> pageOfTitle;
        for (const QJsonValue& entry : outline) {
            const QString title = entry[QStringLiteral("title")].toString();
            titles << title;
            pageOfTitle.insert(title, entry[QStringLiteral("destpageposfrom1")].toInt());
        }
        QCOMPARE(titles.size(), 4 + 40 + 1);
        QVERIFY(titles.first().startsWith(english ? QStringLiteral("Summary") : QStringLiteral("Сводка")));
        QCOMPARE(titles.last(), english ? QStringLiteral("Total result") : QStringLiteral("Общий результат"));
        QCOMPARE(pageOfTitle.value(titles.first()), 1);
        for (int number = 1; number <= 40; ++number) {
            const QJsonObject entry = outline.at(3 + number).toObject();
            QString title = sourceWord.arg(number);
            if (!inputs.sources.at(number - 1).name.isEmpty())
                title += QStringLiteral(" — ") + inputs.sources.at(number - 1).name;
            QCOMPARE(entry[QStringLiteral("title")].toString(), title);
            const int page = entry[QStringLiteral("destpageposfrom1")].toInt();
            QVERIFY2(pageText(page).contains(sourceWord.arg(number)), qPrintable(title));
            // The steps, one level down, in order, on the source's pages.
            const QJsonArray steps = entry[QStringLiteral("kids")].toArray();
            QVERIFY2(steps.size() >= 9, qPrintable(title));
            int previous = page;
            for (int step = 0; step < steps.size(); ++step) {
                const QString stepTitle = steps.at(step)[QStringLiteral("title")].toString();
                QVERIFY2(stepTitle.startsWith(QString::number(step + 1) + QStringLiteral(". ")), qPrintable(stepTitle));
                const int stepPage = steps.at(step)[QStringLiteral("destpageposfrom1")].toInt();
                QVERIFY2(stepPage >= previous, qPrintable(stepTitle));
                QVERIFY2(pageText(stepPage).contains(stepTitle.section(QLatin1Char(' '), 1, 2)), qPrintable(stepTitle));
                previous = stepPage;
            }
        }

        // The contents: a link on each of its rows leads to the page the row names.
        const int contentsPage = pageOfTitle.value(english ? QStringLiteral("Contents") : QStringLiteral("Содержание"));
        QVERIFY(contentsPage >= 1 && contentsPage <= 2);
        const QJsonArray annotations =
            resolved(json, objectOf(json, pages.key(contentsPage))[QStringLiteral("/Annots")]).toArray();
        // The summary, the sources table, the parameters, the 40 sources and the totals.
        QCOMPARE(annotations.size(), 3 + 40 + 1);
        QSet<int> linkedPages;
        for (const QJsonValue& reference : annotations) {
            const QJsonObject link = objectOf(json, reference.toString()).toObject();
            QCOMPARE(link.value(QStringLiteral("/Subtype")).toString(), QStringLiteral("/Link"));
            const int target = pages.value(link.value(QStringLiteral("/Dest")).toArray().at(0).toString());
            QVERIFY(target >= 1);
            const QJsonArray rect = resolved(json, link.value(QStringLiteral("/Rect"))).toArray();
            const QRectF area(QPointF(rect.at(0).toDouble(), kPageHeight - rect.at(3).toDouble()),
                              QPointF(rect.at(2).toDouble(), kPageHeight - rect.at(1).toDouble()));
            // The words inside the link: the entry's title and, last, its page number.
            QStringList inside;
            for (const Word& word : words.at(contentsPage - 1)) {
                if (area.adjusted(-1, -1, 1, 1).contains(word.box.center()))
                    inside << word.text;
            }
            QVERIFY2(inside.size() >= 2, qPrintable(inside.join(QLatin1Char(' '))));
            QCOMPARE(inside.last().toInt(), target);
            const QString title = QStringList(inside.mid(0, inside.size() - 1)).join(QLatin1Char(' '));
            QVERIFY2(pageText(target).contains(title.left(20)), qPrintable(title));
            linkedPages.insert(target);
        }
        QCOMPARE(linkedPages.contains(pageOfTitle.value(titles.last())), true);

        // A running head on every page after the first: the project, the
        // format and the section the page continues.
        bool namedSourceContinued = false;
        for (int page = 2; page <= pageCount; ++page) {
            const QString head = pageLines(path, page).value(0);
            QVERIFY2(head.startsWith(projectName + QStringLiteral(" · ") + formatName),
                     qPrintable(QStringLiteral("page %1: %2").arg(page).arg(head)));
            namedSourceContinued = namedSourceContinued
                || head.endsWith(sourceWord.arg(17) + QStringLiteral(" — КП-3 Насосная ") + continued);
        }
        QVERIFY(namedSourceContinued);
        QVERIFY(!pageLines(path, 1).value(0).contains(QStringLiteral(" · ") + formatName));

        // No page but the last less than a third full: the foot of its last
        // line of text (head and page number aside) against the body's height.
        const double bandHeight = 16.5;
        const double bodyTop = kTopBottomMargin + bandHeight;
        const double bodyBottom = kPageHeight - kTopBottomMargin - bandHeight;
        for (int page = 1; page < pageCount; ++page) {
            double foot = bodyTop;
            for (const Word& word : words.at(page - 1)) {
                if (word.box.top() >= bodyTop - 2.0 && word.box.bottom() <= bodyBottom + 2.0)
                    foot = std::max(foot, word.box.bottom());
            }
            const double fill = (foot - bodyTop) / (bodyBottom - bodyTop);
            QVERIFY2(fill >= 1.0 / 3.0, qPrintable(QStringLiteral("page %1 of %2: %3").arg(page).arg(pageCount).arg(fill)));
        }
    }

    // The outline and links are added to what Qt wrote; the same input
    // gives the same bytes (the ID comes from the content), a destination
    // beyond the last page is refused.
    void navigationIsDeterministic()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            QPainter painter(&pdf);
            painter.drawText(100, 100, QStringLiteral("one"));
            pdf.newPage();
            painter.drawText(100, 100, QStringLiteral("two"));
        }
        const QVector<ReportPdfNavigation::Bookmark> bookmarks{
            {QStringLiteral("Источник 1 — «КП»"), 1, {0, 10.0}}, {QStringLiteral("1. Шаг"), 2, {1, 20.0}}};
        const QVector<ReportPdfNavigation::Link> links{{0, QRectF(10, 10, 100, 12), {1, 20.0}}};
        const QByteArray once = ReportPdfNavigation::addNavigation(buffer.data(), bookmarks, links);
        QCOMPARE(ReportPdfNavigation::addNavigation(buffer.data(), bookmarks, links), once);
        QVERIFY(once.contains("/ID"));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("n.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(once) == once.size());
        file.close();
        const QJsonObject json =
            QJsonDocument::fromJson(runTool(QStringLiteral("qpdf"), {QStringLiteral("--json=1"), path}).toUtf8())
                .object();
        const QJsonArray outline = json.value(QStringLiteral("outlines")).toArray();
        QCOMPARE(outline.size(), 1);
        QCOMPARE(outline.at(0)[QStringLiteral("title")].toString(), bookmarks.at(0).title);
        QCOMPARE(outline.at(0)[QStringLiteral("destpageposfrom1")].toInt(), 1);
        QCOMPARE(outline.at(0)[QStringLiteral("kids")].toArray().at(0)[QStringLiteral("destpageposfrom1")].toInt(), 2);

        bool refused = false;
        try {
            ReportPdfNavigation::addNavigation(buffer.data(), {{QStringLiteral("x"), 1, {5, 0.0}}}, {});
        } catch (const std::exception&) {
            refused = true;
        }
        QVERIFY(refused);
    }
};

LUMETRA_GUI_TEST_MAIN(TestReportNavigation)
#include "tst_report_navigation.moc"
