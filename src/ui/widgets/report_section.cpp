#include "ui/widgets/report_section.h"

#include "core/figure_format.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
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
    connect(model, &SizingModel::invalidFieldsChanged, this, showRunOf);
}

ReportSection::~ReportSection() = default;

namespace {
// Four lines: the format, disk, RAM and "Общий объем".
constexpr int kFieldHeight = 62;
} // namespace

void ReportSection::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft);
    layout->setContentsMargins(0, 0, 0, 0);

    resultDisplay = new QTextEdit(this);
    resultDisplay->setObjectName(QStringLiteral("resultsArea"));
    resultDisplay->setReadOnly(true);
    resultDisplay->setMaximumHeight(kFieldHeight);
    resultDisplay->setMinimumHeight(kFieldHeight);
    resultDisplay->setPlaceholderText(tr("Общий объем:"));
    resultDisplay->setAccessibleName(tr("Результат расчёта"));
    resultDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resultDisplay->setContextMenuPolicy(Qt::NoContextMenu);
    // The field holds its four lines: a scroll bar there would only come and
    // go, and every time the whole text would be laid out again.
    resultDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultDisplay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultDisplay->document()->setDocumentMargin(1);
    resultDisplay->viewport()->installEventFilter(this);
    layout->addWidget(resultDisplay, 0);

    // The application style sheet paints the empty placeholder grey; a shown
    // figure switches to the dark blue of the rest of the window. Emptying
    // the field counts as a change too, so the window's panel, emptied when
    // it is first shown, shows its placeholder in the dark blue as well.
    connect(resultDisplay, &QTextEdit::textChanged, this, [this]() {
        const QString shownStyle =
            QStringLiteral("QTextEdit {color: #002346; opacity: 0; font-size: 12px; font-weight: bold; padding: 1px;}");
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
    const int invalidFields = shownFormat ? model->invalidFieldCount(*shownFormat) : 0;
    if (invalidFields > 0) {
        // The inputs on screen have no result while a field holds what it cannot take.
        shown = {Shown::Kind::Html, QStringLiteral("<span style=\"color:#b3261e;\">%1</span>")
                                        .arg(tr("Исправьте отмеченные поля (%1)").arg(invalidFields).toHtmlEscaped())};
    } else if (shownFormat && model->isLive() && model->lastAttemptFailed(*shownFormat)) {
        // A live run the calculation rejected: its reason inline, never a box.
        shown = {Shown::Kind::Html,
                 QStringLiteral("<span style=\"color:#b3261e; font-size:12px;\">%1</span>")
                     .arg(tr("Расчёт не выполнен: %1").arg(model->lastError(*shownFormat)).toHtmlEscaped())};
    } else if (run) {
        const QStringList lines = summaryLines(*run);
        // A live model recalculates within moments of every edit: no outdated mark.
        const RunState state = model->isLive() ? RunState::Current : runState();
        // The format line is the smaller heading; each line is a paragraph
        // of its own, so a tooltip can tell which one the pointer is on.
        QString heading = lines.first().toHtmlEscaped();
        QString figureStyle;
        if (state != RunState::Current) {
            // Grey figures and a note: a figure that no longer matches the
            // inputs must not read like a result.
            const QString note = state == RunState::Failed ? tr("устарело — расчёт не выполнен")
                                                           : tr("устарело — нажмите «Рассчитать»");
            heading = QStringLiteral("%1: <span style=\"color:#b35900;\">%2</span>")
                          .arg(QString::fromStdString(run->report.version).toHtmlEscaped(), note.toHtmlEscaped());
            figureStyle = QStringLiteral(" style=\"color:#98a2ad; font-weight:normal;\"");
        }
        // Kept as written: HTML would turn the narrow no-break spaces between
        // digit groups into plain, breakable ones.
        QString html = QStringLiteral("<p style=\"margin:0; white-space:pre; font-size:10px; font-weight:normal;\">%1</p>")
                           .arg(heading);
        for (int line = 1; line < lines.size(); ++line)
            html += QStringLiteral("<p style=\"margin:0; white-space:pre;\"><span%1>%2</span></p>")
                        .arg(figureStyle, lines.at(line).toHtmlEscaped());
        shown = {Shown::Kind::Html, html};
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
    resultDisplay->setAccessibleName(tr("Результат расчёта"));
    if (shownFormat && model->lastRun(*shownFormat))
        showRun();
}

void ReportSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUI();
    QWidget::changeEvent(event);
}

QStringList ReportSection::summaryLines(const CalculationRun& run)
{
    const FormatSummary summary = summarizeRun(run);
    // Named with its format, so a figure is never taken for the other tab's.
    const QString format = QString::fromStdString(run.report.version);
    return {tr("%1 — что нужно серверу").arg(format), tr("Диск сервера: %1").arg(sizeText(summary.disk)),
            tr("ОЗУ сервера: %1").arg(sizeText(summary.ram)), tr("Общий объем: %1").arg(sizeText(summary.total))};
}

QString ReportSection::lineToolTip(int line) const
{
    if (!shownFormat || !model->lastRun(*shownFormat))
        return QString();
    const StorageFormat format = *shownFormat;
    switch (line) {
    case 1:
        return tr("Диск сервера для базы данных %1: %2").arg(storageFormatName(format), SizingSummaryText::diskIncludes(format));
    case 2:
        return tr("ОЗУ сервера для базы данных %1: %2").arg(storageFormatName(format), SizingSummaryText::ramIncludes(format));
    case 3:
        return tr("«Общий объем» — итог расчёта %1, а не диск и не ОЗУ. %2")
            .arg(storageFormatName(format), SizingSummaryText::totalIncludes(format));
    default:
        return tr("Диск и ОЗУ — то, что нужно серверу; размеры в двоичных МБ, округлены вверх до сотых.");
    }
}

bool ReportSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == resultDisplay->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = lineToolTip(resultDisplay->cursorForPosition(help->pos()).block().blockNumber());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, resultDisplay->viewport());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString ReportSection::sizeText(double megabytes)
{
    if (!std::isfinite(megabytes))
        return QStringLiteral("Invalid value");
    if (megabytes < 0.0)
        return QStringLiteral("0 ") + FigureFormat::unitMB();
    return FigureFormat::size(megabytes);
}
