#include "ui/widgets/report_failure_box.h"

#include <QGuiApplication>
#include <QMessageBox>

void showReportFailureBox(QWidget* parent, const ReportFailure& failure)
{
    // A box opened while the caller shows a busy cursor would otherwise sit
    // under the hourglass; the user must see that the program waits for them.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Critical, failure.title, failure.text, QMessageBox::Ok, parent);
    box.setInformativeText(failure.detail);
    box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
}
