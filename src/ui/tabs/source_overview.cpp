/*
 * Shows one format's sources as a sortable table and hands the chosen one back through a callback.
 * The constructor fills the table once, taking signals and records from the model's present inputs
 * and disk and RAM from its last run, so the two halves of a row can stem from different states.
 * Sorting moves rows about, so each row carries its source's list position in its first cell.
 * Double-click and Enter both end in showRow(), which reads that position, calls the callback and
 * closes the dialog. The model is held by reference and must outlive the dialog.
 */
#include "ui/tabs/source_overview.h"

#include "core/plan_text.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Set on the items of column 0 only; showRow() depends on it there.
constexpr int kPositionRole = Qt::UserRole;
constexpr int kSortRole = Qt::UserRole + 1;

// Sorts by the value behind the text, so that 9 comes before 10 and "—" first.
class ValueItem : public QTableWidgetItem {
public:
    ValueItem(const QString& text, const QVariant& value)
        : QTableWidgetItem(text)
    {
        setData(kSortRole, value);
    }
    // Names compare by the locale's rules, everything else as numbers. Missing figures are stored
    // as -1, which puts them below a real 0 in ascending order.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(kSortRole);
        const QVariant theirs = other.data(kSortRole);
        if (mine.type() == QVariant::String || theirs.type() == QVariant::String)
            return mine.toString().localeAwareCompare(theirs.toString()) < 0;
        return mine.toDouble() < theirs.toDouble();
    }
};

} // namespace

SourceOverview::SourceOverview(const SizingModel& model, StorageFormat format, std::function<void(int)> show,
                               QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , format_(format)
    , show_(std::move(show))
{
    setObjectName(QStringLiteral("sourceOverview"));
    setWindowTitle(tr("Обзор источников, %1").arg(storageFormatName(format)));
    auto* layout = new QVBoxLayout(this);

    // Three cases: a run that matches the inputs, a run older than the inputs, and no run at all,
    // where the disk and RAM columns hold dashes.
    auto* hint = new QLabel(model.lastRun(format)
                                ? (model.isOutdated(format) ? tr("Диск и ОЗУ — по последнему расчёту; входные данные с тех пор изменены.")
                                                            : tr("Диск и ОЗУ — по последнему расчёту."))
                                : tr("Диск и ОЗУ появятся после расчёта."));
    hint->setObjectName(QStringLiteral("sourceOverviewHint"));
    layout->addWidget(hint);

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("sourceOverviewTable"));
    table_->setToolTip(tr("Щелчок по заголовку сортирует; двойной щелчок или Enter открывает источник"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    // Lets eventFilter() see Enter before the table does.
    table_->installEventFilter(this);
    layout->addWidget(table_, 1);
    fill();
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { showRow(row); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

// Expects an empty table with sorting still off, as the constructor leaves it.
void SourceOverview::fill()
{
    const FormatInputs& inputs = model_.inputs(format_);
    const CalculationRun* run = model_.lastRun(format_);
    FormatSummary summary;
    if (run)
        summary = summarizeRun(*run);

    table_->setColumnCount(7);
    table_->setHorizontalHeaderLabels({tr("Номер"), tr("Название"), tr("Сигналов"), tr("Записей/с"), tr("Диск"),
                                       tr("ОЗУ"), tr("Доля диска, %")});
    table_->setRowCount(inputs.sources.size());
    for (int i = 0; i < inputs.sources.size(); ++i) {
        const SourceInputs& source = inputs.sources.at(i);
        const SourceMetrics metrics = SizingCalculation::sourceMetrics(inputs, source).first;
        const SourceSummary* figures = nullptr;
        // Matched by source number and not by index, because the list may have changed since the
        // run. A source added after it finds no entry, keeps figures null and gets dashes.
        for (const SourceSummary& entry : qAsConst(summary.sources)) {
            if (entry.number == source.number)
                figures = &entry;
        }
        auto* number = new ValueItem(QString::number(source.number), source.number);
        // Index 0 is stored as position 1, the counting the callback expects.
        number->setData(kPositionRole, i + 1);
        table_->setItem(i, 0, number);
        table_->setItem(i, 1, new ValueItem(source.name, source.name));
        table_->setItem(i, 2, new ValueItem(QString::number(metrics.totalSignals), metrics.totalSignals));
        table_->setItem(i, 3, new ValueItem(PlanText::number(metrics.totalFrequency, 2), metrics.totalFrequency));
        const QString none = QStringLiteral("—");
        table_->setItem(i, 4, new ValueItem(figures ? PlanText::size(figures->disk) : none, figures ? figures->disk : -1.0));
        table_->setItem(i, 5, new ValueItem(figures ? PlanText::size(figures->ram) : none, figures ? figures->ram : -1.0));
        // The share is of the run's total: 30 of 120 gives 25.0. A total of zero would mean
        // dividing by zero, so it yields -1 and a dash, as does a source without figures.
        const double share = figures && summary.disk > 0.0 ? figures->disk / summary.disk * 100.0 : -1.0;
        table_->setItem(i, 6, new ValueItem(share >= 0.0 ? PlanText::number(share, 1) : none, share));
        for (int column = 2; column < 7; ++column)
            table_->item(i, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->resizeColumnsToContents();
    // Room for the sort arrow beside each heading.
    for (int column = 0; column < table_->columnCount(); ++column) {
        // The name column stretches over the remaining width, so a fixed width is set only for the
        // others.
        if (column != 1)
            table_->setColumnWidth(column, table_->columnWidth(column) + 24);
    }
    // Switched on only after the last setItem(): with sorting active, a row could move as soon as
    // its cell is set, and the next cells for index i would land in another row.
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    // Gives the table a current row, so Enter works right after opening; after the sort this is
    // the lowest source number.
    if (table_->rowCount() > 0)
        table_->selectRow(0);
}

// The row is the one on screen. If the third source of the list is sorted to the top, row 0 still
// yields 3.
void SourceOverview::showRow(int row)
{
    const QTableWidgetItem* number = table_->item(row, 0);
    if (!number)
        return;
    show_(number->data(kPositionRole).toInt());
    accept();
}

bool SourceOverview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // An empty table has current row -1, and the key then goes on to the base class. Returning
        // true otherwise keeps Enter from reaching the dialog, where it could press the close
        // button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentRow() >= 0) {
            showRow(table_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
