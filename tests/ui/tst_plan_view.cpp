// The plan view over a model filled here: what it shows, what it writes and
// how it follows the model and the language.

#include "ui/plan/bar_chart.h"
#include "ui/plan/growth_chart.h"
#include "support/csv_reader.h"
#include "support/lumetra_test.h"
#include "storage/plan_export.h"
#include "ui/plan/plan_view.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtMath>

// Fills a SizingModel with small calculated runs, puts a PlanView over it and checks what comes
// out: widgets, figures, charts, clipboard text and files. Written files are read back by
// independent means, such as an XML parser, a CSV reader, or pdfinfo and pdftotext. A hidden view
// does not follow the model by itself, so tests that change the model after building the view
// either call refresh() or show the view first. The tests share one temporary folder and therefore
// use file names of their own.
Q_DECLARE_METATYPE(PlanExport::CsvStyle)

namespace {

// Builds inputs with sources numbered from 1, whose int8 figure grows with the number: source 1
// gets 100 and source 40 gets 4000, while bool stays at 1000. The order by size is thus known in
// advance, the highest number first. A count of zero gives an empty list.
FormatInputs inputsWith(StorageFormat format, int sources)
{
    FormatInputs inputs = FormatInputs::defaults(format);
    // The list must hold exactly the number asked for, whatever the defaults bring along.
    inputs.sources.clear();
    for (int number = 1; number <= sources; ++number) {
        SourceInputs source = SourceInputs::withDefaults(format, number);
        source.dataTypes["int8"] = {100 * number, 0.5, 0};
        source.dataTypes["bool"] = {1000, 1.0, 0};
        inputs.sources.append(source);
    }
    // The depths of both formats are set whichever one is asked for. The tests build on the 100:
    // the growth table is read at day 100, and the chart is expected to end at day 125.
    inputs.database4X.storageDepth = 100;
    inputs.database3X.storageDepth = 100;
    inputs.database3X.activeStorageDepth = 10;
    return inputs;
}

// The inputs must be in the model before the calculation. Runs are kept by format, so calling this
// for 4X and then for 3X leaves both to compare.
void calculate(SizingModel& model, StorageFormat format, int sources)
{
    model.setInputs(inputsWith(format, sources));
    model.calculate(format);
}

// A CSV number column's cell as the style writes it: digits, at most one
// decimal mark of the style's kind, no grouping, no unit.
double csvNumber(const QString& cell, PlanExport::CsvStyle style, bool* ok)
{
    const QChar mark = style == PlanExport::CsvStyle::Semicolon ? QLatin1Char(',') : QLatin1Char('.');
    // The mark is escaped, since a bare point would match any character. In the semicolon style
    // "12,5" passes, while "12.5", "1 234,5" and "1e9" do not.
    const QRegularExpression shape(QStringLiteral("^-?[0-9]+(\\%1[0-9]+)?$").arg(mark));
    *ok = shape.match(cell).hasMatch();
    // The value is returned even when the shape is wrong, so a caller has to check ok as well. The
    // replacement works on a copy, because the cell is const.
    return QString(cell).replace(mark, QLatin1Char('.')).toDouble();
}

// Returns what the program printed, read as UTF-8. If it does not start, runs longer than a minute
// or exits with an error, the result is empty, and the caller's check for some text in it fails.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPlanView : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The reset keeps what one test
    // left in the shared ModalAnswerer from reaching the next.
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        QVERIFY(folder.isValid());
    }

    // Takes the headline table through its states: no run, one run, two runs to compare, one of
    // them out of date, and current again. The column count tells them apart.
    void headlineComparesOnlyCurrentRuns()
    {
        SizingModel model;
        PlanView view(&model);
        QCOMPARE(view.windowTitle(), QStringLiteral("План"));
        QVERIFY(view.figures().figuresText().contains(QStringLiteral("Нет успешного расчёта")));

        calculate(model, StorageFormat::Format4X, 3);
        // The table is looked up once and used to the end, so refresh() has to refill this same
        // widget and not replace it.
        auto* headline = view.findChild<QTableWidget*>(QStringLiteral("planHeadline"));
        view.refresh();
        // The row labels and 4X. A second current run adds its own column and the difference,
        // which makes four.
        QCOMPARE(headline->columnCount(), 2);

        calculate(model, StorageFormat::Format3X, 3);
        view.refresh();
        QCOMPARE(headline->columnCount(), 4);
        QCOMPARE(headline->horizontalHeaderItem(3)->text(), QStringLiteral("Разница 4X − 3X"));
        const FormatSummary s4 = summarizeRun(*model.lastRun(StorageFormat::Format4X));
        // The cell groups digits with narrow no-break spaces, U+202F, and may end in a unit. With
        // the spaces removed, 1 234 567 starts with 1234, and comparing four digits leaves the
        // unit and the rounding out of it.
        QVERIFY(headline->item(0, 1)->text().remove(QChar(0x202F)).startsWith(QString::number(s4.disk, 'f', 0).left(4)));

        // An edit after the run: both columns stay, the difference goes; shown, the view follows at once.
        view.show();
        // Only the inputs change here, and nothing is calculated. The 3X run still belongs to a
        // depth of 100, so its column stays, marked as changed.
        FormatInputs edited = model.inputs(StorageFormat::Format3X);
        edited.database3X.storageDepth = 50;
        model.setInputs(edited);
        QCOMPARE(headline->columnCount(), 3);
        QVERIFY(headline->horizontalHeaderItem(2)->text().contains(QStringLiteral("изменены")));
        // And back to the inputs of the run: current again.
        edited.database3X.storageDepth = 100;
        // No new calculation is needed: a run counts as current when the inputs equal those it was
        // made from, not when nothing was touched since.
        model.setInputs(edited);
        QCOMPARE(headline->columnCount(), 4);
    }

    void sourcesSortedByDisk()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 40);
        PlanView view(&model);
        const QVector<QStringList> rows = view.figures().tableRows(PlanView::Page::Sources);
        // The header row and 40 sources.
        QCOMPARE(rows.size(), 41);
        // Source 40 has the largest int8 figure and source 1 the smallest, so the rows come in the
        // reverse order of the inputs.
        QCOMPARE(rows.at(1).at(0), QStringLiteral("Источник 40"));
        QCOMPARE(rows.at(40).at(0), QStringLiteral("Источник 1"));
        auto* chart = qobject_cast<BarChart*>(view.chart(PlanView::Page::Sources));
        QCOMPARE(chart->bars().size(), 16); // fifteen and the rest
        // The last bar gathers what the fifteen largest leave over: 40 − 15 = 25.
        QCOMPARE(chart->bars().last().label, QStringLiteral("Остальные (25)"));

        const QVector<QStringList> types = view.figures().tableRows(PlanView::Page::DataTypes);
        // Over the 40 sources the int8 figures add up to 100 × 820 = 82000, against 40000 for
        // bool.
        QCOMPARE(types.at(1).at(0), QStringLiteral("int8/uint8/double"));
        double shares = 0.0;
        // Starts at 1 to skip the header. A share that does not parse counts as zero and so breaks
        // the sum.
        for (int i = 1; i < types.size(); ++i)
            shares += types.at(i).at(3).toDouble();
        // The shares are rounded for display, so their sum may miss 100 by a little.
        QVERIFY(qAbs(shares - 100.0) < 0.5);
    }

    void hoverShowsDayDateAndSize()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format3X, 2);
        PlanView view(&model);
        // A fixed first day makes the dates predictable: day 0 is 1 January, and 31 days later it
        // is 1 February 2027.
        view.setToday(QDate(2027, 1, 1));
        view.setCurrentPage(PlanView::Page::Growth);
        // Tall enough that the chart's middle is in sight without scrolling.
        view.resize(1000, 760);
        view.show();
        // The mouse move below needs a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        GrowthChart* chart = view.growthChart();
        const GrowthModel& growth = chart->series().first().growth;
        // The chart runs on past the storage depth of 100.
        QCOMPARE(chart->lastDay(), 125);

        const QString text = chart->hoverText(31);
        QVERIFY(text.contains(QStringLiteral("День 31")));
        QVERIFY(text.contains(QStringLiteral("01.02.2027")));
        QVERIFY(text.contains(QStringLiteral("3X: ")));
        // Only three leading digits are compared, because the hover text may round the size and
        // adds a unit.
        QVERIFY(QString(text).remove(QChar(0x202F)).contains(QString::number(growth.diskAt(31), 'f', 0).left(3)));

        QTest::mouseMove(chart, QPoint(chart->width() / 2, chart->height() / 2));
        // The move is handled in the event loop, so the test waits. Which day lies under the
        // middle depends on the layout, so any day after 0 will do, and the tooltip is compared
        // with the day the chart itself reports.
        QTRY_VERIFY(chart->hoveredDay() > 0);
        QCOMPARE(chart->toolTip(), chart->hoverText(chart->hoveredDay()));
    }

    void headroomInputsGoToTheModel()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 1);
        PlanView view(&model);
        // Its inputs are built when the page is first shown.
        QVERIFY(!view.findChild<QDoubleSpinBox*>(QStringLiteral("planDiskCapacity")));
        // Must come before the lookups below, which would otherwise return null.
        view.setCurrentPage(PlanView::Page::Growth);
        auto* disk = view.findChild<QDoubleSpinBox*>(QStringLiteral("planDiskCapacity"));
        auto* unit = view.findChild<QComboBox*>(QStringLiteral("planDiskCapacityUnit"));
        // The second unit stands for 1000 GB, so the 2.5 entered next reaches the model as 2500.
        // The unit is chosen first, so that the number is entered in it.
        unit->setCurrentIndex(1);
        disk->setValue(2.5);
        QCOMPARE(model.planSettings().diskCapacityGB, 2500.0);
        view.refresh(); // hidden, it catches up only when shown
        auto* verdict = view.findChild<QLabel*>(QStringLiteral("planVerdict"));
        QVERIFY(verdict->text().contains(QStringLiteral("#2e7d32"))); // fits: green
        QVERIFY(verdict->text().contains(QStringLiteral("помещается")));

        // From the model (an opened project) back into the inputs.
        PlanSettings plan = model.planSettings();
        plan.diskCapacityGB = 0.001;
        plan.ramCapacityGB = 64.0;
        plan.keepFreePercent = 10.0;
        // The inputs must follow at once, even in a hidden view: they are checked before
        // refresh(). The verdict is checked only after it.
        model.setPlanSettings(plan);
        QCOMPARE(unit->currentIndex(), 0);
        QCOMPARE(disk->value(), 0.0); // two decimals; the model keeps its value
        // Filling the box must not send its rounded 0.00 back, or opening a project would change
        // its settings.
        QCOMPARE(model.planSettings().diskCapacityGB, 0.001);
        QCOMPARE(view.findChild<QDoubleSpinBox*>(QStringLiteral("planKeepFree"))->value(), 10.0);
        view.refresh();
        QVERIFY(verdict->text().contains(QStringLiteral("#c62828"))); // over: red
        // The capacity is too small from the start, so the limit falls on day 0.
        QCOMPARE(view.figures().diskVerdict(StorageFormat::Format4X).limitDay, 0);
    }

    void exportsReadBack()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 4);
        calculate(model, StorageFormat::Format3X, 4);
        PlanView view(&model);
        QString error;

        const QString png = folder.filePath(QStringLiteral("growth.png"));
        QVERIFY2(view.exportChart(PlanView::Page::Growth, png, PlanView::ChartFormat::Png, &error), qPrintable(error));
        // The view was never shown, so the picture's size cannot come from a window.
        QCOMPARE(QImage(png).size(), ChartWidget::exportSize());

        const QString svg = folder.filePath(QStringLiteral("sources.svg"));
        QVERIFY2(view.exportChart(PlanView::Page::Sources, svg, PlanView::ChartFormat::Svg, &error), qPrintable(error));
        QXmlStreamReader xml(LumetraTest::readFile(svg));
        // Reads to the end, because an XML error is known only once the reader reaches it. An
        // error also ends the loop.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        // The label is found as plain UTF-8 in the file, so the chart keeps its words as text and
        // does not turn them into outlines.
        QVERIFY(LumetraTest::readFile(svg).contains("Источник 4"));

        const QString csv = folder.filePath(QStringLiteral("growth.csv"));
        QVERIFY2(view.exportTableCsv(PlanView::Page::Growth, csv, &error), qPrintable(error));
        const QList<QByteArray> lines = LumetraTest::readFile(csv).split('\n');
        // Header, days 0 to 125, and the empty end after the last line break.
        QCOMPARE(lines.size(), 1 + 126 + 1);
        QVERIFY(lines.first().startsWith("\xEF\xBB\xBF"));
        const QList<QByteArray> fullDepth = lines.at(1 + 100).trimmed().split(',');
        QCOMPARE(fullDepth.size(), 4);
        QCOMPARE(fullDepth.at(0), QByteArray("100"));
        const FormatSummary s3 = summarizeRun(*model.lastRun(StorageFormat::Format3X));
        // Rounded up at the second decimal, like the report.
        QVERIFY(fullDepth.at(3).toDouble() >= s3.disk);
        // The written figure may exceed the exact one by a hundredth at most: 12.341 is written as
        // 12.35.
        QVERIFY(fullDepth.at(3).toDouble() - s3.disk <= 0.01);

        // A folder where the file belongs: the failure is reported, nothing pretends.
        const QString blocked = folder.filePath(QStringLiteral("blocked.csv"));
        // A folder with the file's name blocks the write for any user, whereas missing permissions
        // would not stop an administrator.
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!view.exportTableCsv(PlanView::Page::Sources, blocked, &error));
        QVERIFY(!error.isEmpty());
    }

    void summaryIsOnePageAndNeverReplaces()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        SizingModel model;
        // Forty sources are more than the page lists, so the summary has to shorten its table to
        // stay on one page.
        calculate(model, StorageFormat::Format4X, 40);
        calculate(model, StorageFormat::Format3X, 40);
        PlanView view(&model);
        const QString reports = folder.filePath(QStringLiteral("reports"));
        // The folder is not created here; saving the summary has to do that.
        view.setReportsFolder([reports]() { return reports; });

        QString error;
        const QString first = view.saveSummary(&error);
        QVERIFY2(!first.isEmpty(), qPrintable(error));
        QVERIFY(QFileInfo(first).fileName().startsWith(QStringLiteral("LumetraCalcSummary_")));
        const QString info = run(QStringLiteral("pdfinfo"), {first});
        // The line break after the 1 keeps counts such as 10 or 12 from matching.
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        // Width comes first, so this is A4 in landscape.
        QVERIFY(info.contains(QStringLiteral("842 x 595 pts (A4)")));
        // The final dash sends the text to standard output, where run() reads it, and the encoding
        // matches what run() decodes.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), first,
                                                              QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Сводка")));
        // Ten sources are listed by name and the other 40 − 10 = 30 are summed up; the chart on
        // screen names fifteen.
        QVERIFY(text.contains(QStringLiteral("Остальные (30)")));
        QVERIFY(text.contains(QStringLiteral("Источник 40")));
        // Hidden files are listed too, since a temporary file may be hidden.
        QVERIFY(QDir(reports).entryList(QDir::Files | QDir::Hidden).size() == 1); // no temporary left

        // A second summary, in the same minute or the next: a new file, the first untouched.
        const QByteArray firstBytes = LumetraTest::readFile(first);
        const QString second = view.saveSummary(&error);
        QVERIFY2(!second.isEmpty(), qPrintable(error));
        QVERIFY(second != first);
        QCOMPARE(LumetraTest::readFile(first), firstBytes);
        QCOMPARE(QDir(reports).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A full or read-only disk: the failure is said, no file or temporary stays.
    void summaryOnAFullOrReadOnlyDisk()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 40);
        PlanView view(&model);
        const QString reports = folder.filePath(QStringLiteral("small"));
        // The folder must exist before a file system can be mounted on it.
        QVERIFY(QDir().mkpath(reports));
        LumetraTest::TmpfsMount mount;
        // Eight kilobytes are too few for the summary, so the write runs out of space. Where
        // mounting is not possible, the test is skipped rather than failed.
        if (!mount.mount(reports, "8k"))
            QSKIP(qPrintable(mount.error()));
        view.setReportsFolder([reports]() { return reports; });
        QString error;
        QVERIFY(view.saveSummary(&error).isEmpty());
        QVERIFY(!error.isEmpty());
        // What was written before the space ran out must be gone as well.
        QVERIFY(QDir(reports).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // Now the folder refuses the file from the start instead of partway through.
        QVERIFY(mount.makeReadOnly());
        // Without this the message from the full disk would satisfy the check below.
        error.clear();
        QVERIFY(view.saveSummary(&error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(reports).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void newFileNamesCountUp()
    {
        const QString target = folder.filePath(QStringLiteral("names"));
        QVERIFY(LumetraTest::writeFile(target + QStringLiteral("/a.pdf"), "first"));
        QVERIFY(LumetraTest::writeFile(target + QStringLiteral("/a_2.pdf"), "second"));
        QString error;
        // Both a.pdf and a_2.pdf are taken, so the third file becomes a_3.pdf: the first copy is
        // numbered 2, and the count goes on until a name is free.
        QCOMPARE(PlanExport::writeNewFile(target, QStringLiteral("a.pdf"), "third", &error),
                 target + QStringLiteral("/a_3.pdf"));
        // The older files keep their bytes: a taken name is passed over, not overwritten.
        QCOMPARE(LumetraTest::readFile(target + QStringLiteral("/a.pdf")), QByteArray("first"));
        QCOMPARE(LumetraTest::readFile(target + QStringLiteral("/a_2.pdf")), QByteArray("second"));
        QCOMPARE(LumetraTest::readFile(target + QStringLiteral("/a_3.pdf")), QByteArray("third"));
        QCOMPARE(PlanExport::summaryFileName(QDateTime(QDate(2026, 3, 4), QTime(5, 6))),
                 QStringLiteral("LumetraCalcSummary_2026_03_04_05_06.pdf"));

        // A file where the folder belongs.
        QVERIFY(LumetraTest::writeFile(folder.filePath(QStringLiteral("plain")), "x"));
        QVERIFY(PlanExport::writeNewFile(folder.filePath(QStringLiteral("plain")), QStringLiteral("a.pdf"), "y", &error)
                    .isEmpty());
        QVERIFY(!error.isEmpty());
        // An empty folder name is refused too.
        QVERIFY(PlanExport::writeNewFile(QString(), QStringLiteral("a.pdf"), "y", &error).isEmpty());
    }

    // The tables open in a spreadsheet as numbers, either way: every number
    // column reads back as the figure, dates as ISO dates, the header as the
    // view's own, a name that looks like a formula as text.
    void csvOpensAsNumbersBothWays_data()
    {
        QTest::addColumn<PlanExport::CsvStyle>("style");
        // The style goes to the export and the separator to the reader, so the two must agree for
        // the file to read back.
        QTest::addColumn<QChar>("separator");
        QTest::newRow(", and decimal point") << PlanExport::CsvStyle::Comma << QChar(',');
        QTest::newRow("; and decimal comma") << PlanExport::CsvStyle::Semicolon << QChar(';');
    }

    void csvOpensAsNumbersBothWays()
    {
        QFETCH(PlanExport::CsvStyle, style);
        QFETCH(QChar, separator);
        SizingModel model;
        FormatInputs inputs = inputsWith(StorageFormat::Format4X, 40);
        // The list counts from 0, so index 39 is source 40, the largest, which is expected in the
        // first row of the table. Index 38 is expected in the second.
        inputs.sources[39].name = QStringLiteral("=HYPERLINK(\"http://x\";\"КП-3\")");
        inputs.sources[38].name = QStringLiteral("Насосная; «Юг», \"2\"");
        model.setInputs(inputs);
        model.calculate(StorageFormat::Format4X);
        // The 3X sources are built anew and keep their default names; the rows below are expected
        // to carry the 4X ones.
        calculate(model, StorageFormat::Format3X, 40);
        PlanView view(&model);
        view.setToday(QDate(2027, 1, 1));
        // The days as they are everywhere, whatever the language.
        LumetraTest::EnglishCatalogue english;

        for (const PlanView::Page page : {PlanView::Page::Sources, PlanView::Page::DataTypes, PlanView::Page::Growth}) {
            // The second data row writes to the same paths as the first, so a table export has to
            // replace an existing file, unlike the summary, which takes a new name.
            const QString path = folder.filePath(QStringLiteral("table_%1.csv").arg(static_cast<int>(page)));
            QString error;
            QVERIFY2(view.exportTableCsv(page, path, &error, style), qPrintable(error));
            const LumetraTest::CsvRead read = LumetraTest::readCsv(LumetraTest::readFile(path), separator);
            QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
            QVERIFY(read.hadByteOrderMark);
            // machineRows() gives typed values to measure the file against, while tableRows()
            // gives the text shown to the user, used here only for the header.
            const QVector<QVariantList> figures = view.figures().machineRows(page);
            QCOMPARE(read.rows.size(), figures.size());
            // The header in the language installed now, as the view shows it.
            QCOMPARE(read.rows.first(), view.figures().tableRows(page).first());
            // Ё and ё are listed apart because they lie outside the range from А to я.
            QVERIFY(!read.rows.first().join(QString()).contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))));
            for (int r = 1; r < figures.size(); ++r) {
                const QStringList& cells = read.rows.at(r);
                QCOMPARE(cells.size(), figures.at(r).size());
                for (int c = 0; c < cells.size(); ++c) {
                    const QVariant& figure = figures.at(r).at(c);
                    // Names the cell in a failure message. Its text goes in last, so a percent
                    // sign in it cannot be taken for a place to fill.
                    const QString where = QStringLiteral("page %1 row %2 column %3: %4")
                                              .arg(static_cast<int>(page)).arg(r).arg(c).arg(cells.at(c));
                    // The type of the figure decides how its cell is read: as a number, as a date,
                    // or as plain text.
                    switch (static_cast<QMetaType::Type>(figure.userType())) {
                    case QMetaType::Double:
                    case QMetaType::Int:
                    case QMetaType::LongLong: {
                        bool ok = false;
                        // This goes through the style's own mark, so a number with the other
                        // style's mark does not pass the shape check that follows.
                        QCOMPARE(csvNumber(cells.at(c), style, &ok), figure.toDouble());
                        QVERIFY2(ok, qPrintable(where));
                        break;
                    }
                    case QMetaType::QDate:
                        // Checked apart from the value, to pin down the four-digit year and the
                        // padded month and day.
                        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(cells.at(c)).hasMatch(),
                                 qPrintable(where));
                        // Row 1 is day 0, so row r holds the day r − 1: row 32 is 1 February 2027.
                        QCOMPARE(QDate::fromString(cells.at(c), Qt::ISODate), QDate(2027, 1, 1).addDays(r - 1));
                        break;
                    default:
                        QCOMPARE(cells.at(c), figure.toString());
                        break;
                    }
                }
            }
            if (page == PlanView::Page::Sources) {
                // The largest source carries the formula-looking name; it reads as its label.
                QCOMPARE(read.rows.at(1).at(0), QStringLiteral("Source 40 — =HYPERLINK(\"http://x\";\"КП-3\")"));
                // This name holds a semicolon, a comma and quotes, so it needs quoting in both
                // styles and must come back unchanged.
                QCOMPARE(read.rows.at(2).at(0), QStringLiteral("Source 39 — Насосная; «Юг», \"2\""));
                QCOMPARE(read.rows.first().at(3), QStringLiteral("Disk, MB"));
            }
        }
    }

    // The summary names the open project on its page, in its title and in
    // its file's name; without one it says so and keeps the plain name.
    void summaryNamesTheProject_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("onPage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileStart");
        // The page and the title keep the name as typed; only the file name loses the colon and
        // the slash. The closing "_2" is the first digit of the year, which shows that the date
        // follows the name directly.
        QTest::newRow("project") << QStringLiteral("ГРЭС-3: энергоблоки 1/4") << QStringLiteral("Проект: ГРЭС-3: энергоблоки 1/4")
                                 << QStringLiteral("Сводка LumetraCalculator — ГРЭС-3: энергоблоки 1/4")
                                 << QStringLiteral("LumetraCalcSummary_ГРЭС-3 энергоблоки 1 4_2");
        // The trailing line break is dropped on the page and in the title, and the file name keeps
        // only the "x".
        QTest::newRow("a name that climbs out") << QStringLiteral("../../.x\n") << QStringLiteral("Проект: ../../.x")
                                                << QStringLiteral("Сводка LumetraCalculator — ../../.x")
                                                << QStringLiteral("LumetraCalcSummary_x_2");
        // The date comes right after the prefix, with no empty place left where the name would be.
        QTest::newRow("no project") << QString() << QStringLiteral("Без проекта")
                                    << QStringLiteral("Сводка LumetraCalculator — без проекта")
                                    << QStringLiteral("LumetraCalcSummary_2");
    }

    void summaryNamesTheProject()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QFETCH(QString, project);
        QFETCH(QString, onPage);
        QFETCH(QString, title);
        QFETCH(QString, fileStart);
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 3);
        PlanView view(&model);
        // A folder for each data row, so the file saved is the first one in it and gets no number.
        const QString reports = folder.filePath(QStringLiteral("named_%1").arg(QTest::currentDataTag()));
        view.setReportsFolder([reports]() { return reports; });
        view.setProjectName([project]() { return project; });
        QString error;
        const QString path = view.saveSummary(&error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        // The file must lie directly in the reports folder, even when the project's name contains
        // "../".
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(reports).absoluteFilePath());
        const QString name = QFileInfo(path).fileName();
        QVERIFY2(name.startsWith(fileStart), qPrintable(name));
        QVERIFY(QRegularExpression(QStringLiteral("_\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.pdf$")).match(name).hasMatch());
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
        // pdfinfo pads its labels to a column, hence the spaces. The line break at the end makes
        // sure the title has nothing after it.
        QVERIFY2(info.contains(QStringLiteral("Title:           ") + title + QLatin1Char('\n')), qPrintable(info));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                              QStringLiteral("-")});
        QVERIFY2(text.contains(onPage), qPrintable(text));

        LumetraTest::EnglishCatalogue english;
        const QString englishPath = folder.filePath(QStringLiteral("named_%1.pdf").arg(QTest::currentDataTag()));
        // summaryPdf() returns the document without saving it, so the test writes the English
        // version itself, next to the folder of the first one.
        QVERIFY(LumetraTest::writeFile(englishPath, view.summaryPdf()));
        const QString englishText = run(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), englishPath, QStringLiteral("-")});
        // With a project only the words before its name are checked, since the name itself is not
        // translated.
        QVERIFY2(englishText.contains(project.isEmpty() ? QStringLiteral("No project") : QStringLiteral("Project: ")),
                 qPrintable(englishText));
        const QString englishInfo = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), englishPath});
        QVERIFY2(englishInfo.contains(project.isEmpty() ? QStringLiteral("LumetraCalculator summary — no project")
                                                        : QStringLiteral("LumetraCalculator summary — ")),
                 qPrintable(englishInfo));
    }

    // The data types' chart is as tall as its rows on screen too, and its
    // picture as well; the sources' bars share one scale with the rest cut.
    void chartsSizedToTheirRows()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 40);
        PlanView view(&model);
        view.resize(1100, 900);
        view.setCurrentPage(PlanView::Page::DataTypes);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* types = qobject_cast<BarChart*>(view.chart(PlanView::Page::DataTypes));
        // One bar for each type that inputsWith() fills: int8 and bool.
        QCOMPARE(types->bars().size(), 2);
        // The layout may settle only after the window is shown, so the height is waited for.
        QTRY_COMPARE(types->height(), types->sizeHint().height());
        QVERIFY(types->parentWidget()->height() > types->height() * 2); // the pane is taller; the chart is not stretched

        const QString png = folder.filePath(QStringLiteral("types.png"));
        QString error;
        QVERIFY2(view.exportChart(PlanView::Page::DataTypes, png, PlanView::ChartFormat::Png, &error), qPrintable(error));
        // The picture is as high as its two rows need, rounded up to whole pixels, and not the
        // fixed size the growth chart is exported in.
        QCOMPARE(QImage(png).height(), qCeil(BarChart::heightFor(2)));

        auto* sources = qobject_cast<BarChart*>(view.chart(PlanView::Page::Sources));
        const QVector<PlanBar>& bars = sources->bars();
        QVERIFY(bars.last().aggregate);
        // The rest covers sources 1 to 25, whose int8 figures add up to 100 × 325 = 32500, against
        // 4000 for source 40. Scaled to that sum, the single sources would shrink to stubs.
        QVERIFY(bars.last().value > bars.first().value);
        // The geometry is computed for the size of the exported file and needs no painting, so the
        // bars can be measured directly.
        const BarChart::Geometry geometry = BarChart::layout(bars, QRectF(QPointF(0, 0), QSizeF(sources->fileSize())),
                                                             QFontMetricsF(BarChart::barFont(QFont())));
        // The largest single source sets the scale and fills its track exactly. The rest would run
        // past the end, so it fills the track too and is marked as cut.
        QCOMPARE(geometry.bars.first().fill.width(), geometry.bars.first().track.width());
        QVERIFY(!geometry.bars.first().cut);
        QCOMPARE(geometry.bars.last().fill.width(), geometry.bars.last().track.width());
        QVERIFY(geometry.bars.last().cut);
        // Source 39 is a little smaller than source 40, and its bar has to show it.
        QVERIFY(geometry.bars.at(1).fill.width() < geometry.bars.first().fill.width());
    }

    void copyFiguresAndLanguage()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 2);
        PlanView view(&model);
        view.copyFigures();
        // The clipboard gets the same text that the figures give, so the checks on that text below
        // hold for the copy too.
        QCOMPARE(QGuiApplication::clipboard()->text(), view.figures().figuresText());
        QVERIFY(view.figures().figuresText().contains(QStringLiteral("Диск сервера")));

        QTranslator english;
        // A failed load would leave the texts in Russian, so it is caught here and not in the
        // comparisons below.
        QVERIFY(english.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")));
        QCoreApplication::installTranslator(&english);
        // The application posts the change to every window.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(view.windowTitle(), QStringLiteral("Plan"));
        QVERIFY(view.figures().figuresText().contains(QStringLiteral("Server disk")));
        // Nothing left in Russian, the units included.
        QVERIFY2(!view.figures().figuresText().contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))),
                 qPrintable(view.figures().figuresText()));
        // Removed while the view still exists, to see it return to Russian. This also leaves the
        // application in its own language for whatever runs next.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(view.windowTitle(), QStringLiteral("План"));
    }

private:
    // Belongs to the test object, so it outlasts the single tests and is deleted with its contents
    // when the object goes.
    QTemporaryDir folder;
};

// The class with Q_OBJECT is defined in a .cpp, so its generated code has to be included below;
// without it the program does not link.
LUMETRA_TEST_MAIN(TestPlanView)
#include "tst_plan_view.moc"
