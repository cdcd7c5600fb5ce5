#include "ui/widgets/report_section.h"

#include <QEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

ReportSection::ReportSection(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

ReportSection::~ReportSection() = default;

void ReportSection::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft);

    resultDisplay = new QTextEdit(this);
    resultDisplay->setReadOnly(true);
    resultDisplay->setMaximumHeight(40);
    resultDisplay->setPlaceholderText(tr("Общий объем:"));
    resultDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resultDisplay->setContextMenuPolicy(Qt::NoContextMenu);
    // The field is one line high: a scroll bar there only showed up for the
    // result list that the summary replaces at once, and every time it came
    // and went the whole text was laid out again.
    resultDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(resultDisplay, 0);

    // The application style sheet paints the empty placeholder grey; a shown
    // figure switches to the dark blue of the rest of the window.
    connect(resultDisplay, &QTextEdit::textChanged, this, [this]() {
        const QString shownStyle =
            QStringLiteral("QTextEdit {color: #002346; opacity: 0; font-size: 14px; font-weight: bold;}");
        // Setting even the same sheet again repolishes the field and lays
        // out its whole text anew, on every calculation.
        if (resultDisplay->styleSheet() != shownStyle)
            resultDisplay->setStyleSheet(shownStyle);
    });
}

void ReportSection::displayResults(const std::vector<MemoryResult>& results, const QString& title)
{
    QString text = title + QStringLiteral(" Calculation Results:\n\n");
    double total = 0.0;
    for (const MemoryResult& result : results) {
        // One arg() call per line, so a '%' in a result name is never substituted.
        text += QStringLiteral("• %1: %2 MB\n").arg(QString::fromStdString(result.name), QString::number(result.value, 'g', 6));
        total += result.value;
    }
    text += QStringLiteral("\nTotal: %1 MB").arg(total);
    resultDisplay->setPlainText(text);
}

void ReportSection::displayDetailedResults(const CalculationReport& report)
{
    lastReport = std::make_unique<CalculationReport>(report);
    state = RunState::Current;
    showStoredReport();
}

void ReportSection::setRunState(RunState newState)
{
    state = newState;
    if (lastReport)
        showStoredReport();
}

void ReportSection::clearResults()
{
    lastReport.reset();
    state = RunState::Current;
    resultDisplay->clear();
}

void ReportSection::showStoredReport()
{
    const QString total = formatDetailedOutput(*lastReport);
    if (state == RunState::Current) {
        resultDisplay->setPlainText(total);
        return;
    }
    // A grey total and a note: a figure that no longer matches the inputs
    // must not read like a result.
    const QString note = state == RunState::Failed ? tr("устарело — расчёт не выполнен")
                                                   : tr("устарело — нажмите «Рассчитать»");
    resultDisplay->setHtml(QStringLiteral("<span style=\"color:#98a2ad; font-weight:normal;\">%1</span>"
                                          "&nbsp;&nbsp;<span style=\"color:#b35900; font-size:12px;\">%2</span>")
                               .arg(total.toHtmlEscaped(), note.toHtmlEscaped()));
}

void ReportSection::onGenerateDetailedReport()
{
    if (lastReport)
        emit generateDetailedReportRequested(*lastReport);
}

void ReportSection::retranslateUI()
{
    // The placeholder is hidden behind a summary, but it follows the
    // language too, so no Russian text is left behind in the widget.
    resultDisplay->setPlaceholderText(tr("Общий объем:"));
    if (lastReport)
        showStoredReport();
}

void ReportSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUI();
    QWidget::changeEvent(event);
}

QString ReportSection::formatDetailedOutput(const CalculationReport& report) const
{
    // Named with its format, so a figure is never taken for the other tab's.
    const QString name = report.version.empty() ? QString() : QString::fromStdString(report.version) + QStringLiteral(": ");
    return name + formatTotal(report.totalSize);
}

QString ReportSection::formatTotal(double total) const
{
    if (!std::isfinite(total))
        return QStringLiteral("Invalid value");
    if (total < 0.0)
        return QStringLiteral("0 ") + tr("МБ");

    QString text = QStringLiteral("%1 %2").arg(QString::number(total, 'f', 2), tr("МБ"));
    // Compared unrounded: 1023.999 shows as 1024.00 MB without a GB part.
    // The same steps as the report's.
    if (total >= 1048576.0)
        text += QStringLiteral(" (~%1 %2)").arg(QString::number(total / 1048576.0, 'f', 2), tr("ТБ"));
    else if (total >= 1024.0)
        text += QStringLiteral(" (~%1 %2)").arg(QString::number(total / 1024.0, 'f', 2), tr("ГБ"));
    return text;
}
