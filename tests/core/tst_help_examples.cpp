// The worked examples of the help sites against the engine: every formula
// line a page prints for an example must be what the report prints for the
// same inputs, in the page's language, so the pages cannot drift from the
// program. The Russian site is resources/docs, the English one
// resources/docs/en; an example's id is its site's own.
//
// A screen page declares each example's inputs in a data block
//   <script type="application/json" class="worked-example" data-example="ID">
//   {"format": "4X" | "3X", "source": {SourceConfig fields}, "database": {DatabaseConfig fields}}
//   </script>
// (fields left out keep the records' defaults) and marks the formula blocks
// of that example with <div class="formula example" data-example="ID">. The
// printable twins and the whole-manual page carry the same blocks without the
// data, and are checked against the inputs of the screen pages.

#include "support/lumetra_test_core.h"

#include "core/memory_calculator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const QString kDocs = QStringLiteral(LUMETRA_SOURCE_DIR "/resources/docs");
// The folders of the sites below kDocs: Russian, English.
const QStringList kSites = {QString(), QStringLiteral("en/")};
const QString kEnglishSite = QStringLiteral("en/");

QString pageText(const QString& page)
{
    return QString::fromUtf8(LumetraTest::readFile(kDocs + "/" + page));
}

// Every page of both sites, as a path below kDocs: screen pages, their
// printable twins and the whole-manual page.
QStringList allPages()
{
    QStringList pages;
    for (const QString& site : kSites) {
        for (const QString& page : QDir(kDocs + "/" + site).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
            pages << site + page;
    }
    return pages;
}

QString siteOf(const QString& page)
{
    return page.startsWith(kEnglishSite) ? kEnglishSite : QString();
}

bool isScreenPage(const QString& page)
{
    return !page.endsWith(QLatin1String("_print.htm"));
}

// An example as the test keys it: its id within its site.
QString exampleKey(const QString& page, const QString& id)
{
    return siteOf(page) + id;
}

const QRegularExpression kDataBlock(
    QStringLiteral("<script type=\"application/json\" class=\"worked-example\" data-example=\"([^\"]*)\">(.*?)</script>"),
    QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kExampleDiv(QStringLiteral("<div class=\"([^\"]*\\bexample\\b[^\"]*)\"([^>]*)>(.*?)</div>"),
                                     QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kDataExampleAttribute(QStringLiteral("data-example=\"([^\"]*)\""));

struct WorkedExample {
    QString page;
    bool english = false;
    QJsonObject declared; // the data block as written
    QString format;
    SourceConfig source;
    DatabaseConfig database;
};

// Field setters by the names the records use in code; an unknown name in a
// page is an error rather than a silently ignored input.
using Setter = std::function<void(WorkedExample&, double)>;

const QHash<QString, Setter>& sourceFields()
{
    static const QHash<QString, Setter> fields = {
        {"itemCount", [](WorkedExample& e, double v) { e.source.itemCount = static_cast<int>(v); }},
        {"redundancyScaleFactor", [](WorkedExample& e, double v) { e.source.redundancyScaleFactor = static_cast<int>(v); }},
        {"piecesPerSecond", [](WorkedExample& e, double v) { e.source.piecesPerSecond = v; }},
        {"avgRecordSize", [](WorkedExample& e, double v) { e.source.avgRecordSize = v; }},
        {"avgAlarmDataSize", [](WorkedExample& e, double v) { e.source.avgAlarmDataSize = v; }},
        {"alarmFrequency", [](WorkedExample& e, double v) { e.source.alarmFrequency = v; }},
        {"uncompressedSize", [](WorkedExample& e, double v) { e.source.uncompressedSize = static_cast<std::int64_t>(v); }},
    };
    return fields;
}

const QHash<QString, Setter>& databaseFields()
{
    static const QHash<QString, Setter> fields = {
        {"storageDepth", [](WorkedExample& e, double v) { e.database.storageDepth = static_cast<int>(v); }},
        {"activeStorageDepth", [](WorkedExample& e, double v) { e.database.activeStorageDepth = static_cast<int>(v); }},
        {"compressRatio", [](WorkedExample& e, double v) { e.database.compressRatio = v; }},
        {"chunkSize", [](WorkedExample& e, double v) { e.database.chunkSize = static_cast<int>(v); }},
        {"storageTime", [](WorkedExample& e, double v) { e.database.storageTime = static_cast<int>(v); }},
        {"duration", [](WorkedExample& e, double v) { e.database.duration = v; }},
        {"avgItemIdSize", [](WorkedExample& e, double v) { e.database.avgItemIdSize = v; }},
        {"keySectionSize", [](WorkedExample& e, double v) { e.database.keySectionSize = static_cast<int>(v); }},
        {"maxSize", [](WorkedExample& e, double v) { e.database.maxSize = static_cast<int>(v); }},
    };
    return fields;
}

// Applies one JSON object of fields; returns the problems found.
QStringList applyFields(WorkedExample& example, const QJsonObject& object, const QHash<QString, Setter>& setters)
{
    QStringList problems;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto setter = setters.constFind(it.key());
        if (setter == setters.constEnd()) {
            problems << QStringLiteral("unknown field %1").arg(it.key());
            continue;
        }
        if (!it.value().isDouble()) {
            problems << QStringLiteral("%1 is not a number").arg(it.key());
            continue;
        }
        (*setter)(example, it.value().toDouble());
    }
    return problems;
}

struct ExampleCatalogue {
    QHash<QString, WorkedExample> examples;
    QStringList problems;
};

// The inputs declared by the screen pages, by example id.
const ExampleCatalogue& catalogue()
{
    static const ExampleCatalogue result = [] {
        ExampleCatalogue c;
        for (const QString& page : allPages()) {
            auto blocks = kDataBlock.globalMatch(pageText(page));
            while (blocks.hasNext()) {
                const QRegularExpressionMatch block = blocks.next();
                const QString id = block.captured(1);
                const QString key = exampleKey(page, id);
                const QString where = page + " #" + id;
                if (!isScreenPage(page)) {
                    c.problems << where + ": inputs belong on the screen page only";
                    continue;
                }
                if (id.isEmpty() || c.examples.contains(key)) {
                    c.problems << where + ": example id empty or used twice";
                    continue;
                }
                QJsonParseError error{};
                const QJsonDocument document = QJsonDocument::fromJson(block.captured(2).toUtf8(), &error);
                if (!document.isObject()) {
                    c.problems << where + ": " + error.errorString();
                    continue;
                }
                const QJsonObject root = document.object();
                WorkedExample example;
                example.page = page;
                example.english = siteOf(page) == kEnglishSite;
                example.declared = root;
                example.format = root.value("format").toString();
                if (example.format != QLatin1String("4X") && example.format != QLatin1String("3X"))
                    c.problems << where + ": format is neither 4X nor 3X";
                for (const QString& key : root.keys()) {
                    if (key != QLatin1String("format") && key != QLatin1String("source")
                        && key != QLatin1String("database"))
                        c.problems << where + ": unknown key " + key;
                }
                QJsonObject source = root.value("source").toObject();
                // The one flag among the numbers.
                if (source.contains("alarmsEnabled")) {
                    if (!source.value("alarmsEnabled").isBool())
                        c.problems << where + ": source: alarmsEnabled is not true or false";
                    example.source.alarmsEnabled = source.take("alarmsEnabled").toBool();
                }
                for (const QString& problem : applyFields(example, source, sourceFields()))
                    c.problems << where + ": source: " + problem;
                for (const QString& problem :
                     applyFields(example, root.value("database").toObject(), databaseFields()))
                    c.problems << where + ": database: " + problem;
                c.examples.insert(key, example);
            }
        }
        return c;
    }();
    return result;
}

// The visible text of one formula block, line by line: comments (class
// "cmt") left out, tags dropped, entities decoded, blanks collapsed.
QStringList visibleLines(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<span class=\"cmt\">.*?</span>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    QStringList lines;
    for (const QString& line : html.split('\n')) {
        const QString text = line.simplified();
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

// The 3X symbols the report shows in its language (report_document.cpp
// translates them the same way), longer ones that contain a shorter one first.
const char* const kFormulaSymbols[] = {"РХДАР", "РСДАО", "РФОИ", "ОРБД", "РАР", "РХД", "РСД"};

// The formula as the report prints it in the language installed.
QString shownFormula(const std::string& engineFormula)
{
    QString formula = QString::fromStdString(engineFormula);
    for (const char* symbol : kFormulaSymbols)
        formula.replace(QString::fromUtf8(symbol), QCoreApplication::translate("ReportGenerator", symbol));
    return formula;
}

// The lines the report prints for one step (the formula in symbols, the
// formula with numbers and the result), and the two run together as the
// pages sometimes write them; in the language installed, as the report does.
QStringList reportLines(const CalculationStep& step)
{
    const QString separator = QStringLiteral(" = ");
    const QString formula = shownFormula(step.formula);
    const int position = formula.indexOf(separator);
    if (position <= 0)
        return {};
    const QString left = formula.left(position);
    const QStringList parts = formula.mid(position + separator.size()).split(separator);
    const QString symbolic = parts.value(0);
    const QString numeric = parts.size() >= 2 ? parts.at(1) : parts.value(0);
    const QString result = (step.isApproximate ? QStringLiteral(" ≈ ") : QStringLiteral(" = "))
        + QString::fromStdString(MemoryCalc::Utils::formatNumber(step.value, 2)) + " "
        + QCoreApplication::translate("ReportGenerator", step.unit.c_str());
    return {left + separator + symbolic, left + separator + numeric + result,
            left + separator + symbolic + separator + numeric + result};
}

std::vector<CalculationStep> runEngine(const WorkedExample& example)
{
    CalculationReport report;
    if (example.format == QLatin1String("4X")) {
        report.version = "4X";
        MemoryCalculator4X().calculateWithReport(report, example.source, example.database);
    } else {
        report.version = "3X";
        MemoryCalculator3X().calculateWithReport(report, example.source, example.database);
    }
    return report.steps;
}

QString symbolOf(const QString& line)
{
    const int position = line.indexOf(QLatin1String(" = "));
    return position > 0 ? line.left(position) : QString();
}

} // namespace

class TestHelpExamples : public QObject {
    Q_OBJECT

private slots:
    void inputsAreWellFormed()
    {
        const ExampleCatalogue& c = catalogue();
        QVERIFY2(c.problems.isEmpty(), qPrintable(c.problems.join('\n')));
        // Both formats have worked examples in both languages; an empty
        // catalogue means the markup was lost.
        for (const bool english : {false, true}) {
            QSet<QString> formats;
            for (const WorkedExample& example : c.examples) {
                if (example.english == english)
                    formats << example.format;
            }
            QCOMPARE(formats, (QSet<QString>{QStringLiteral("4X"), QStringLiteral("3X")}));
        }
        // The English pages work through the same examples with the same inputs.
        for (auto it = c.examples.begin(); it != c.examples.end(); ++it) {
            if (it->english)
                continue;
            const auto twin = c.examples.constFind(kEnglishSite + it.key());
            QVERIFY2(twin != c.examples.constEnd(), qPrintable(it->page + ": example " + it.key() + " has no English twin"));
            QVERIFY2(twin->page == kEnglishSite + it->page && twin->declared == it->declared,
                     qPrintable(twin->page + ": example " + it.key() + " differs from the Russian page's"));
        }
        for (auto it = c.examples.begin(); it != c.examples.end(); ++it) {
            try {
                QVERIFY2(!runEngine(it.value()).empty(), qPrintable(it.key()));
            } catch (const std::invalid_argument& e) {
                QFAIL(qPrintable(it.key() + ": the engine refuses the inputs: " + e.what()));
            }
        }
    }

    // Every worked-example block names its inputs, and every declared
    // example is shown somewhere, on its own page's printable twin too.
    void everyExampleBlockIsMarked()
    {
        const ExampleCatalogue& c = catalogue();
        QStringList problems;
        QHash<QString, QSet<QString>> shownOn;
        for (const QString& page : allPages()) {
            auto divs = kExampleDiv.globalMatch(pageText(page));
            while (divs.hasNext()) {
                const QRegularExpressionMatch div = divs.next();
                const QStringList classes = div.captured(1).split(' ', Qt::SkipEmptyParts);
                if (!classes.contains(QLatin1String("example")))
                    continue;
                const QString id = kDataExampleAttribute.match(div.captured(2)).captured(1);
                const QString key = exampleKey(page, id);
                if (classes.contains(QLatin1String("derivation"))) {
                    // Arithmetic of the page's own, not a step of the report.
                    if (!id.isEmpty())
                        problems << page + ": a derivation block names example " + id;
                    continue;
                }
                if (id.isEmpty())
                    problems << page + ": example block without data-example: "
                                    + visibleLines(div.captured(3)).value(0);
                else if (!c.examples.contains(key))
                    problems << page + ": unknown example " + id;
                else
                    shownOn[key] << page;
            }
        }
        for (auto it = c.examples.begin(); it != c.examples.end(); ++it) {
            const QString twin = it->page.chopped(4) + "_print.htm";
            if (!shownOn.value(it.key()).contains(it->page))
                problems << it->page + ": example " + it.key() + " is declared but not shown";
            if (!shownOn.value(it.key()).contains(twin))
                problems << twin + ": example " + it.key() + " is missing from the printable twin";
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void linesMatchTheEngine_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lines");

        const ExampleCatalogue& c = catalogue();
        int rows = 0;
        for (const QString& page : allPages()) {
            auto divs = kExampleDiv.globalMatch(pageText(page));
            int ordinal = 0;
            while (divs.hasNext()) {
                const QRegularExpressionMatch div = divs.next();
                const QString id = kDataExampleAttribute.match(div.captured(2)).captured(1);
                const QString key = exampleKey(page, id);
                if (id.isEmpty() || !c.examples.contains(key))
                    continue;
                ++ordinal;
                QTest::addRow("%s #%d (%s)", qPrintable(page), ordinal, qPrintable(id))
                    << key << visibleLines(div.captured(3));
                ++rows;
            }
        }
        if (rows == 0)
            QTest::newRow("no marked example") << QString() << QStringList();
    }

    void linesMatchTheEngine()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, lines);
        QVERIFY2(!id.isEmpty(), "no page marks a worked example");
        QVERIFY(!lines.isEmpty());

        const WorkedExample example = catalogue().examples.value(id);
        // An English page quotes the English report: its symbols and units.
        std::unique_ptr<LumetraTest::EnglishCatalogue> english;
        if (example.english) {
            english = std::make_unique<LumetraTest::EnglishCatalogue>();
            QVERIFY(english->isLoaded());
        }
        const std::vector<CalculationStep> steps = runEngine(example);
        for (const QString& line : lines) {
            const QString symbol = symbolOf(line);
            QStringList expected;
            for (const CalculationStep& step : steps) {
                const QStringList printed = reportLines(step);
                if (!printed.isEmpty() && symbolOf(printed.front()) == symbol)
                    expected = printed;
            }
            QVERIFY2(!expected.isEmpty(),
                     qPrintable(QStringLiteral("no step %1 in the engine's run: %2").arg(symbol, line)));
            QVERIFY2(expected.contains(line),
                     qPrintable(QStringLiteral("the page prints\n  %1\nthe report prints\n  %2")
                                    .arg(line, expected.join(QLatin1String("\n  ")))));
        }
    }
};

LUMETRA_CORE_TEST_MAIN(TestHelpExamples)
#include "tst_help_examples.moc"
