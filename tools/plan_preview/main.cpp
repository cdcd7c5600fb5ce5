// Shows the plan view for made-up sources in both formats and writes a
// picture of each page (plan_<lang>_<sources>_<page>.png) and the PDF summary;
// with --docs only the help site's picture of it (plan_view.png).
//
//   plan_preview <output folder> <ru|en> <sources>
//   plan_preview --docs <resources/docs/img> [ru|en]

#include "ui/plan/growth_chart.h"
#include "ui/plan/plan_view.h"
#include "core/sizing_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QTabWidget>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// Sources that differ in size, so the bars and shares say something.
FormatInputs madeUpInputs(StorageFormat format, int count)
{
    FormatInputs inputs = FormatInputs::defaults(format);
    inputs.sources.clear();
    for (int number = 1; number <= count; ++number) {
        SourceInputs source = SourceInputs::withDefaults(format, number);
        source.dataTypes["int8"] = {400 + (number * 7919) % 3000, 0.2, 0};
        source.dataTypes["bool"] = {200 * (number % 5), 0.5, 0};
        source.dataTypes["string"] = {50 + 30 * (number % 3), 0.2, 40};
        source.alarmsEnabled = number % 2 == 0;
        inputs.sources.append(source);
    }
    inputs.database4X.storageDepth = 365;
    inputs.database3X.storageDepth = 365;
    inputs.database3X.activeStorageDepth = 30;
    inputs.database3X.compressRatio = 3.0;
    return inputs;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool docs = (argc == 3 || argc == 4) && std::strcmp(argv[1], "--docs") == 0;
    if (argc != 4 && !docs) {
        std::fprintf(stderr, "usage: %s <output folder> <ru|en> <sources>\n       %s --docs <img folder> [ru|en]\n",
                     argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("LumetraCalculator"));
    QLocale::setDefault(QLocale::c());
    const QString folder = QString::fromLocal8Bit(argv[docs ? 2 : 1]);
    const QString language = docs ? QString::fromLocal8Bit(argc == 4 ? argv[3] : "ru") : QString::fromLocal8Bit(argv[2]);
    const int sources = docs ? 4 : QString::fromLocal8Bit(argv[3]).toInt();

    QTranslator translator;
    if (language == QLatin1String("en")
        && translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")))
        QCoreApplication::installTranslator(&translator);

    QFile style(QStringLiteral(":/resources/styles/styles.qss"));
    if (style.open(QIODevice::ReadOnly | QIODevice::Text))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    const int regular = QFontDatabase::addApplicationFont(QStringLiteral(":/resources/Roboto-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/resources/Roboto-Bold.ttf"));
    QFont font(QFontDatabase::applicationFontFamilies(regular).value(0));
    font.setPointSize(9);
    QApplication::setFont(font);

    SizingModel model;
    for (const StorageFormat format : kStorageFormats) {
        model.setInputs(madeUpInputs(format, sources));
        model.calculate(format);
    }
    PlanSettings plan;
    plan.diskCapacityGB = 2000.0;
    plan.ramCapacityGB = 16.0;
    model.setPlanSettings(plan);

    PlanView view(&model);
    view.setReportsFolder([folder]() { return folder; });
    view.setToday(QDate(2026, 12, 21));
    // The help's picture shows the window at its size on a common screen,
    // whatever screen renders it (the offscreen one is 800 x 600).
    if (docs)
        view.resize(1040, 780);
    view.show();
    if (docs) {
        view.setCurrentPage(PlanView::Page::Growth);
        view.growthChart()->setHoveredDay(200);
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        return view.grab().save(folder + QStringLiteral("/plan_view.png")) ? 0 : 1;
    }
    const QString stem = QStringLiteral("%1/plan_%2_%3_").arg(folder, language).arg(sources);
    const char* pages[] = {"sources", "types", "growth"};
    for (int page = 0; page < 3; ++page) {
        view.setCurrentPage(static_cast<PlanView::Page>(page));
        if (page == 2)
            view.growthChart()->setHoveredDay(200);
        // A page built just now lays itself out on the next turns of the loop.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        view.grab().save(stem + QString::fromLatin1(pages[page]) + QStringLiteral(".png"));
    }
    QString error;
    const QString pdf = view.saveSummary(&error);
    std::printf("%s\n", qPrintable(pdf.isEmpty() ? error : pdf));
    return pdf.isEmpty() ? 1 : 0;
}
