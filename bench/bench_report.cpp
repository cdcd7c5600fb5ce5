// Calculation run and report output over 40 sources, 4X and 3X, with the
// floors they are judged against, measured in one run:
//   calculation   CalculationTabBase::performCalculation() on the window's tab
//                 (40 sources, every data type counted, alarms on) and, for
//                 reference, on a tab of its own with no listener
//   html          ReportDocument::generateHTML of that report
//   sanitize      HtmlText::sanitize of that HTML (a part of
//                 ReportPdfWriter::write, shown to explain its distance to
//                 the floor)
//   generatePDF   ReportPdfWriter::write of that report
//   print floor   QTextDocument::setHtml of the same HTML, paged by
//                 ReportPaginator and printed with the same PDF set-up,
//                 nothing around it
// Google Benchmark flags apply (e.g. --benchmark_repetitions=9).

#include "bench_support.h"

#include "ui/app_style.h"
#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "report/html_text.h"
#include "report/report_document.h"
#include "report/report_pdf_writer.h"
#include "storage/settings_manager.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kSources = 40;

// One storage format's inputs to the benchmarks. Everything is prepared once, before timing
// starts, so that HTML, sanitizing, PDF and floor all work on the same calculated report.
struct Format {
    std::string name;
    // Borrowed from the main window, which must outlive the benchmark run; ownTab is held here
    // instead.
    CalculationTabBase* windowTab = nullptr;
    std::unique_ptr<CalculationTabBase> ownTab;
    CalculationReport report;
    DatabaseConfig databaseConfig;
    int interval = 0;
    QString html;
};

// Median real time (seconds) and instructions of every benchmark, per call.
struct Figure {
    double seconds = 0.0;
    // Stays 0 when the hardware counter was not available; main then leaves out the ratio by
    // instructions.
    double instructions = 0.0;
};

// Keeps the medians of every benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours go to a terminal alone, so output sent to a file or a pipe carries no escape codes.
    SummaryReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None)
    {
    }

    // Prints the runs as usual, then files each one that did not fail under its plain name, such
    // as "html/4X". Aggregate suffixes are not part of function_name, so the median and the single
    // runs of a benchmark share one key.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            Figure figure;
            // The adjusted time is per iteration and in the run's own unit, so dividing by the
            // unit's multiplier gives seconds: 12.5 in milliseconds becomes 12.5 / 1000 = 0.0125.
            figure.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto instructions = run.counters.find("instructions");
            if (instructions != run.counters.end())
                figure.instructions = instructions->second.value;
            const std::string name = run.run_name.function_name;
            // Without repetitions there is only the plain run.
            if (run.aggregate_name == "median")
                medians[name] = figure;
            else if (run.aggregate_name.empty())
                singles[name] = figure;
        }
    }

    // Prefers the median of the repetitions and falls back to the plain run. A benchmark that was
    // filtered out or failed has neither and yields zeros, which the summary in main tests for.
    Figure figure(const std::string& name) const
    {
        const auto median = medians.find(name);
        if (median != medians.end())
            return median->second;
        const auto single = singles.find(name);
        return single != singles.end() ? single->second : Figure();
    }

private:
    std::map<std::string, Figure> medians;
    std::map<std::string, Figure> singles;
};

// Runs body once per iteration and records the user-space instructions per
// call as the counter "instructions".
template <typename Body>
void measure(benchmark::State& state, Body body)
{
    // Created before the loop and read after it, so the count covers all iterations together;
    // kAvgIterations then divides it by their number. The body gets the state so that it can
    // report an error.
    const LumetraBench::InstructionCounter counter;
    for (auto _ : state)
        body(state);
    if (counter.isAvailable())
        state.counters["instructions"] =
            benchmark::Counter(static_cast<double>(counter.read()), benchmark::Counter::kAvgIterations);
}

// Prints the outcome and nothing more: a missed target does not change the exit code.
void printVerdict(const char* what, bool met)
{
    std::printf("    %-58s %s\n", what, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char* argv[])
{
    LumetraBench::isolateHome();
    // These attributes have to be set before the QApplication is constructed, or Qt does not apply
    // them.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets); // as main starts the program
    QApplication app(argc, argv);
    // Qt derives the default QSettings location and the application data paths from these two
    // names, so they are set before the window is built.
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");

    // QApplication has already taken its own options out of argv; this takes out the benchmark
    // flags it knows, and adjusts argc to match.
    benchmark::Initialize(&argc, argv);
    LumetraBench::closeModalBoxes();

    // In the program's order.
    applyApplicationFont();
    MainWindow window;
    applyApplicationStyle(app);
    window.show();
    QCoreApplication::processEvents();

    QTemporaryDir output;
    // Sized once and never grown, because the benchmarks registered below keep pointers to these
    // elements. Being declared after app, it also destroys the tabs it owns before the
    // QApplication goes, as widgets require.
    std::vector<Format> formats(2);
    formats[0].name = "4X";
    formats[0].windowTab = window.getTab4X();
    formats[0].ownTab = std::make_unique<CalculationTab4X>();
    formats[1].name = "3X";
    formats[1].windowTab = window.getTab3X();
    formats[1].ownTab = std::make_unique<CalculationTab3X>();

    const ReportDocument document;
    ReportPdfWriter writer;
    for (Format& format : formats) {
        // Both tabs get the same sources, so the two calculation benchmarks differ in the tab and
        // its listeners, not in the work asked for.
        LumetraBench::fillSources(format.windowTab, kSources);
        LumetraBench::fillSources(format.ownTab.get(), kSources);
        format.report = LumetraBench::runAndCatchReport(format.windowTab);
        format.databaseConfig = LumetraBench::databaseConfigOf(format.windowTab);
        format.interval = LumetraBench::intervalOf(format.windowTab);
        format.html = document.generateHTML(format.report, format.databaseConfig, format.interval);
        // Stops here if the run came out short: timing an empty or partial report would give
        // figures that look good and mean nothing.
        if (format.report.sources.size() != kSources || format.html.isEmpty()) {
            std::fprintf(stderr, "%s: the 40-source run did not produce a report\n", format.name.c_str());
            return 3;
        }
        std::printf("%s report: %zu sources, %zu data-type rows, %zu steps, %zu results, HTML %d characters\n",
                    format.name.c_str(), format.report.sources.size(), format.report.dataTypes.size(),
                    format.report.steps.size(), format.report.results.size(), format.html.size());
    }

    for (Format& format : formats) {
        // The benchmarks run after this loop has ended, so the lambdas take a pointer to the
        // vector's element. Format cannot be copied into them because it holds a unique_ptr.
        Format* f = &format;
        const QString pdfPath = output.filePath(QString::fromStdString("generated_" + f->name + ".pdf"));
        const QString floorPath = output.filePath(QString::fromStdString("floor_" + f->name + ".pdf"));

        // Registers one benchmark and copies body into it. What a body captures by reference, here
        // document and writer, must therefore live until RunSpecifiedBenchmarks returns.
        const auto add = [](const std::string& name, auto body) {
            benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { measure(state, body); })
                ->Unit(benchmark::kMillisecond);
        };
        // The names given here are the keys that the summary looks up in the reporter; change one
        // and the other has to follow, or its figures read as zero.
        add("calculation/" + f->name, [f](benchmark::State&) { f->windowTab->performCalculation(); });
        add("calculation_tab_alone/" + f->name, [f](benchmark::State&) { f->ownTab->performCalculation(); });
        add("html/" + f->name, [f, &document](benchmark::State&) {
            // Marks the result as used, so the compiler cannot drop the call being timed.
            benchmark::DoNotOptimize(document.generateHTML(f->report, f->databaseConfig, f->interval));
        });
        add("sanitize/" + f->name,
            [f](benchmark::State&) { benchmark::DoNotOptimize(HtmlText::sanitize(f->html)); });
        add("generatePDF/" + f->name, [f, &writer, pdfPath](benchmark::State& state) {
            // A failed write marks the run as an error, which ReportRuns then keeps out of the
            // figures.
            if (!writer.write(f->report, pdfPath, f->databaseConfig, f->interval))
                state.SkipWithError("generatePDF failed");
        });
        add("print_floor/" + f->name, [f, floorPath](benchmark::State& state) {
            if (!LumetraBench::printHtmlToPdf(f->html, floorPath))
                state.SkipWithError("printing failed");
        });
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSummary (median per call; instructions: user space, from the hardware counter)\n");
    for (const Format& format : formats) {
        const std::string& n = format.name;
        const Figure calculation = reporter.figure("calculation/" + n);
        const Figure alone = reporter.figure("calculation_tab_alone/" + n);
        const Figure html = reporter.figure("html/" + n);
        const Figure sanitize = reporter.figure("sanitize/" + n);
        const Figure pdf = reporter.figure("generatePDF/" + n);
        const Figure floor = reporter.figure("print_floor/" + n);
        // Without both times there is no ratio to judge, for example when --benchmark_filter left
        // one of them out. This also keeps the divisions below from dividing by zero.
        if (pdf.seconds <= 0 || floor.seconds <= 0)
            continue;
        const auto line = [](const char* what, const Figure& figure) {
            std::printf("    %-32s %10.3f ms %14.1f M instructions\n", what, figure.seconds * 1e3,
                        figure.instructions / 1e6);
        };
        std::printf("  %s, %d sources\n", n.c_str(), kSources);
        line("calculation run (window tab)", calculation);
        line("calculation run (tab alone)", alone);
        line("generateHTML", html);
        line("sanitizeHtmlContent", sanitize);
        line("generatePDF", pdf);
        line("print floor (setHtml + pages)", floor);
        // With 208 ms for generatePDF and 200 ms for the floor the ratio is 1.04, within the 1.05
        // allowed; a calculation of 1.5 ms would then be 0.72 % of generatePDF, under the 1 %
        // limit.
        const double timeRatio = pdf.seconds / floor.seconds;
        std::printf("    generatePDF / print floor: %.3f x by time", timeRatio);
        if (floor.instructions > 0)
            std::printf(", %.3f x by instructions", pdf.instructions / floor.instructions);
        std::printf("\n    calculation run / generatePDF: %.3f %% by time\n", 100.0 * calculation.seconds / pdf.seconds);
        printVerdict("generatePDF <= 1.05 x print floor (time)", timeRatio <= 1.05);
        printVerdict("calculation run < 1 % of generatePDF (time)", calculation.seconds < 0.01 * pdf.seconds);
    }
    return 0;
}
