/*
 * Shows the plan in a modeless dialog and keeps it in step with the sizing model. Model signals
 * lead to refresh(), at once while visible or through dirty_ at the next show; it reads the model
 * into figures_ and fills the widgets from there. Capacity edits go the other way, through
 * storePlanSettings() to the model, and loadingSettings_ keeps the reload from storing again. Two
 * pages are completed on first use, so typeTable_ and diskCapacity_ also tell whether their page
 * is built, and must be tested before its widgets are touched. Exports and the summary use the
 * same figures_ and charts.
 */
#include "ui/plan/plan_view.h"

#include "core/figure_format.h"
#include "core/input_ranges.h"
#include "core/plan_text.h"
#include "core/sizing_model.h"
#include "storage/plan_export.h"
#include "storage/settings_manager.h"
#include "ui/plan/bar_chart.h"
#include "ui/plan/growth_chart.h"
#include "ui/plan/plan_colors.h"
#include "ui/plan/plan_summary.h"
#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/tooltips_manager.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first row is the header, so three rows give a table of two. With no rows at all the table
// keeps what it showed before.
void fillTable(QTableWidget* table, const QVector<QStringList>& rows)
{
    if (rows.isEmpty())
        return;
    table->clear();
    table->setColumnCount(rows.first().size());
    table->setRowCount(rows.size() - 1);
    table->setHorizontalHeaderLabels(rows.first());
    for (int row = 1; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            auto* item = new QTableWidgetItem(rows.at(row).at(column));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The first column holds names and stays left; the figures after it line up at the
            // right.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row - 1, column, item);
        }
    }
    table->resizeColumnsToContents();
}

QTableWidget* newTable(QWidget* parent)
{
    auto* table = new QTableWidget(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->verticalHeader()->setVisible(false);
    // Sized once after filling: resizing to contents on every layout pass
    // measures every cell again.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

// Both decimal marks, the point shown, typed text kept and marked.
RangeDoubleSpinBox* newSpinBox(double max, int decimals, QWidget* parent)
{
    auto* box = new RangeDoubleSpinBox(InputRange{0.0, max, decimals}, parent);
    box->setFixedWidth(130);
    // StrongFocus leaves out the wheel, so scrolling the growth page across a box does not move
    // the focus into it.
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// A chart as tall as its rows at the top of its pane, not stretched over it.
QWidget* topAligned(QWidget* chart, QWidget* parent)
{
    auto* pane = new QWidget(parent);
    pane->setAutoFillBackground(true);
    pane->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the pane the chart's parent. A chart created without a parent gets its
    // owner here, and one that had another parent moves over.
    layout->addWidget(chart);
    layout->addStretch(1);
    return pane;
}

// The CSV style a save dialog's filter stands for, remembered between runs.
const char kCsvStyleKey[] = "Plan/csvSeparator";

void setTip(QWidget* widget, const char* key)
{
    widget->setToolTip(TooltipsManager::getTooltip(key));
    TooltipsManager::registerTooltipWidget(widget, key);
}

} // namespace

PlanView::PlanView(SizingModel* model, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , reportsFolder_([] { return SettingsManager().getReportsFullPath(); })
{
    setObjectName(QStringLiteral("planView"));
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Its full size where the screen has room, else what the screen offers.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // On a screen with 1366 by 768 available this gives 1100 by 691: the width fits in full, the
    // height is cut to 90 percent.
    resize(std::min(1100, screen.width() * 95 / 100), std::min(900, screen.height() * 90 / 100));
    // Must come before the settings are loaded and the first refresh, as both write into the
    // widgets made here.
    buildUi();
    connect(model_, &SizingModel::runFinished, this, &PlanView::scheduleRefresh);
    connect(model_, &SizingModel::runsCleared, this, &PlanView::scheduleRefresh);
    // An edit matters to the plan only when it makes a run outdated or current
    // again; typing in a tab must not rebuild the tables at every step.
    connect(model_, &SizingModel::inputsChanged, this, [this](StorageFormat format) {
        // figures_ still holds the state of its last read, so a difference means the run has
        // changed sides since then. A format without a run has nothing in the plan that could
        // become outdated.
        if (figures_.hasRun(format) && model_->isOutdated(format) != figures_.isOutdated(format))
            scheduleRefresh();
    });
    connect(model_, &SizingModel::planSettingsChanged, this, [this]() {
        // The verdicts follow at once, even while the tables wait for a refresh.
        figures_.setPlanSettings(model_->planSettings());
        // Also runs when the change came from this dialog's own inputs; the loading flag then
        // stops it from storing a second time.
        loadPlanSettings();
        scheduleRefresh();
    });
    loadPlanSettings();
    refresh();
}

PlanView::~PlanView() = default;

// The function is asked again whenever an export needs the folder, so a changed setting takes
// effect without telling the dialog. With no function set, the folder is empty.
void PlanView::setReportsFolder(std::function<QString()> folder)
{
    reportsFolder_ = std::move(folder);
}

// Asked anew for each summary. Until a function is set, the summary is made without a project.
void PlanView::setProjectName(std::function<QString()> name)
{
    projectName_ = std::move(name);
}

// The date becomes day 0 of the growth chart. It refreshes even while hidden, unlike changes that
// come from the model.
void PlanView::setToday(const QDate& today)
{
    figures_.setToday(today);
    refresh();
}

// Tabs must be added in the order of the Page values, because the tab index is cast to Page and
// back. Texts stay empty until retranslate() at the end.
void PlanView::buildUi()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    formatLabel_ = new QLabel(this);
    formatChoice_ = new QComboBox(this);
    formatChoice_->setObjectName(QStringLiteral("planFormat"));
    setTip(formatChoice_, "planFormat");
    top->addWidget(formatLabel_);
    top->addWidget(formatChoice_);
    top->addStretch();
    layout->addLayout(top);
    // activated() comes from the user's choice alone. With currentIndexChanged(), the clearing and
    // refilling in fillFormatChoice() would start another refresh from within a refresh.
    connect(formatChoice_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // The format is taken from the item's data, not its index: formats without a run are left
        // out of the list, so the two can differ.
        figures_.setFormat(static_cast<StorageFormat>(formatChoice_->itemData(index).toInt()));
        refresh();
    });

    headline_ = newTable(this);
    headline_->setObjectName(QStringLiteral("planHeadline"));
    headline_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    headline_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headline_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(headline_);
    headlineNote_ = new QLabel(this);
    headlineNote_->setWordWrap(true);
    layout->addWidget(headlineNote_);

    pages_ = new QTabWidget(this);
    layout->addWidget(pages_, 1);

    auto* sourcesPage = new QSplitter(Qt::Horizontal, pages_);
    sourceTable_ = newTable(sourcesPage);
    sourceTable_->setObjectName(QStringLiteral("planSourceTable"));
    sourceChart_ = new BarChart;
    sourcesPage->addWidget(sourceTable_);
    sourcesPage->addWidget(topAligned(sourceChart_, sourcesPage));
    sourcesPage->setSizes({600, 440});
    pages_->addTab(sourcesPage, QString());

    // The other pages get their tables and inputs when first shown; their
    // charts exist from the start, as the exports and the summary draw them.
    auto* typesPlaceholder = new QWidget(pages_);
    // The widget owns the layout created on it. buildPage() fetches it back and casts it to
    // QVBoxLayout, so the type here and there must agree.
    new QVBoxLayout(typesPlaceholder);
    pages_->addTab(typesPlaceholder, QString());
    // The growth page scrolls where the window is short (a laptop screen):
    // its chart, inputs and verdict then never overlap.
    auto* growthScroll = new QScrollArea(pages_);
    growthScroll->setWidgetResizable(true);
    growthScroll->setFrameShape(QFrame::NoFrame);
    growthScroll->setFocusPolicy(Qt::NoFocus);
    growthPage_ = new QWidget(growthScroll);
    new QVBoxLayout(growthPage_);
    growthScroll->setWidget(growthPage_);
    pages_->addTab(growthScroll, QString());
    typeChart_ = new BarChart(pages_->widget(1));
    // Its page has no place for it yet, and it would lie loose in the corner. buildPage() puts it
    // into a pane and shows it.
    typeChart_->hide();
    growthChart_ = new GrowthChart(growthPage_);
    growthChart_->setObjectName(QStringLiteral("planGrowthChart"));
    // Added first, so the inputs and the verdict that buildPage() appends come below the chart.
    static_cast<QVBoxLayout*>(growthPage_->layout())->addWidget(growthChart_, 1);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        // True means new, still empty widgets were made, and the refresh fills them. Going back to
        // a finished page costs no refresh.
        if (buildPage(static_cast<Page>(index)))
            refresh();
    });

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& target, const char* name, const std::function<void()>& handler) {
        target = new QPushButton(this);
        target->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a capacity
        // field would then press one of them.
        target->setAutoDefault(false);
        // The object name is the tooltip key too, so renaming a button also changes which tip it
        // gets.
        setTip(target, name);
        connect(target, &QPushButton::clicked, this, handler);
        buttons->addWidget(target);
    };
    button(pngButton_, "planExportPng", [this]() { exportCurrentChart(false); });
    button(svgButton_, "planExportSvg", [this]() { exportCurrentChart(true); });
    button(csvButton_, "planExportCsv", [this]() { exportCurrentTable(); });
    button(pdfButton_, "planSummaryPdf", [this]() { saveSummaryInteractively(); });
    button(copyButton_, "planCopyFigures", [this]() { copyFigures(); });
    buttons->addStretch();
    button(closeButton_, "planClose", [this]() { close(); });
    layout->addLayout(buttons);

    retranslate();
}

// Completes a page the first time it is needed and returns whether it did so now; the caller must
// then refresh. The sources page is ready from the start and gives false.
bool PlanView::buildPage(Page page)
{
    if (page == Page::DataTypes && !typeTable_) {
        QWidget* typesPage = pages_->widget(1);
        auto* typesLayout = static_cast<QVBoxLayout*>(typesPage->layout());
        typeNote_ = new QLabel(typesPage);
        typeNote_->setWordWrap(true);
        typesLayout->addWidget(typeNote_);
        auto* typesSplit = new QSplitter(Qt::Horizontal, typesPage);
        typeTable_ = newTable(typesSplit);
        typeTable_->setObjectName(QStringLiteral("planTypeTable"));
        typesSplit->addWidget(typeTable_);
        typesSplit->addWidget(topAligned(typeChart_, typesSplit));
        // An explicitly hidden widget does not appear along with its new parent, so it has to be
        // shown itself.
        typeChart_->show();
        typesSplit->setSizes({520, 520});
        typesLayout->addWidget(typesSplit, 1);
        retranslate();
        return true;
    }
    if (page == Page::Growth && !diskCapacity_) {
        QWidget* growthPage = growthPage_;
        auto* growthLayout = static_cast<QVBoxLayout*>(growthPage->layout());
        auto* form = new QFormLayout;
        // The label, box, unit and note arguments are references to the member pointers, so one
        // call both creates a row and sets the four members for it.
        const auto capacityRow = [&](QLabel*& label, QDoubleSpinBox*& box, QComboBox*& unit, QLabel*& note,
                                     const char* tip, const QString& name) {
            label = new QLabel(growthPage);
            box = newSpinBox(InputRanges::kCapacityGB.maximum, InputRanges::kCapacityGB.decimals, growthPage);
            box->setObjectName(name);
            setTip(box, tip);
            unit = new QComboBox(growthPage);
            unit->setObjectName(name + QStringLiteral("Unit"));
            // Two empty entries hold the places of GB at 0 and TB at 1 until retranslate() names
            // them. They are added before the handler is connected, so the first selection stores
            // nothing.
            unit->addItems({QString(), QString()});
            setTip(unit, tip);
            note = new QLabel(growthPage);
            auto* row = new QHBoxLayout;
            row->addWidget(box);
            row->addWidget(unit);
            row->addWidget(note, 1);
            form->addRow(label, row);
            connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &PlanView::storePlanSettings);
            // The same largest capacity in either unit.
            connect(unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, box](int index) {
                const double largest = InputRanges::kCapacityGB.maximum;
                // The cast holds because newSpinBox() made the box; the member's declared type
                // does not offer setInputMaximum().
                static_cast<RangeDoubleSpinBox*>(box)->setInputMaximum(index == 1 ? largest / kDecimalGBPerTB
                                                                                  : largest);
                // The number is not converted, it takes the new unit: 2 in GB becomes 2 TB and is
                // stored as 2000 GB.
                storePlanSettings();
            });
        };
        // From here on diskCapacity_ is set, which other methods take to mean that the whole page
        // exists. Nothing before the last widget below may call retranslate(), loadPlanSettings()
        // or storePlanSettings().
        capacityRow(diskCapacityLabel_, diskCapacity_, diskUnit_, diskCapacityNote_, "planDiskCapacity",
                    QStringLiteral("planDiskCapacity"));
        capacityRow(ramCapacityLabel_, ramCapacity_, ramUnit_, ramCapacityNote_, "planRamCapacity",
                    QStringLiteral("planRamCapacity"));
        keepFreeLabel_ = new QLabel(growthPage);
        keepFree_ = newSpinBox(InputRanges::kKeepFreePercent.maximum, InputRanges::kKeepFreePercent.decimals, growthPage);
        keepFree_->setObjectName(QStringLiteral("planKeepFree"));
        keepFree_->setSuffix(QStringLiteral(" %"));
        setTip(keepFree_, "planKeepFree");
        form->addRow(keepFreeLabel_, keepFree_);
        connect(keepFree_, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &PlanView::storePlanSettings);
        growthLayout->addLayout(form);
        verdict_ = new QLabel(growthPage);
        verdict_->setObjectName(QStringLiteral("planVerdict"));
        verdict_->setWordWrap(true);
        // verdictText() returns spans with colours, which plain text would show as markup.
        verdict_->setTextFormat(Qt::RichText);
        growthLayout->addWidget(verdict_);
        retranslate();
        // The new inputs start at zero and storePlanSettings() writes all three together, so
        // without this the first edit of one would overwrite the others in the model.
        loadPlanSettings();
        return true;
    }
    return false;
}

// Sets the fixed texts; those that depend on figures come from refresh(). It also runs before the
// later pages are built, hence the tests for null.
void PlanView::retranslate()
{
    setWindowTitle(tr("План"));
    formatLabel_->setText(tr("Формат для источников, роста и запаса:"));
    pages_->setTabText(0, tr("Источники"));
    pages_->setTabText(1, tr("Типы данных"));
    pages_->setTabText(2, tr("Рост и запас"));
    if (typeNote_)
        typeNote_->setText(tr("Доля типов данных в числе значений, записываемых в секунду (по введённым данным). "
                              "Это доля значений, а не байтов: строка занимает больше места, чем логическое значение."));
    if (diskCapacity_) {
        diskCapacityLabel_->setText(tr("Ёмкость диска:"));
        ramCapacityLabel_->setText(tr("Ёмкость ОЗУ:"));
        keepFreeLabel_->setText(tr("Оставлять свободным на диске:"));
        for (QComboBox* unit : {diskUnit_, ramUnit_}) {
            // Changing the text keeps the selected index, so switching the language does not alter
            // a capacity.
            unit->setItemText(0, tr("ГБ (10⁹ байт)"));
            unit->setItemText(1, tr("ТБ (10¹² байт)"));
        }
    }
    // Names for a screen reader; each label is its field's buddy.
    formatLabel_->setBuddy(formatChoice_);
    formatChoice_->setAccessibleName(tr("Формат для источников, роста и запаса"));
    pages_->tabBar()->setAccessibleName(tr("Страница плана"));
    sourceTable_->setAccessibleName(tr("Таблица источников"));
    if (typeTable_)
        typeTable_->setAccessibleName(tr("Таблица типов данных"));
    if (diskCapacity_) {
        const std::pair<QLabel*, QWidget*> buddies[] = {
            {diskCapacityLabel_, diskCapacity_}, {ramCapacityLabel_, ramCapacity_}, {keepFreeLabel_, keepFree_}};
        for (const auto& [label, field] : buddies) {
            label->setBuddy(field);
            // text() returns a copy, so the colon is dropped from the spoken name and stays on the
            // label.
            field->setAccessibleName(label->text().remove(QLatin1Char(':')));
        }
        // Read on Linux through the capacity's label; named for the other readers.
        diskUnit_->setAccessibleName(tr("Единица ёмкости диска"));
        ramUnit_->setAccessibleName(tr("Единица ёмкости ОЗУ"));
    }
    pngButton_->setText(tr("График в PNG…"));
    svgButton_->setText(tr("График в SVG…"));
    csvButton_->setText(tr("Таблица в CSV…"));
    pdfButton_->setText(tr("Сводка PDF"));
    copyButton_->setText(tr("Копировать цифры"));
    closeButton_->setText(tr("Закрыть"));
}

void PlanView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Table cells, chart titles and verdicts are made as finished strings, so they must be
        // made again in the new language.
        refresh();
    }
    QDialog::changeEvent(event);
}

void PlanView::showEvent(QShowEvent* event)
{
    // Catches up before the dialog is shown, so old figures do not appear first.
    if (dirty_)
        refresh();
    QDialog::showEvent(event);
}

// However many changes arrive while the plan is hidden, they cost one refresh at the next show.
void PlanView::scheduleRefresh()
{
    // A hidden plan catches up when it is shown again.
    if (isVisible())
        refresh();
    else
        dirty_ = true;
}

void PlanView::setCurrentFormat(StorageFormat format)
{
    figures_.setFormat(format);
    refresh();
}

PlanView::Page PlanView::currentPage() const
{
    return static_cast<Page>(pages_->currentIndex());
}

void PlanView::setCurrentPage(Page page)
{
    // Built and filled here as well when it is the current page already.
    if (buildPage(page))
        refresh();
    // The page change calls buildPage() again through the signal, but the page exists by now, so
    // there is no second refresh.
    pages_->setCurrentIndex(static_cast<int>(page));
}

void PlanView::refresh()
{
    dirty_ = false;
    // The fill methods below take their figures from figures_ and not from the model, so the read
    // has to come first.
    figures_.read(*model_);
    fillFormatChoice();
    fillHeadline();
    fillSources();
    fillDataTypes();
    fillGrowth();
    updateCapacityNotes();
}

void PlanView::fillFormatChoice()
{
    formatChoice_->clear();
    for (const StorageFormat format : kStorageFormats) {
        if (figures_.hasRun(format))
            formatChoice_->addItem(figures_.formatTitle(format), static_cast<int>(format));
    }
    // findData() gives -1 for a format that is not listed; the first entry is then selected
    // instead of none.
    formatChoice_->setCurrentIndex(std::max(0, formatChoice_->findData(static_cast<int>(figures_.format()))));
    formatChoice_->setEnabled(formatChoice_->count() > 1);
}

void PlanView::fillHeadline()
{
    const QVector<QStringList> rows = figures_.headlineRows();
    fillTable(headline_, rows);
    // Just the label column means no run, and the note below tells the user what to do instead.
    // The rows must hold at least the header.
    headline_->setVisible(rows.first().size() > 1);
    // All rows in sight, no scrolling for five numbers.
    headline_->resizeRowsToContents();
    // The frame counts at top and bottom. A header of 24, a frame of 1 and five rows of 22 give 24
    // + 2 + 110 = 136.
    int height = headline_->horizontalHeader()->height() + 2 * headline_->frameWidth();
    for (int row = 0; row < headline_->rowCount(); ++row)
        height += headline_->rowHeight(row);
    headline_->setFixedHeight(height);
    QString note;
    if (rows.first().size() <= 1) {
        note = tr("Нет успешного расчёта: выполните расчёт на вкладке 4X или 3X.");
    } else {
        note = tr("Диск и ОЗУ — то, что нужно серверу. «Общий объем» — число панели результатов: "
                  "для 4X в него служебные файлы входят дважды, а к диску прибавлена граница ОЗУ.");
        const QString comparison = figures_.comparisonNote();
        // An empty comparison note means 4X and 3X cannot be compared now, so the text says when
        // they can.
        if (!comparison.isEmpty())
            note += QLatin1Char(' ') + comparison;
        else
            note += QLatin1Char(' ')
                + tr("Сравнение 4X с 3X появится, когда обе вкладки рассчитаны для своих текущих данных.");
        note += QLatin1Char(' ') + FigureFormat::binaryUnitsNote();
    }
    headlineNote_->setText(note);
}

void PlanView::fillSources()
{
    fillTable(sourceTable_, figures_.tableRows(Page::Sources));
    const StorageFormat format = figures_.format();
    // The title names a format only if it has a run; otherwise it would promise figures that are
    // not there.
    sourceChart_->setBars(figures_.hasRun(format) ? tr("Источники по объёму диска, %1").arg(storageFormatName(format))
                                                  : tr("Источники по объёму диска"),
                          figures_.sourceBars(), PlanColors::format(format));
}

void PlanView::fillDataTypes()
{
    // The table may not exist yet, but the chart below is filled regardless, so exporting it does
    // not depend on the page having been opened.
    if (typeTable_)
        fillTable(typeTable_, figures_.tableRows(Page::DataTypes));
    typeChart_->setBars(tr("Доля значений в секунду по типам данных (не байтов)"), figures_.dataTypeBars(),
                        PlanColors::format(figures_.format()));
}

void PlanView::fillGrowth()
{
    QVector<GrowthChart::Series> series;
    for (const StorageFormat format : kStorageFormats) {
        if (figures_.hasRun(format))
            series.append({storageFormatName(format), PlanColors::format(format), figures_.growth(format)});
    }
    growthChart_->setSeries(series, figures_.diskLimitMB(), figures_.today());

    // The chart above is always there; the label comes with the rest of the growth page.
    if (verdict_)
        verdict_->setText(verdictText());
}

QString PlanView::verdictText() const
{
    QStringList lines;
    for (const StorageFormat format : kStorageFormats) {
        if (!figures_.hasRun(format))
            continue;
        // The text is escaped because the label reads rich text, where "<" would start a tag.
        // Passing both values to one arg() call also keeps a "%" and digit inside the verdict from
        // being taken for a placeholder.
        lines.append(QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(PlanColors::verdict(figures_.diskVerdict(format).status).name(),
                              figures_.diskVerdictText(format).toHtmlEscaped()));
        lines.append(QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(PlanColors::verdict(figures_.ramVerdict(format).status).name(),
                              figures_.ramVerdictText(format).toHtmlEscaped()));
    }
    return lines.join(QStringLiteral("<br>"));
}

void PlanView::loadPlanSettings()
{
    if (!diskCapacity_)
        return;
    // Setting the boxes fires the same signals as typing. Without the flag the first of them would
    // store a mix of new and old fields.
    loadingSettings_ = true;
    const PlanSettings& plan = model_->planSettings();
    const auto show = [](QDoubleSpinBox* box, QComboBox* unit, double gigabytes) {
        // 1500 GB is shown as 1.5 TB, while 999 GB and an unset 0 stay in GB.
        const bool terabytes = gigabytes >= kDecimalGBPerTB;
        // The unit goes first: its handler changes the box's maximum, and the value must meet the
        // limit of its own unit.
        unit->setCurrentIndex(terabytes ? 1 : 0);
        box->setValue(terabytes ? gigabytes / kDecimalGBPerTB : gigabytes);
    };
    show(diskCapacity_, diskUnit_, plan.diskCapacityGB);
    show(ramCapacity_, ramUnit_, plan.ramCapacityGB);
    keepFree_->setValue(plan.keepFreePercent);
    loadingSettings_ = false;
    updateCapacityNotes();
}

void PlanView::storePlanSettings()
{
    if (loadingSettings_ || !diskCapacity_)
        return;
    // Starts from the model's settings, so whatever has no input here keeps its value.
    PlanSettings plan = model_->planSettings();
    const auto gigabytes = [](QDoubleSpinBox* box, QComboBox* unit) {
        // The reverse of the loading: 1.5 in TB is stored as 1500 GB. The model holds GB whichever
        // unit is chosen.
        return unit->currentIndex() == 1 ? box->value() * kDecimalGBPerTB : box->value();
    };
    plan.diskCapacityGB = gigabytes(diskCapacity_, diskUnit_);
    plan.ramCapacityGB = gigabytes(ramCapacity_, ramUnit_);
    plan.keepFreePercent = keepFree_->value();
    // The model signals back; loading then sees the same values.
    model_->setPlanSettings(plan);
}

void PlanView::updateCapacityNotes()
{
    if (!diskCapacity_)
        return;
    // Read from the model and not from the boxes, so the note shows the capacity the verdicts work
    // with.
    const PlanSettings& plan = model_->planSettings();
    const auto note = [](double gigabytes) {
        // Written as a negation so that NaN counts as not given too.
        if (!(gigabytes > 0.0))
            return tr("не задана");
        // The exact MB only: an approximation in binary TB beside a capacity
        // given in decimal TB would read as a second, different capacity.
        return tr("= %1 %2 в единицах программы")
            .arg(FigureFormat::megabytes(decimalGBToMB(gigabytes)), FigureFormat::unitMB());
    };
    diskCapacityNote_->setText(note(plan.diskCapacityGB));
    ramCapacityNote_->setText(note(plan.ramCapacityGB));
}

ChartWidget* PlanView::chart(Page page) const
{
    switch (page) {
    case Page::Sources:
        return sourceChart_;
    case Page::DataTypes:
        return typeChart_;
    case Page::Growth:
        return growthChart_;
    }
    return growthChart_;
}

// The chart keeps the reason for a failed save; it is copied to the caller, whose pointer must not
// be null. After success the error is left untouched.
bool PlanView::exportChart(Page page, const QString& path, ChartFormat format, QString* error)
{
    ChartWidget* target = chart(page);
    const bool written = format == ChartFormat::Svg ? target->saveSvg(path) : target->savePng(path);
    if (!written)
        *error = target->errorString();
    return written;
}

// Takes its rows from figures_ and not from the table widget, so it works for a page that has not
// been built.
bool PlanView::exportTableCsv(Page page, const QString& path, QString* error, PlanExport::CsvStyle style)
{
    // Machine output: the unrounded figures, the units in the header.
    return PlanExport::writeWholeFile(path, PlanExport::csv(figures_.machineRows(page), style), error);
}

void PlanView::copyFigures()
{
    QGuiApplication::clipboard()->setText(figures_.figuresText());
}

QString PlanView::defaultExportPath(const QString& suffix) const
{
    const QString folder = reportsFolder_ ? reportsFolder_() : QString();
    // Indexed by the Page value, so the order must follow the enum. These names are not
    // translated, and file names stay the same in any language.
    const QString names[] = {QStringLiteral("Sources"), QStringLiteral("DataTypes"), QStringLiteral("Growth")};
    const QString name = QStringLiteral("LumetraCalcPlan_%1_%2.%3")
                             .arg(names[static_cast<int>(currentPage())], storageFormatName(figures_.format()), suffix);
    // Without a folder the bare file name is returned, and the save dialog chooses where to start.
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void PlanView::exportCurrentChart(bool svg)
{
    const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
    const QString path = QFileDialog::getSaveFileName(this, tr("Сохранить график"), defaultExportPath(suffix),
                                                      svg ? tr("Изображение SVG (*.svg)") : tr("Изображение PNG (*.png)"));
    // An empty path means the user cancelled, which is no error and needs no message.
    if (path.isEmpty())
        return;
    QString error;
    if (!exportChart(currentPage(), path, svg ? ChartFormat::Svg : ChartFormat::Png, &error))
        QMessageBox::critical(this, tr("Ошибка"), tr("Не удалось сохранить график в %1:\n%2").arg(path, error));
}

void PlanView::exportCurrentTable()
{
    // Spreadsheets with Russian settings split fields at ";" and read
    // decimal commas; the others split at "," and read decimal points.
    const QString comma = tr("CSV, разделитель «,» (*.csv)");
    const QString semicolon = tr("CSV для таблиц с русскими настройками, разделитель «;» (*.csv)");
    SettingsManager settings;
    // A missing or unknown stored value counts as comma. The setting holds a fixed word and not
    // the filter's text, which changes with the language.
    const bool lastSemicolon = settings.getValue(QString::fromLatin1(kCsvStyleKey)).toString() == QLatin1String("semicolon");
    // Goes in as the filter to preselect and comes back as the one chosen, so it must match one of
    // the two texts exactly.
    QString selected = lastSemicolon ? semicolon : comma;
    const QString path = QFileDialog::getSaveFileName(this, tr("Сохранить таблицу"),
                                                      defaultExportPath(QStringLiteral("csv")),
                                                      comma + QStringLiteral(";;") + semicolon, &selected);
    if (path.isEmpty())
        return;
    const bool useSemicolon = selected == semicolon;
    // Written only on a change, and before the export, so the choice is remembered even if writing
    // the file fails.
    if (useSemicolon != lastSemicolon)
        settings.setValue(QString::fromLatin1(kCsvStyleKey),
                          useSemicolon ? QStringLiteral("semicolon") : QStringLiteral("comma"));
    QString error;
    if (!exportTableCsv(currentPage(), path, &error,
                        useSemicolon ? PlanExport::CsvStyle::Semicolon : PlanExport::CsvStyle::Comma))
        QMessageBox::critical(this, tr("Ошибка"), tr("Не удалось сохранить таблицу в %1:\n%2").arg(path, error));
}

QByteArray PlanView::summaryPdf()
{
    // The summary holds references to figures_ and the chart, which is fine as it lives for this
    // one expression. Both are drawn as the last refresh left them, whether or not the growth page
    // was opened.
    return PlanSummary(figures_, *growthChart_, projectName_ ? projectName_() : QString()).pdf();
}

QString PlanView::saveSummary(QString* error)
{
    const QByteArray bytes = summaryPdf();
    const QString folder = reportsFolder_ ? reportsFolder_() : QString();
    const QString name =
        PlanExport::summaryFileName(QDateTime::currentDateTime(), projectName_ ? projectName_() : QString());
    return PlanExport::writeNewFile(folder, name, bytes, error);
}

// Asks for no path: the file goes to the reports folder under a generated name, so the message has
// to say where. An empty path from saveSummary() means failure, with the reason in error.
void PlanView::saveSummaryInteractively()
{
    QString error;
    const QString path = saveSummary(&error);
    if (path.isEmpty()) {
        QMessageBox::critical(this, tr("Ошибка"), tr("Не удалось сохранить сводку:\n%1").arg(error));
        return;
    }
    QMessageBox::information(this, tr("Успех"), tr("Сводка сохранена в:\n%1").arg(path));
}
