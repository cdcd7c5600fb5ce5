// Opening the plan view on top of the program's shown window: from the
// click (constructing the view over a model with 40 sources calculated in
// both formats) to the end of its first painted frame. Median of N openings,
// each a fresh view, with the instruction count of the median one's run.
//
//   bench_plan [openings]     (default 30)

#include "bench_support.h"

#include "ui/app_style.h"
#include "ui/main_window.h"
#include "ui/plan/plan_view.h"
#include "core/sizing_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSources = 40;

FormatInputs fortySources(StorageFormat format)
{
    FormatInputs inputs = FormatInputs::defaults(format);
    inputs.sources.clear();
    for (int number = 1; number <= kSources; ++number) {
        SourceInputs source = SourceInputs::withDefaults(format, number);
        for (auto row = source.dataTypes.begin(); row != source.dataTypes.end(); ++row)
            row->count = 100 + number;
        source.alarmsEnabled = true;
        source.redundancy = 2;
        inputs.sources.append(source);
    }
    return inputs;
}

void waitUntilExposed(QWidget& widget)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && !(widget.windowHandle() && widget.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char* argv[])
{
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    LumetraBench::isolateHome();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets); // as main starts the program
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("LumetraCalculator"));
    LumetraBench::closeModalBoxes();

    applyApplicationFont();
    MainWindow window;
    applyApplicationStyle(*qApp);
    window.show();
    waitUntilExposed(window);

    SizingModel model;
    for (const StorageFormat format : kStorageFormats) {
        model.setInputs(fortySources(format));
        model.calculate(format);
    }

    std::vector<std::pair<double, long long>> figures;
    for (int i = 0; i < openings; ++i) {
        QCoreApplication::processEvents();
        LumetraBench::InstructionCounter counter;
        QElapsedTimer timer;
        timer.start();
        auto* view = new PlanView(&model, &window);
        view->show();
        waitUntilExposed(*view);
        // The expose's paint and whatever it posted.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        figures.emplace_back(ms, counter.isAvailable() ? counter.read() : -1);
        delete view;
    }
    std::sort(figures.begin(), figures.end());
    const auto& median = figures.at(figures.size() / 2);
    std::printf("plan view, 40 sources in 4X and 3X, opened on the shown window (%d openings)\n", openings);
    const QByteArray instructions =
        median.second < 0 ? QByteArray() : " (" + QByteArray::number(median.second / 1e6, 'f', 1) + " M instructions)";
    std::printf("  median %.1f ms%s, fastest %.1f ms, slowest %.1f ms; target < 100 ms: %s\n", median.first,
                instructions.constData(), figures.front().first, figures.back().first,
                median.first < 100.0 ? "met" : "missed");
    return 0;
}
