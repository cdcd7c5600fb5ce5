// Peak memory (VmHWM) of the idle window and during the 40-source PDF, each
// beside its floor. Every figure comes from a process of its own, started
// by this program with --scenario <name>; the median of three is shown.
//   empty-window   an empty QMainWindow of the program's size, shown and painted
//                  (as Qt starts any window: with its OpenGL integration)
//   empty-raster   the same, raster only as the program starts (a reference)
//   idle-window    the program's window, shown and painted, with its look applied
//   pdf-4X/3X      in that window: 40 sources calculated, then generatePDF;
//                  the peak is restarted just before the call
//   floor-4X/3X    the same, but setHtml + the same pagination and printing
//                  of the same HTML instead

#include "bench_support.h"

#include "ui/app_style.h"
#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "report/report_document.h"
#include "report/report_pdf_writer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSources = 40;
constexpr int kRepeats = 3;

// Runs the event loop until the window is on screen and has settled.
void showAndSettle(QWidget& window)
{
    window.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && !(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 exposedAt = timer.elapsed();
    while (timer.elapsed() < exposedAt + 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void printResult(long peakKb, long beforeKb)
{
    std::printf("%ld %ld\n", peakKb, beforeKb);
}

int runScenario(const std::string& scenario)
{
    LumetraBench::isolateHome();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // As main starts the program; the floor starts as Qt starts any window.
    if (scenario != "empty-window")
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    static int argc = 1;
    static char name[] = "bench_memory";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");
    LumetraBench::closeModalBoxes();

    if (scenario == "empty-window" || scenario == "empty-raster") {
        QMainWindow window;
        window.setFixedSize(890, 960);
        showAndSettle(window);
        printResult(LumetraBench::peakResidentKb(), LumetraBench::residentKb());
        return 0;
    }

    // In the program's order.
    applyApplicationFont();
    MainWindow window;
    applyApplicationStyle(app);
    window.show();
    showAndSettle(window);
    if (scenario == "idle-window") {
        printResult(LumetraBench::peakResidentKb(), LumetraBench::residentKb());
        return 0;
    }

    const bool is4X = scenario.size() > 2 && scenario.compare(scenario.size() - 2, 2, "4X") == 0;
    CalculationTabBase* tab = is4X ? static_cast<CalculationTabBase*>(window.getTab4X()) : window.getTab3X();
    LumetraBench::fillSources(tab, kSources);
    const CalculationReport report = LumetraBench::runAndCatchReport(tab);
    const DatabaseConfig databaseConfig = LumetraBench::databaseConfigOf(tab);
    const int interval = LumetraBench::intervalOf(tab);
    QTemporaryDir output;
    const QString path = output.filePath(QStringLiteral("report.pdf"));
    ReportPdfWriter writer;

    bool written = false;
    long beforeKb = 0;
    if (scenario.rfind("pdf-", 0) == 0) {
        beforeKb = LumetraBench::residentKb();
        LumetraBench::resetPeakResident();
        written = writer.write(report, path, databaseConfig, interval);
    } else {
        const QString html = ReportDocument().generateHTML(report, databaseConfig, interval);
        beforeKb = LumetraBench::residentKb();
        LumetraBench::resetPeakResident();
        written = LumetraBench::printHtmlToPdf(html, path);
    }
    if (!written) {
        std::fprintf(stderr, "%s: no PDF written\n", scenario.c_str());
        return 3;
    }
    printResult(LumetraBench::peakResidentKb(), beforeKb);
    return 0;
}

struct Figure {
    long peakKb = 0;
    long beforeKb = 0;
};

Figure measure(const std::string& self, const std::string& scenario)
{
    std::vector<Figure> figures;
    for (int i = 0; i < kRepeats; ++i) {
        const std::string command = "'" + self + "' --scenario " + scenario + " 2>/dev/null";
        FILE* child = popen(command.c_str(), "r");
        Figure figure;
        if (!child || std::fscanf(child, "%ld %ld", &figure.peakKb, &figure.beforeKb) != 2) {
            std::fprintf(stderr, "scenario %s gave no figure\n", scenario.c_str());
            std::exit(3);
        }
        pclose(child);
        figures.push_back(figure);
    }
    std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.peakKb < b.peakKb; });
    return figures[figures.size() / 2];
}

double mb(long kb)
{
    return static_cast<double>(kb) / 1024.0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--scenario") == 0)
        return runScenario(argv[2]);

    char selfPath[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (length <= 0) {
        std::perror("readlink /proc/self/exe");
        return 2;
    }
    const std::string self(selfPath, static_cast<std::size_t>(length));

    std::printf("Peak memory (VmHWM), median of %d processes each\n", kRepeats);
    const Figure empty = measure(self, "empty-window");
    const Figure idle = measure(self, "idle-window");
    const Figure raster = measure(self, "empty-raster");
    std::printf("  %-44s %8.1f MB\n", "empty QMainWindow, shown (floor)", mb(empty.peakKb));
    std::printf("  %-44s %8.1f MB  (%+.1f MB against the floor)\n", "program window, shown and idle",
                mb(idle.peakKb), mb(idle.peakKb - empty.peakKb));
    std::printf("  %-44s %8.1f MB  (the program: %+.1f MB)\n", "reference: empty window, raster only",
                mb(raster.peakKb), mb(idle.peakKb - raster.peakKb));
    for (const char* format : {"4X", "3X"}) {
        const Figure pdf = measure(self, std::string("pdf-") + format);
        const Figure floor = measure(self, std::string("floor-") + format);
        std::printf("  %s, %d sources, peak while writing the PDF (resident before it)\n", format, kSources);
        std::printf("    %-42s %8.1f MB  (%.1f MB before, +%.1f MB)\n", "generatePDF", mb(pdf.peakKb),
                    mb(pdf.beforeKb), mb(pdf.peakKb - pdf.beforeKb));
        std::printf("    %-42s %8.1f MB  (%.1f MB before, +%.1f MB)\n", "floor: setHtml + pages of the same HTML",
                    mb(floor.peakKb), mb(floor.beforeKb), mb(floor.peakKb - floor.beforeKb));
    }
    return 0;
}
