#include "ui/plan/plan_view.h"

#include "ui/plan/bar_chart.h"
#include "ui/plan/growth_chart.h"
#include "core/input_ranges.h"
#include "storage/plan_export.h"
#include "core/plan_text.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"
#include "ui/widgets/tooltips_manager.h"

#include <QApplication>
#include <QBuffer>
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
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>


namespace {

const QColor kColor4X(0x00, 0x23, 0x46);
const QColor kColor3X(0xD9, 0x77, 0x06);
const QColor kFitsColor(0x2E, 0x7D, 0x32);
const QColor kExceedsColor(0xC6, 0x28, 0x28);
const QColor kNotGivenColor(0x66, 0x77, 0x88);
constexpr int kChartBars = 15;
constexpr int kSummarySources = 10;

QColor formatColor(StorageFormat format)
{
    return format == StorageFormat::Format4X ? kColor4X : kColor3X;
}

QString signedSize(double megabytes)
{
    if (megabytes == 0.0)
        return PlanText::size(0.0);
    return (megabytes > 0 ? QStringLiteral("+") : QStringLiteral("−")) + PlanText::size(std::fabs(megabytes));
}

QString percent(double value)
{
    return QString::number(value, 'f', 1);
}

QString typeLabel(const DataTypeConfig& config)
{
    QString label = config.label;
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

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

QDoubleSpinBox* newSpinBox(double max, int decimals, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(decimals);
    box->setRange(0.0, max);
    box->setFixedWidth(130);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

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
    , today_(QDate::currentDate())
{
    setObjectName(QStringLiteral("planView"));
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Its full size where the screen has room, else what the screen offers.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(1100, screen.width() * 95 / 100), std::min(900, screen.height() * 90 / 100));
    buildUi();
    connect(model_, &SizingModel::runFinished, this, &PlanView::scheduleRefresh);
    connect(model_, &SizingModel::runsCleared, this, &PlanView::scheduleRefresh);
    // An edit matters to the plan only when it makes a run outdated or current
    // again; typing in a tab must not rebuild the tables at every step.
    connect(model_, &SizingModel::inputsChanged, this, [this](StorageFormat format) {
        if (data(format).present && model_->isOutdated(format) != data(format).outdated)
            scheduleRefresh();
    });
    connect(model_, &SizingModel::planSettingsChanged, this, [this]() {
        loadPlanSettings();
        scheduleRefresh();
    });
    loadPlanSettings();
    refresh();
}

PlanView::~PlanView() = default;

void PlanView::setReportsFolder(std::function<QString()> folder)
{
    reportsFolder_ = std::move(folder);
}

void PlanView::setToday(const QDate& today)
{
    today_ = today;
    refresh();
}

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
    connect(formatChoice_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        format_ = static_cast<StorageFormat>(formatChoice_->itemData(index).toInt());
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
    sourceChart_ = new BarChart(sourcesPage);
    sourcesPage->addWidget(sourceTable_);
    sourcesPage->addWidget(sourceChart_);
    sourcesPage->setSizes({600, 440});
    pages_->addTab(sourcesPage, QString());

    // The other pages get their tables and inputs when first shown; their
    // charts exist from the start, as the exports and the summary draw them.
    auto* typesPlaceholder = new QWidget(pages_);
    new QVBoxLayout(typesPlaceholder);
    pages_->addTab(typesPlaceholder, QString());
    // The growth page scrolls where the window is short (a laptop screen):
    // its chart, inputs and verdict then never overlap.
    auto* growthScroll = new QScrollArea(pages_);
    growthScroll->setWidgetResizable(true);
    growthScroll->setFrameShape(QFrame::NoFrame);
    growthPage_ = new QWidget(growthScroll);
    new QVBoxLayout(growthPage_);
    growthScroll->setWidget(growthPage_);
    pages_->addTab(growthScroll, QString());
    typeChart_ = new BarChart(pages_->widget(1));
    typeChart_->hide();
    growthChart_ = new GrowthChart(growthPage_);
    growthChart_->setObjectName(QStringLiteral("planGrowthChart"));
    static_cast<QVBoxLayout*>(growthPage_->layout())->addWidget(growthChart_, 1);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (buildPage(static_cast<Page>(index)))
            refresh();
    });

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& target, const char* name, const std::function<void()>& handler) {
        target = new QPushButton(this);
        target->setObjectName(QString::fromLatin1(name));
        target->setAutoDefault(false);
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
        typesSplit->addWidget(typeChart_);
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
        const auto capacityRow = [&](QLabel*& label, QDoubleSpinBox*& box, QComboBox*& unit, QLabel*& note,
                                     const char* tip, const QString& name) {
            label = new QLabel(growthPage);
            box = newSpinBox(InputRanges::kCapacityGB.maximum, InputRanges::kCapacityGB.decimals, growthPage);
            box->setObjectName(name);
            setTip(box, tip);
            unit = new QComboBox(growthPage);
            unit->setObjectName(name + QStringLiteral("Unit"));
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
                box->setMaximum(index == 1 ? largest / kDecimalGBPerTB : largest);
                storePlanSettings();
            });
        };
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
        verdict_->setTextFormat(Qt::RichText);
        growthLayout->addWidget(verdict_);
        retranslate();
        loadPlanSettings();
        return true;
    }
    return false;
}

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
            unit->setItemText(0, tr("ГБ (10⁹ байт)"));
            unit->setItemText(1, tr("ТБ (10¹² байт)"));
        }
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
        refresh();
    }
    QDialog::changeEvent(event);
}

void PlanView::showEvent(QShowEvent* event)
{
    if (dirty_)
        refresh();
    QDialog::showEvent(event);
}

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
    format_ = format;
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
    pages_->setCurrentIndex(static_cast<int>(page));
}

bool PlanView::comparing() const
{
    return data(StorageFormat::Format4X).present && data(StorageFormat::Format3X).present
        && !data(StorageFormat::Format4X).outdated && !data(StorageFormat::Format3X).outdated;
}

QString PlanView::formatTitle(StorageFormat format) const
{
    const QString name = storageFormatName(format);
    return data(format).outdated ? tr("%1 (данные изменены после расчёта)").arg(name) : name;
}

void PlanView::readModel()
{
    for (const StorageFormat format : kStorageFormats) {
        FormatData& entry = formats_[storageFormatIndex(format)];
        entry = FormatData();
        const CalculationRun* run = model_->lastRun(format);
        if (!run)
            continue;
        entry.present = true;
        entry.outdated = model_->isOutdated(format);
        entry.summary = summarizeRun(*run);
        entry.bySize = entry.summary.sources;
        std::stable_sort(entry.bySize.begin(), entry.bySize.end(),
                         [](const SourceSummary& a, const SourceSummary& b) { return a.disk > b.disk; });
        entry.growth = GrowthModel(*run);
        entry.depth = run->database.storageDepth;

        // The values each data type writes per second, from the run's inputs.
        double allValues = 0.0;
        QVector<std::pair<QString, std::pair<qint64, double>>> types;
        for (const DataTypeConfig& config : run->inputs.dataTypes()) {
            qint64 signalCount = 0;
            double values = 0.0;
            for (const SourceInputs& source : run->inputs.sources) {
                const auto row = source.dataTypes.constFind(config.key);
                if (row == source.dataTypes.constEnd() || row->count < 1)
                    continue;
                signalCount += row->count;
                values += row->count * row->frequency;
            }
            allValues += values;
            types.append({typeLabel(config), {signalCount, values}});
        }
        std::stable_sort(types.begin(), types.end(),
                         [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
        for (const auto& type : types) {
            const double share = allValues > 0.0 ? type.second.second / allValues * 100.0 : 0.0;
            entry.typeRows.append({type.first, QString::number(type.second.first),
                                   PlanText::number(type.second.second, 2), percent(share)});
        }
    }
    if (!data(format_).present) {
        for (const StorageFormat format : kStorageFormats) {
            if (data(format).present) {
                format_ = format;
                break;
            }
        }
    }
}

void PlanView::refresh()
{
    dirty_ = false;
    readModel();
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
        if (data(format).present)
            formatChoice_->addItem(formatTitle(format), static_cast<int>(format));
    }
    formatChoice_->setCurrentIndex(std::max(0, formatChoice_->findData(static_cast<int>(format_))));
    formatChoice_->setEnabled(formatChoice_->count() > 1);
}

QVector<QStringList> PlanView::headlineRows() const
{
    QStringList header = {tr("Показатель")};
    QVector<StorageFormat> shown;
    for (const StorageFormat format : kStorageFormats) {
        if (data(format).present) {
            shown.append(format);
            header.append(formatTitle(format));
        }
    }
    const bool difference = comparing();
    if (difference)
        header.append(tr("Разница 4X − 3X"));

    QVector<QStringList> rows = {header};
    const auto addRow = [&](const QString& name, const std::function<double(const FormatData&)>& value,
                            const std::function<QString(double)>& text, bool signedDifference) {
        QStringList row = {name};
        for (const StorageFormat format : shown)
            row.append(text(value(data(format))));
        if (difference) {
            const double delta = value(data(StorageFormat::Format4X)) - value(data(StorageFormat::Format3X));
            row.append(signedDifference ? signedSize(delta)
                                        : (delta > 0 ? QStringLiteral("+") : QString()) + text(delta));
        }
        rows.append(row);
    };
    const auto sizeText = [](double mb) { return PlanText::size(mb); };
    const auto countText = [](double value) { return QString::number(static_cast<qint64>(value)); };
    addRow(tr("Диск сервера (база данных)"), [](const FormatData& d) { return d.summary.disk; }, sizeText, true);
    addRow(tr("ОЗУ сервера"), [](const FormatData& d) { return d.summary.ram; }, sizeText, true);
    addRow(tr("«Общий объем» панели результатов"), [](const FormatData& d) { return d.summary.total; }, sizeText,
           true);
    addRow(tr("Источников"), [](const FormatData& d) { return double(d.summary.sources.size()); }, countText, false);
    addRow(
        tr("Сигналов"),
        [](const FormatData& d) {
            double sum = 0;
            for (const SourceSummary& s : d.summary.sources)
                sum += s.signalCount;
            return sum;
        },
        countText, false);
    addRow(tr("Глубина хранения, сут"), [](const FormatData& d) { return double(d.depth); }, countText, false);
    return rows;
}

void PlanView::fillHeadline()
{
    const QVector<QStringList> rows = headlineRows();
    fillTable(headline_, rows);
    headline_->setVisible(rows.first().size() > 1);
    // All rows in sight, no scrolling for five numbers.
    headline_->resizeRowsToContents();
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
        if (!comparing())
            note += QLatin1Char(' ')
                + tr("Сравнение 4X с 3X появится, когда обе вкладки рассчитаны для своих текущих данных.");
    }
    headlineNote_->setText(note);
}

QVector<QStringList> PlanView::tableRows(Page page) const
{
    const FormatData& entry = data(format_);
    switch (page) {
    case Page::Sources: {
        QVector<QStringList> rows = {
            {tr("Источник"), tr("Сигналов"), tr("Значений в секунду"), tr("Диск"), tr("Доля диска, %")}};
        const QVector<SourceSummary>& sources = entry.bySize;
        for (const SourceSummary& source : sources) {
            const double share = entry.summary.disk > 0.0 ? source.disk / entry.summary.disk * 100.0 : 0.0;
            rows.append({tr("Источник %1").arg(source.number), QString::number(source.signalCount),
                         PlanText::number(source.valuesPerSecond, 2), PlanText::size(source.disk), percent(share)});
        }
        return rows;
    }
    case Page::DataTypes: {
        QVector<QStringList> rows = {
            {tr("Тип данных"), tr("Сигналов"), tr("Значений в секунду"), tr("Доля значений, %")}};
        rows += entry.typeRows;
        return rows;
    }
    case Page::Growth:
        return growthRows();
    }
    return {};
}

QVector<QStringList> PlanView::growthRows() const
{
    QStringList header = {tr("День"), tr("Дата")};
    QVector<StorageFormat> shown;
    for (const StorageFormat format : kStorageFormats) {
        if (data(format).present) {
            shown.append(format);
            header.append(tr("%1, МБ").arg(storageFormatName(format)));
        }
    }
    QVector<QStringList> rows = {header};
    for (int day = 0; day <= growthChart_->lastDay(); ++day) {
        QStringList row = {QString::number(day), PlanText::date(today_.addDays(day))};
        for (const StorageFormat format : shown)
            row.append(PlanText::number(data(format).growth.diskAt(day), 2));
        rows.append(row);
    }
    return rows;
}

void PlanView::fillSources()
{
    const QVector<QStringList> rows = tableRows(Page::Sources);
    fillTable(sourceTable_, rows);
    const FormatData& entry = data(format_);
    const QVector<SourceSummary>& sources = entry.bySize;
    QVector<BarChart::Bar> bars;
    double rest = 0.0;
    for (int i = 0; i < sources.size(); ++i) {
        if (i < kChartBars || sources.size() == kChartBars + 1)
            bars.append({tr("Источник %1").arg(sources.at(i).number), sources.at(i).disk,
                         PlanText::shortSize(sources.at(i).disk)});
        else
            rest += sources.at(i).disk;
    }
    if (sources.size() > kChartBars + 1)
        bars.append({tr("Остальные (%1)").arg(sources.size() - kChartBars), rest, PlanText::shortSize(rest), true});
    sourceChart_->setBars(entry.present ? tr("Источники по объёму диска, %1").arg(storageFormatName(format_))
                                        : tr("Источники по объёму диска"),
                          entry.present ? bars : QVector<BarChart::Bar>(), formatColor(format_));
}

void PlanView::fillDataTypes()
{
    if (typeTable_)
        fillTable(typeTable_, tableRows(Page::DataTypes));
    QVector<BarChart::Bar> bars;
    for (const QStringList& row : data(format_).typeRows) {
        // A type without signals would only add an empty bar.
        if (row.at(1) != QLatin1String("0"))
            bars.append({row.at(0), row.at(3).toDouble(), row.at(3) + QStringLiteral(" %")});
    }
    typeChart_->setBars(tr("Доля значений в секунду по типам данных (не байтов)"), bars, formatColor(format_));
}

void PlanView::fillGrowth()
{
    QVector<GrowthChart::Series> series;
    for (const StorageFormat format : kStorageFormats) {
        if (data(format).present)
            series.append({storageFormatName(format), formatColor(format), data(format).growth});
    }
    const PlanSettings& plan = model_->planSettings();
    const double capacity = decimalGBToMB(plan.diskCapacityGB);
    const double limit = capacity * (100.0 - std::clamp(plan.keepFreePercent, 0.0, 100.0)) / 100.0;
    growthChart_->setSeries(series, plan.diskCapacityGB > 0.0 ? limit : 0.0, today_);

    if (verdict_)
        verdict_->setText(verdictText());
}

HeadroomVerdict PlanView::diskVerdict(StorageFormat format) const
{
    return Headroom::checkDisk(data(format).growth, model_->planSettings(), today_);
}

HeadroomVerdict PlanView::ramVerdict(StorageFormat format) const
{
    return Headroom::checkRam(data(format).summary.ram, model_->planSettings());
}

QString PlanView::diskVerdictText(StorageFormat format, const HeadroomVerdict& verdict) const
{
    const QString name = storageFormatName(format);
    switch (verdict.status) {
    case HeadroomVerdict::Status::NotGiven:
        return tr("%1: ёмкость диска не задана; нужно %2.").arg(name, PlanText::size(verdict.requiredMB));
    case HeadroomVerdict::Status::Fits:
        return tr("%1: диск помещается на полной глубине (%2 сут): нужно %3 из %4, свободно %5 (%6 %).")
            .arg(name)
            .arg(data(format).depth)
            .arg(PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(verdict.freeMB), percent(verdict.freePercent));
    case HeadroomVerdict::Status::Exceeds:
        return tr("%1: диск дойдёт до предела %2 (ёмкость без %3 % запаса) в день %4 от начала записи, %5; "
                  "на полной глубине нужно %6.")
            .arg(name, PlanText::size(verdict.limitMB), percent(model_->planSettings().keepFreePercent))
            .arg(verdict.limitDay)
            .arg(PlanText::date(verdict.limitDate), PlanText::size(verdict.requiredMB));
    }
    return QString();
}

QString PlanView::ramVerdictText(StorageFormat format, const HeadroomVerdict& verdict) const
{
    const QString name = storageFormatName(format);
    switch (verdict.status) {
    case HeadroomVerdict::Status::NotGiven:
        return tr("%1: ёмкость ОЗУ не задана; нужно %2.").arg(name, PlanText::size(verdict.requiredMB));
    case HeadroomVerdict::Status::Fits:
        return tr("%1: ОЗУ хватает: нужно %2 из %3, свободно %4 (%5 %).")
            .arg(name, PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(verdict.freeMB), percent(verdict.freePercent));
    case HeadroomVerdict::Status::Exceeds:
        return tr("%1: ОЗУ не хватает: нужно %2, есть %3, недостаёт %4.")
            .arg(name, PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(-verdict.freeMB));
    }
    return QString();
}

QString PlanView::verdictText() const
{
    const auto colour = [](const HeadroomVerdict& verdict) {
        switch (verdict.status) {
        case HeadroomVerdict::Status::Fits:
            return kFitsColor;
        case HeadroomVerdict::Status::Exceeds:
            return kExceedsColor;
        case HeadroomVerdict::Status::NotGiven:
            break;
        }
        return kNotGivenColor;
    };
    QStringList lines;
    for (const StorageFormat format : kStorageFormats) {
        if (!data(format).present)
            continue;
        const HeadroomVerdict disk = diskVerdict(format);
        const HeadroomVerdict ram = ramVerdict(format);
        lines.append(QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(colour(disk).name(), diskVerdictText(format, disk).toHtmlEscaped()));
        lines.append(QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(colour(ram).name(), ramVerdictText(format, ram).toHtmlEscaped()));
    }
    return lines.join(QStringLiteral("<br>"));
}

void PlanView::loadPlanSettings()
{
    if (!diskCapacity_)
        return;
    loadingSettings_ = true;
    const PlanSettings& plan = model_->planSettings();
    const auto show = [](QDoubleSpinBox* box, QComboBox* unit, double gigabytes) {
        const bool terabytes = gigabytes >= kDecimalGBPerTB;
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
    PlanSettings plan = model_->planSettings();
    const auto gigabytes = [](QDoubleSpinBox* box, QComboBox* unit) {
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
    const PlanSettings& plan = model_->planSettings();
    const auto note = [](double gigabytes) {
        if (!(gigabytes > 0.0))
            return tr("не задана");
        return tr("= %1 в единицах программы (1 МБ = 1 048 576 байт)").arg(PlanText::size(decimalGBToMB(gigabytes)));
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

bool PlanView::exportChart(Page page, const QString& path, ChartFormat format, QString* error)
{
    ChartWidget* target = chart(page);
    const bool written = format == ChartFormat::Svg ? target->saveSvg(path) : target->savePng(path);
    if (!written)
        *error = target->errorString();
    return written;
}

bool PlanView::exportTableCsv(Page page, const QString& path, QString* error)
{
    return PlanExport::writeWholeFile(path, PlanExport::csv(tableRows(page)), error);
}

QString PlanView::figuresText() const
{
    QStringList lines;
    lines.append(tr("План LumetraCalculator, %1").arg(PlanText::date(today_)));
    const QVector<QStringList> headline = headlineRows();
    if (headline.first().size() <= 1)
        return lines.first() + QLatin1Char('\n') + tr("Нет успешного расчёта");
    for (const QStringList& row : headline)
        lines.append(row.join(QStringLiteral("\t")));
    for (const StorageFormat format : kStorageFormats) {
        if (!data(format).present)
            continue;
        lines.append(diskVerdictText(format, diskVerdict(format)));
        lines.append(ramVerdictText(format, ramVerdict(format)));
    }
    lines.append(QString());
    lines.append(tr("Крупнейшие источники, %1:").arg(storageFormatName(format_)));
    const QVector<QStringList> sources = tableRows(Page::Sources);
    for (int i = 0; i < sources.size() && i <= kSummarySources; ++i)
        lines.append(sources.at(i).join(QStringLiteral("\t")));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void PlanView::copyFigures()
{
    QGuiApplication::clipboard()->setText(figuresText());
}

QString PlanView::defaultExportPath(const QString& suffix) const
{
    const QString folder = reportsFolder_ ? reportsFolder_() : QString();
    const QString names[] = {QStringLiteral("Sources"), QStringLiteral("DataTypes"), QStringLiteral("Growth")};
    const QString name = QStringLiteral("LumetraCalcPlan_%1_%2.%3")
                             .arg(names[static_cast<int>(currentPage())], storageFormatName(format_), suffix);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void PlanView::exportCurrentChart(bool svg)
{
    const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
    const QString path = QFileDialog::getSaveFileName(this, tr("Сохранить график"), defaultExportPath(suffix),
                                                      svg ? tr("Изображение SVG (*.svg)") : tr("Изображение PNG (*.png)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportChart(currentPage(), path, svg ? ChartFormat::Svg : ChartFormat::Png, &error))
        QMessageBox::critical(this, tr("Ошибка"), tr("Не удалось сохранить график в %1:\n%2").arg(path, error));
}

void PlanView::exportCurrentTable()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Сохранить таблицу"),
                                                      defaultExportPath(QStringLiteral("csv")),
                                                      tr("Таблица CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportTableCsv(currentPage(), path, &error))
        QMessageBox::critical(this, tr("Ошибка"), tr("Не удалось сохранить таблицу в %1:\n%2").arg(path, error));
}

QByteArray PlanView::summaryPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter);
        writer.setResolution(96);
        writer.setTitle(tr("Сводка LumetraCalculator"));
        writer.setCreator(QStringLiteral("LumetraCalculator"));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        renderSummary(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
    }
    return bytes;
}

void PlanView::renderSummary(QPainter& painter, const QRectF& page)
{
    const QColor ink(0x00, 0x23, 0x46);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(11);
    QFont bold = font;
    bold.setBold(true);
    QFont title = bold;
    title.setPixelSize(20);

    painter.setPen(ink);
    painter.setFont(title);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Сводка: диск и ОЗУ сервера"));
    painter.setFont(font);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), 28), Qt::AlignRight | Qt::AlignVCenter,
                     tr("LumetraCalculator, %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));

    // A table of rows at x, widths shared out by weight; returns its bottom.
    const auto drawTable = [&](const QVector<QStringList>& rows, const QRectF& area, const QVector<double>& weights) {
        const double rowHeight = 16.0;
        double total = 0.0;
        for (double w : weights)
            total += w;
        double y = area.top();
        for (int r = 0; r < rows.size(); ++r) {
            painter.setFont(r == 0 ? bold : font);
            double x = area.left();
            for (int c = 0; c < rows.at(r).size() && c < weights.size(); ++c) {
                const double width = area.width() * weights.at(c) / total;
                const QRectF cell(x + 3, y, width - 6, rowHeight);
                const QString text = QFontMetricsF(painter.font()).elidedText(rows.at(r).at(c), Qt::ElideRight, cell.width());
                painter.drawText(cell, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
                x += width;
            }
            y += rowHeight;
            painter.setPen(QPen(QColor(0xCC, 0xD3, 0xDA), 0.8));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter.setPen(ink);
        }
        return y;
    };

    const QVector<QStringList> headline = headlineRows();
    double y = page.top() + 40;
    if (headline.first().size() <= 1) {
        painter.drawText(QRectF(page.left(), y, page.width(), 20), Qt::AlignLeft, tr("Нет успешного расчёта"));
        return;
    }
    QVector<double> weights = {2.0};
    for (int c = 1; c < headline.first().size(); ++c)
        weights.append(2.0);
    const double left = page.left();
    const double half = page.width() * 0.45;
    y = drawTable(headline, QRectF(left, y, page.width(), 0), weights);

    // The verdicts in colour on the left, the growth chart on the right.
    const QRectF chartArea(page.left() + half, y + 8, page.width() - half, 280);
    y += 12;
    painter.setFont(bold);
    painter.drawText(QRectF(left, y, half, 18), Qt::AlignLeft | Qt::AlignVCenter, tr("Запас по ёмкости"));
    y += 20;
    painter.setFont(font);
    for (const StorageFormat format : kStorageFormats) {
        if (!data(format).present)
            continue;
        for (const auto& [verdict, text] :
             {std::pair{diskVerdict(format), diskVerdictText(format, diskVerdict(format))},
              std::pair{ramVerdict(format), ramVerdictText(format, ramVerdict(format))}}) {
            painter.setPen(verdict.status == HeadroomVerdict::Status::Fits      ? kFitsColor
                               : verdict.status == HeadroomVerdict::Status::Exceeds ? kExceedsColor
                                                                                    : kNotGivenColor);
            const QRectF box(left, y, half - 16, 200);
            const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, text);
            painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
            y += used.height() + 4;
        }
    }
    painter.setPen(ink);
    growthChart_->render(painter, chartArea);

    // The ten largest sources and one row for the rest.
    double tableTop = std::max(y + 12, chartArea.bottom() + 12);
    painter.setFont(bold);
    painter.drawText(QRectF(left, tableTop, page.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Крупнейшие источники, %1").arg(storageFormatName(format_)));
    tableTop += 22;
    QVector<QStringList> sources = tableRows(Page::Sources);
    if (sources.size() > kSummarySources + 2) {
        const FormatData& entry = data(format_);
        const QVector<SourceSummary>& sorted = entry.bySize;
        qint64 signalCount = 0;
        double values = 0.0;
        double disk = 0.0;
        for (int i = kSummarySources; i < sorted.size(); ++i) {
            signalCount += sorted.at(i).signalCount;
            values += sorted.at(i).valuesPerSecond;
            disk += sorted.at(i).disk;
        }
        const int restCount = sorted.size() - kSummarySources;
        sources.resize(kSummarySources + 1);
        sources.append({tr("Остальные (%1)").arg(restCount), QString::number(signalCount),
                        PlanText::number(values, 2), PlanText::size(disk),
                        percent(entry.summary.disk > 0.0 ? disk / entry.summary.disk * 100.0 : 0.0)});
    }
    drawTable(sources, QRectF(left, tableTop, page.width(), 0), {1.6, 1.2, 1.6, 2.6, 1.0});
}

QString PlanView::saveSummary(QString* error)
{
    const QByteArray bytes = summaryPdf();
    const QString folder = reportsFolder_ ? reportsFolder_() : QString();
    return PlanExport::writeNewFile(folder, PlanExport::summaryFileName(QDateTime::currentDateTime()), bytes, error);
}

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
