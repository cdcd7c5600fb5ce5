/*
 * Prepares a bench process, drives a calculation tab and measures the work. The home folder has to
 * be redirected before the application object exists, while the box closer needs that object, as
 * its timer belongs to qApp. A filled tab can then be run for its report, and the tab's model
 * supplies the database record and interval that go with it. Instruction counting and PDF printing
 * stand apart and share no state with the tab helpers.
 */
#include "bench_support.h"

#include "ui/tabs/calculation_tab_base.h"
#include "core/sizing_model.h"
#include "report/program_fonts.h"
#include "report/report_paginator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace LumetraBench {

namespace {

// Upper bound of every signal-count box; no other box of a tab has it.
constexpr int kCountBoxMaximum = 10000000;

} // namespace

void isolateHome()
{
    static std::unique_ptr<QTemporaryDir> home;
    // The static owner keeps the folder until exit. A second call creates a new folder and deletes
    // the previous one.
    home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumetra-bench-XXXXXX"));
    if (!home->isValid()) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        std::exit(2);
    }
    const QByteArray path = QFile::encodeName(home->path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
}

void closeModalBoxes()
{
    // The timer only fires while an event loop runs, i.e. inside a modal box.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text = box->text();
        std::fprintf(stderr, "closed an unexpected box: %s %s\n", qPrintable(modal->windowTitle()), qPrintable(text));
        // Rejecting ends a dialog's exec(), so the blocked caller goes on as if the user had
        // cancelled.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    // The timer repeats, so boxes that open one after another are each closed, one per tick. A box
    // can add up to about 200 ms to a measured time.
    timer->start(200);
}

void fillSources(CalculationTabBase* tab, int count)
{
    // A new tab holds source 1; every added source becomes the shown one.
    for (int source = 0; source < count; ++source) {
        if (source > 0)
            tab->addSourceGroup();
        int row = 0;
        for (QSpinBox* box : tab->findChildren<QSpinBox*>()) {
            // The values tell source and row apart: the first source gets 110, 120, 130, the
            // second 210, 220, 230.
            if (box->maximum() == kCountBoxMaximum)
                box->setValue(100 * (source + 1) + 10 * ++row);
            else if (box->isEnabled() && box->minimum() == 1 && box->maximum() == 10)
                box->setValue(2); // redundancy factor (3X only; disabled on 4X)
        }
        for (QCheckBox* alarms : tab->findChildren<QCheckBox*>())
            alarms->setChecked(true);
    }
}

CalculationReport runAndCatchReport(CalculationTabBase* tab)
{
    CalculationReport caught;
    SizingModel* model = tab->getModel();
    // The handler writes into a local, so it must be disconnected before returning. If no run
    // finishes during the call, the report stays default-constructed.
    const auto connection = QObject::connect(model, &SizingModel::runFinished, [&caught, model](StorageFormat format) {
        caught = model->lastRun(format)->report;
    });
    tab->performCalculation();
    QObject::disconnect(connection);
    return caught;
}

DatabaseConfig databaseConfigOf(CalculationTabBase* tab)
{
    return SizingCalculation::databaseConfig(tab->getModel()->inputs(tab->format()));
}

int intervalOf(CalculationTabBase* tab)
{
    // 0 for 3X, as the window passes for 3X.
    const FormatInputs& inputs = tab->getModel()->inputs(tab->format());
    return tab->format() == StorageFormat::Format4X ? serviceOverhead(inputs.database4X.recordInterval) : 0;
}

InstructionCounter::InstructionCounter()
{
    perf_event_attr attr;
    // Zeroed fields matter too: with the disabled bit clear, counting starts as soon as the
    // counter opens.
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // Pid 0 with CPU -1 follows the calling thread across all CPUs. On failure the call gives -1,
    // which marks the counter unavailable.
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter()
{
    if (fd_ >= 0)
        close(fd_);
}

long long InstructionCounter::read() const
{
    long long count = 0;
    // The :: is needed because this method hides the POSIX read. Reading does not reset the count,
    // so measure a section by subtracting two reads.
    if (fd_ < 0 || ::read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        return 0;
    return count;
}

bool printHtmlToPdf(const QString& html, const QString& filePath)
{
    QPdfWriter pdf(filePath);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(2, 4, 2, 4),
                                  QPageLayout::Millimeter));
    pdf.setResolution(1200);
    QTextDocument document;
    ReportPaginator paginator(document, pdf);
    document.setHtml(html);
    paginator.paginate();
    // A missing file has size 0 and so counts as a failure.
    return paginator.print() && QFile(filePath).size() > 0;
}

} // namespace LumetraBench
