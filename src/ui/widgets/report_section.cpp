#include "ui/widgets/report_section.h"

#include "core/sizing_model.h"

#include <QEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

ReportSection::ReportSection(const SizingModel* model, QWidget* parent)
    : QWidget(parent)
    , model(model)
{
    setupUI();
    // Only what concerns the shown format is written, so a run of the other
    // tab or an edit there leaves the field alone.
    // An edit only writes when it changes what the field says (the first
    // edit after a run mutes it); a run always writes, once.
    connect(model, &SizingModel::inputsChanged, this, [this](StorageFormat format) {
        if (shownFormat == format)
            showRun(Write::WhenChanged);
    });
    auto showRunOf = [this](StorageFormat format) {
        if (shownFormat == format)
            showRun();
    };
    connect(model, &SizingModel::runFinished, this, showRunOf);
    connect(model, &SizingModel::runFailed, this, showRunOf);
    connect(model, &SizingModel::runsCleared, this, [this]() { showRun(); });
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
    // The field is one line high: a scroll bar there would only come and go,
    // and every time the whole text would be laid out again.
    resultDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(resultDisplay, 0);

    // The application style sheet paints the empty placeholder grey; a shown
    // figure switches to the dark blue of the rest of the window. Emptying
    // the field counts as a change too, so the window's panel, emptied when
    // it is first shown, shows its placeholder in the dark blue as well.
    connect(resultDisplay, &QTextEdit::textChanged, this, [this]() {
        const QString shownStyle =
            QStringLiteral("QTextEdit {color: #002346; opacity: 0; font-size: 14px; font-weight: bold;}");
        // Setting even the same sheet again repolishes the field and lays
        // out its whole text anew, on every calculation.
        if (resultDisplay->styleSheet() != shownStyle)
            resultDisplay->setStyleSheet(shownStyle);
    });
}

void ReportSection::showFormat(std::optional<StorageFormat> format)
{
    shownFormat = format;
    showRun();
}

ReportSection::RunState ReportSection::runState() const
{
    if (!shownFormat || !model->lastRun(*shownFormat))
        return RunState::Current;
    if (model->lastAttemptFailed(*shownFormat))
        return RunState::Failed;
    if (model->isOutdated(*shownFormat))
        return RunState::Outdated;
    return RunState::Current;
}

void ReportSection::showRun(Write write)
{
    const CalculationRun* run = shownFormat ? model->lastRun(*shownFormat) : nullptr;
    Shown shown;
    if (run) {
        const QString total = summaryText(run->report);
        const RunState state = runState();
        if (state == RunState::Current) {
            shown = {Shown::Kind::Plain, total};
        } else {
            // A grey total and a note: a figure that no longer matches the
            // inputs must not read like a result.
            const QString note = state == RunState::Failed ? tr("устарело — расчёт не выполнен")
                                                           : tr("устарело — нажмите «Рассчитать»");
            shown = {Shown::Kind::Html,
                     QStringLiteral("<span style=\"color:#98a2ad; font-weight:normal;\">%1</span>"
                                    "&nbsp;&nbsp;<span style=\"color:#b35900; font-size:12px;\">%2</span>")
                         .arg(total.toHtmlEscaped(), note.toHtmlEscaped())};
        }
    }
    if (write == Write::WhenChanged && shown == lastShown)
        return;
    lastShown = shown;
    switch (shown.kind) {
    case Shown::Kind::Empty:
        resultDisplay->clear();
        break;
    case Shown::Kind::Plain:
        resultDisplay->setPlainText(shown.text);
        break;
    case Shown::Kind::Html:
        resultDisplay->setHtml(shown.text);
        break;
    }
}

void ReportSection::retranslateUI()
{
    // The placeholder is hidden behind a summary, but it follows the
    // language too, so no Russian text is left behind in the widget.
    resultDisplay->setPlaceholderText(tr("Общий объем:"));
    if (shownFormat && model->lastRun(*shownFormat))
        showRun();
}

void ReportSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUI();
    QWidget::changeEvent(event);
}

QString ReportSection::summaryText(const CalculationReport& report)
{
    // Named with its format, so a figure is never taken for the other tab's.
    const QString name = report.version.empty() ? QString() : QString::fromStdString(report.version) + QStringLiteral(": ");
    return name + formatTotal(report.totalSize);
}

QString ReportSection::formatTotal(double total)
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
