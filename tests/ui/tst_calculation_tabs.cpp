#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "core/memory_calculator.h"
#include "ui/widgets/range_spin_box.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPair>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextDocument>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

class Probe4X : public CalculationTab4X {
public:
    Probe4X()
        : CalculationTab4X(nullptr)
    {
    }
    using CalculationTab4X::chunkSizeSpinBox;
    using CalculationTab4X::createDatabaseConfig;
    using CalculationTab4X::createSourceConfig;
    using CalculationTab4X::maxCacheSizeSpinBox;
    using CalculationTab4X::recordIntervalComboBox;
    using CalculationTab4X::storageDepthSpinBox;
    using CalculationTabBase::alarmCheckBox;
    using CalculationTabBase::alarmFrequencySpinBox;
    using CalculationTabBase::alarmSizeSpinBox;
    using CalculationTabBase::dataTypeWidgets;
    using CalculationTabBase::redundancySpinBox;
    using CalculationTabBase::sourceCountLabel;
    using CalculationTabBase::sourceGroupBox;
    using CalculationTabBase::sourceList;
    using CalculationTabBase::sourceSectionLabel;
    using CalculationTabBase::titleLabel;
};

class Probe3X : public CalculationTab3X {
public:
    Probe3X()
        : CalculationTab3X(nullptr)
    {
    }
    using CalculationTab3X::activeStorageDepthSpinBox;
    using CalculationTab3X::compressRatioSpinBox;
    using CalculationTab3X::createDatabaseConfig;
    using CalculationTab3X::createSourceConfig;
    using CalculationTab3X::durationSpinBox;
    using CalculationTab3X::storageDepthSpinBox;
    using CalculationTab3X::storageTimeSpinBox;
    using CalculationTabBase::alarmCheckBox;
    using CalculationTabBase::alarmFrequencySpinBox;
    using CalculationTabBase::alarmSizeSpinBox;
    using CalculationTabBase::dataTypeWidgets;
    using CalculationTabBase::redundancySpinBox;
    using CalculationTabBase::sourceCountLabel;
    using CalculationTabBase::sourceGroupBox;
    using CalculationTabBase::sourceList;
    using CalculationTabBase::sourceSectionLabel;
    using CalculationTabBase::titleLabel;
};

// Changes the run settings the tab's model holds, as the window does with the stored ones.
template <typename Edit>
void editRunSettings(CalculationTabBase& tab, Edit edit)
{
    FormatInputs inputs = tab.getModel()->inputs(tab.format());
    edit(inputs.settings);
    tab.getModel()->setInputs(inputs);
}

// Stands in for the English catalogue: answers only the texts it was given.
class MapTranslator : public QTranslator {
public:
    void add(const char* context, const QString& source, const QString& translation)
    {
        texts_.insert({QString::fromLatin1(context), source}, translation);
    }
    bool isEmpty() const override { return texts_.isEmpty(); }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        return texts_.value({QString::fromLatin1(context), QString::fromUtf8(sourceText)});
    }

private:
    QHash<QPair<QString, QString>, QString> texts_;
};

const QString kDatabaseMessage =
    QStringLiteral("Неверная конфигурация базы данных: проверьте глубину и степень сжатия");
const QString kSourceMessage = QStringLiteral("Отрицательные или нулевые значения недопустимы");
const QString kOverflowMessage =
    QStringLiteral("Объём данных без сжатия за время хранения (T) слишком велик: уменьшите время хранения или "
                   "число сигналов.");

// One line per row of a form: the label text, or for a full-width row the
// first label text inside it (or "group" for the source group box).
QStringList describeRows(QFormLayout* form)
{
    // The first label of a row, looking into nested layouts.
    std::function<QString(QLayoutItem*, bool)> firstLabelText = [&firstLabelText](QLayoutItem* item,
                                                                                   bool outer) -> QString {
        if (!item)
            return QString();
        if (qobject_cast<QGroupBox*>(item->widget()))
            return QStringLiteral("group");
        if (auto* label = qobject_cast<QLabel*>(item->widget()))
            return label->text();
        if (item->widget()) {
            if (auto* label = item->widget()->findChild<QLabel*>())
                return label->text();
        }
        if (QLayout* layout = item->layout()) {
            for (int i = 0; i < layout->count(); ++i) {
                QLayoutItem* inner = layout->itemAt(i);
                if (auto* label = qobject_cast<QLabel*>(inner->widget()))
                    return label->text();
                if (inner->widget()) {
                    if (auto* label = inner->widget()->findChild<QLabel*>())
                        return label->text();
                }
                if (inner->layout()) {
                    const QString text = firstLabelText(inner, false);
                    if (!text.isEmpty())
                        return text;
                }
            }
            return outer ? QStringLiteral("layout") : QString();
        }
        return QString();
    };

    QStringList rows;
    for (int row = 0; row < form->rowCount(); ++row) {
        if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole))
            rows << firstLabelText(label, true);
        else if (QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole))
            rows << firstLabelText(spanning, true);
        else if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole); field && field->spacerItem())
            rows << QStringLiteral("spacer");
        else
            rows << QString();
    }
    rows.removeAll(QStringLiteral("spacer"));
    return rows;
}

QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

const QStringList kGroupRows = {
    "Множитель резервирования (RedundancyScaleFactor):",
    "Количество сигналов и частота записи по типам данных",
    "Название",
    // Each row of types holds its range notice below it.
    "string:",
    "bool:",
    "int1/uint1:",
    "int2/uint2:",
    "int4/uint4/float:",
    "int8/uint8/double:",
    "История событий",
    "Включить историю алармов:",
    "Средняя частота алармов, записей/сек:",
    "Средний размер аларма, байт:",
};

} // namespace

class TestCalculationTabs : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<SettingsManager> settings;

    // Runs a calculation expected to fail and returns the box's text.
    QString failingRunText(CalculationTabBase& tab)
    {
        QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Ошибка валидации в CalculationTab3X::"
                                                               "performCalculation\\(\\): "));
        const int boxesBefore = LumetraTest::ModalAnswerer::instance().records().size();
        LumetraTest::ModalAnswerer::instance().expectMessageBox("OK");
        tab.performCalculation();
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        if (records.size() != boxesBefore + 1 || runs.count() != 0)
            return QStringLiteral("<no single validation box, %1 reports>").arg(runs.count());
        if (records.last().title != QStringLiteral("Ошибка валидации"))
            return QStringLiteral("<title %1>").arg(records.last().title);
        return records.last().text;
    }

    // The range notices a user sees on the tab.
    static QStringList shownNotices(const QWidget& tab)
    {
        QStringList texts;
        for (const RangeNotice* notice : tab.findChildren<RangeNotice*>()) {
            if (!notice->isHidden())
                texts << notice->text();
        }
        return texts;
    }

    // Types into a field as a user would, over its whole text; "\b" is Backspace.
    static void typeInto(QAbstractSpinBox* box, const QString& keys, bool leaveField)
    {
        box->selectAll();
        for (const QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, QString(key));
        }
        if (leaveField) {
            QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &focusOut);
        }
    }

    std::unique_ptr<CalculationTabBase> makeTab(const QString& format) const
    {
        if (format == "4X")
            return std::make_unique<CalculationTab4X>();
        return std::make_unique<CalculationTab3X>();
    }

    static QString sourceCountText(const QWidget& tab)
    {
        for (const QLabel* label : tab.findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral(" из ")))
                return label->text();
        }
        return QString();
    }

    static double fieldValue(const QAbstractSpinBox* box)
    {
        if (const auto* doubleBox = qobject_cast<const QDoubleSpinBox*>(box))
            return doubleBox->value();
        return qobject_cast<const QSpinBox*>(box)->value();
    }

    static bool runSucceeds(CalculationTabBase& tab)
    {
        const int boxesBefore = LumetraTest::ModalAnswerer::instance().records().size();
        QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
        tab.performCalculation();
        return runs.count() == 1 && LumetraTest::ModalAnswerer::instance().records().size() == boxesBefore;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<StorageFormat>();
        settings = std::make_shared<SettingsManager>();
        settings->initializeDefaults();
    }

    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    // Inputs set in the model from elsewhere (a project file) show in the tab.
    void tabShowsInputsSetInTheModel()
    {
        CalculationTab4X tab;
        SizingModel* model = tab.getModel();
        FormatInputs inputs = model->inputs(StorageFormat::Format4X);
        inputs.database4X.storageDepth = 77;
        inputs.database4X.recordInterval = RecordInterval::Above4_5h;
        SourceInputs fifth = SourceInputs::withDefaults(StorageFormat::Format4X, 5);
        fifth.dataTypes["bool"].count = 12;
        inputs.sources.append(fifth);
        model->setInputs(inputs);

        QCOMPARE(tab.findChild<QSpinBox*>("storageDepth")->value(), 77);
        QCOMPARE(tab.getServiceOverhead(), 5);
        auto* next = tab.findChild<QPushButton*>("next");
        QVERIFY(next && next->isEnabled());
        next->click();
        QCOMPARE(tab.findChild<QSpinBox*>("count_bool")->value(), 12);
        QCOMPARE(tab.findChild<QGroupBox*>()->title(), QStringLiteral("Источник 5"));
        QCOMPARE(model->inputs(StorageFormat::Format4X), inputs);
        tab.addSourceGroup();
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.last().number, 6);
    }

    // Tests and tools find the inputs by name; the model sees every edit.
    void inputsHaveNames_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("names");
        const QStringList source{"redundancy", "alarmsEnabled", "alarmFrequency", "alarmSize", "length_string"};
        QStringList rows;
        for (const char* key : {"string", "bool", "int1", "int2", "int4", "int8"})
            rows << QStringLiteral("count_%1").arg(key) << QStringLiteral("frequency_%1").arg(key);
        QTest::newRow("4X") << "4X"
                            << (QStringList{"storageDepth", "chunkSize", "maxCacheSize", "recordInterval"} + source
                                + rows);
        QTest::newRow("3X") << "3X"
                            << (QStringList{"storageDepth", "activeStorageDepth", "compressRatio", "storageTime",
                                            "duration"}
                                + source + rows);
    }
    void inputsHaveNames()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, names);
        std::unique_ptr<CalculationTabBase> tab;
        if (format == QLatin1String("4X"))
            tab = std::make_unique<CalculationTab4X>();
        else
            tab = std::make_unique<CalculationTab3X>();
        for (const QString& name : names) {
            QWidget* input = tab->findChild<QWidget*>(name);
            QVERIFY2(input, qPrintable(name));
            const FormatInputs before = tab->getModel()->inputs(tab->format());
            if (auto* box = qobject_cast<QSpinBox*>(input))
                box->setValue(box->value() == box->maximum() ? box->minimum() : box->value() + 1);
            else if (auto* real = qobject_cast<QDoubleSpinBox*>(input))
                real->setValue(real->value() == real->maximum() ? real->minimum() : real->value() + 1.0);
            else if (auto* combo = qobject_cast<QComboBox*>(input))
                combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            else if (auto* check = qobject_cast<QCheckBox*>(input))
                check->setChecked(!check->isChecked());
            else
                QFAIL(qPrintable("unexpected input type " + name));
            // Disabled inputs (alarms while off) reach the model as well.
            QVERIFY2(tab->getModel()->inputs(tab->format()) != before, qPrintable(name));
        }
    }

    void titles()
    {
        Probe4X tab4;
        Probe3X tab3;
        QCOMPARE(tab4.titleLabel->text(), QStringLiteral("Оценка объема базы данных версии 4x"));
        QCOMPARE(tab3.titleLabel->text(), QStringLiteral("Оценка объема базы данных версии 3x"));
        QCOMPARE(tab4.titleLabel->styleSheet(), QStringLiteral("font-weight: bold; font-size: 16px; margin: 5px;"));
    }

    void formRows_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("rows");
        const QStringList head = {"Настройка источников данных:", "Источник 1 из 1", "group",
                                  "Параметры"};
        QTest::newRow("4X") << "4X"
                            << head + QStringList{"Размер блока данных (chunk_size), МБ:",
                                                  "Глубина хранения (StorageDepth), суток:",
                                                  "Примерный интервал между записями:",
                                                  "Максимальный размер кэша (max_size), МБ:"};
        QTest::newRow("3X") << "3X"
                            << head + QStringList{"Глубина хранения (StorageDepth), суток:",
                                                  "Глубина активного хранения (ActiveStorageDepth), суток:",
                                                  "Коэффициент сжатия (CompressRatio):",
                                                  "Время хранения (T), cек:",
                                                  "Временной интервал (Duration), cек:"};
    }
    void formRows()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, rows);
        std::unique_ptr<CalculationTabBase> tab;
        QLabel* sectionLabel = nullptr;
        QGroupBox* group = nullptr;
        if (format == "4X") {
            auto* probe = new Probe4X();
            sectionLabel = probe->sourceSectionLabel;
            group = probe->sourceGroupBox;
            tab.reset(probe);
        } else {
            auto* probe = new Probe3X();
            sectionLabel = probe->sourceSectionLabel;
            group = probe->sourceGroupBox;
            tab.reset(probe);
        }
        auto* form = qobject_cast<QFormLayout*>(sectionLabel->parentWidget()->layout());
        QVERIFY(form);
        QCOMPARE(form->verticalSpacing(), 7);
        QCOMPARE(form->horizontalSpacing(), 30);
        QCOMPARE(describeRows(form), rows);

        auto* groupForm = qobject_cast<QFormLayout*>(group->layout());
        QVERIFY(groupForm);
        QCOMPARE(groupForm->horizontalSpacing(), 20);
        QCOMPARE(groupForm->verticalSpacing(), 7);
        QCOMPARE(describeRows(groupForm), kGroupRows);

        // Section headings are plain text in the bold face, not rich text.
        const QStringList headings = {rows.at(0), rows.at(3), kGroupRows.at(1), kGroupRows.at(9)};
        for (const QString& heading : headings) {
            const QList<QLabel*> labels = tab->findChildren<QLabel*>();
            const auto found = std::find_if(labels.cbegin(), labels.cend(),
                                            [&heading](const QLabel* label) { return label->text() == heading; });
            QVERIFY2(found != labels.cend(), qPrintable(heading));
            QVERIFY2((*found)->font().bold(), qPrintable(heading));
            QVERIFY(!Qt::mightBeRichText((*found)->text()));
        }
    }

    void databaseConfigDefaults()
    {
        Probe4X tab4;
        const DatabaseConfig config4 = tab4.getDatabaseConfig();
        QCOMPARE(config4.storageDepth, 1000);
        QCOMPARE(config4.activeStorageDepth, 3);
        QCOMPARE(config4.compressRatio, 1.0);
        QCOMPARE(config4.chunkSize, 128);
        QCOMPARE(config4.storageTime, 1);
        QCOMPARE(config4.duration, 0.0);
        QCOMPARE(config4.avgItemIdSize, 40.0);
        QCOMPARE(config4.keySectionSize, 32768);
        QCOMPARE(config4.maxSize, 128);

        Probe3X tab3;
        const DatabaseConfig config3 = tab3.getDatabaseConfig();
        QCOMPARE(config3.storageDepth, 1000);
        QCOMPARE(config3.activeStorageDepth, 3);
        QCOMPARE(config3.compressRatio, 1.0);
        QCOMPARE(config3.chunkSize, 128);
        QCOMPARE(config3.storageTime, 1);
        QCOMPARE(config3.duration, 1.0);
        QCOMPARE(config3.avgItemIdSize, 40.0);
        QCOMPARE(config3.keySectionSize, 32768);
        QCOMPARE(config3.maxSize, 128);
    }

    // Widget values and the model's settings are read whenever the record is built.
    void databaseConfigFollowsInputs()
    {
        Probe4X tab4;
        Probe3X tab3;
        tab4.chunkSizeSpinBox->setValue(64);
        tab4.storageDepthSpinBox->setValue(500);
        tab4.maxCacheSizeSpinBox->setValue(256);
        tab3.storageDepthSpinBox->setValue(200);
        tab3.activeStorageDepthSpinBox->setValue(10);
        tab3.compressRatioSpinBox->setValue(2.5);
        tab3.storageTimeSpinBox->setValue(3600);
        tab3.durationSpinBox->setValue(60);
        // The window puts the stored sizes into the model.
        for (CalculationTabBase* tab : {static_cast<CalculationTabBase*>(&tab4), static_cast<CalculationTabBase*>(&tab3)}) {
            editRunSettings(*tab, [](RunSettings& settings) {
                settings.keySectionSize = 1000;
                settings.avgItemIdSize = 36;
            });
        }

        const DatabaseConfig config4 = tab4.getDatabaseConfig();
        const DatabaseConfig config3 = tab3.getDatabaseConfig();

        QCOMPARE(config4.chunkSize, 64);
        QCOMPARE(config4.storageDepth, 500);
        QCOMPARE(config4.maxSize, 256);
        QCOMPARE(config4.keySectionSize, 1000);
        QCOMPARE(config4.avgItemIdSize, 40.0);

        QCOMPARE(config3.storageDepth, 200);
        QCOMPARE(config3.activeStorageDepth, 10);
        QCOMPARE(config3.compressRatio, 2.5);
        QCOMPARE(config3.storageTime, 3600);
        QCOMPARE(config3.duration, 60.0);
        QCOMPARE(config3.avgItemIdSize, 36.0);
        QCOMPARE(config3.keySectionSize, 32768);
    }

    void parameterInputs()
    {
        Probe4X tab4;
        for (QSpinBox* box : {tab4.chunkSizeSpinBox, tab4.storageDepthSpinBox, tab4.maxCacheSizeSpinBox}) {
            // A 4X archive keeps at least its active depth of 3 days.
            QCOMPARE(box->minimum(), box == tab4.storageDepthSpinBox ? 3 : 1);
            QCOMPARE(box->maximum(), 10000);
        }
        Probe3X tab3;
        QCOMPARE(tab3.storageDepthSpinBox->maximum(), 10000);
        QCOMPARE(tab3.activeStorageDepthSpinBox->minimum(), 1);
        QCOMPARE(tab3.activeStorageDepthSpinBox->maximum(), 1000);
        QCOMPARE(tab3.compressRatioSpinBox->minimum(), 0.1);
        QCOMPARE(tab3.compressRatioSpinBox->maximum(), 10.0);
        QCOMPARE(tab3.compressRatioSpinBox->decimals(), 1);
        for (QSpinBox* box : {tab3.storageTimeSpinBox, tab3.durationSpinBox}) {
            QCOMPARE(box->minimum(), 1);
            QCOMPARE(box->maximum(), 1000000000);
        }
    }

    void firstSourceRecord4X()
    {
        Probe4X tab;
        const auto metrics = tab.calculateSourceMetrics(tab.sourceList.first());
        const SourceConfig config = tab.createSourceConfig(metrics, tab.sourceList.first());
        QCOMPARE(config.itemCount, 1000);
        QCOMPARE(config.redundancyScaleFactor, 1);
        QCOMPARE(config.piecesPerSecond, 100000.0);
        QCOMPARE(config.avgRecordSize, 16.0);
        QCOMPARE(config.alarmsEnabled, false);
        QCOMPARE(config.alarmFrequency, 0.0);
        QCOMPARE(config.avgAlarmDataSize, 0.0);
        QCOMPARE(config.uncompressedSize, std::int64_t(0));
        QCOMPARE(config.coefString, 1);
        QCOMPARE(config.sourceIndex, 1);
    }

    void firstSourceRecord3X_data()
    {
        QTest::addColumn<int>("storageTime");
        QTest::addColumn<qint64>("uncompressedSize");
        QTest::newRow("T = 1") << 1 << qint64(25000);
        QTest::newRow("T = 3600") << 3600 << qint64(90000000);
        QTest::newRow("T at its upper bound") << 1000000000 << qint64(25000000000000);
    }
    void firstSourceRecord3X()
    {
        QFETCH(int, storageTime);
        QFETCH(qint64, uncompressedSize);
        Probe3X tab;
        tab.storageTimeSpinBox->setValue(storageTime);
        const auto metrics = tab.calculateSourceMetrics(tab.sourceList.first());
        const SourceConfig config = tab.createSourceConfig(metrics, tab.sourceList.first());
        QCOMPARE(config.itemCount, 1000);
        QCOMPARE(config.redundancyScaleFactor, 1);
        QCOMPARE(config.piecesPerSecond, 100000.0);
        QCOMPARE(config.avgRecordSize, 25.0);
        QCOMPARE(config.alarmsEnabled, false);
        QCOMPARE(config.alarmFrequency, 0.0);
        QCOMPARE(config.avgAlarmDataSize, 0.0);
        QCOMPARE(qint64(config.uncompressedSize), uncompressedSize);
        QCOMPARE(config.coefString, 1);
        QCOMPARE(config.sourceIndex, 1);
    }

    void alarmsReachTheRecord()
    {
        Probe3X tab;
        tab.alarmCheckBox->setChecked(true);
        tab.alarmFrequencySpinBox->setValue(2.5);
        tab.alarmSizeSpinBox->setValue(300.0);
        editRunSettings(tab, [](RunSettings& settings) { settings.coefString = 2; });
        QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
        tab.performCalculation();
        QCOMPARE(runs.count(), 1);
        const CalculationReport& report = tab.getModel()->lastRun(StorageFormat::Format3X)->report;
        QCOMPARE(report.sources.front().alarmsEnabled, true);
        QCOMPARE(report.sources.front().alarmFrequency, 2.5);
        QCOMPARE(report.sources.front().avgAlarmDataSize, 300.0);
        QCOMPARE(report.sources.front().coefString, 2);
    }

    void redundancy()
    {
        Probe3X tab3;
        QVERIFY(tab3.redundancySpinBox->isEnabled());
        tab3.redundancySpinBox->setValue(3);
        tab3.addSourceGroup();
        QCOMPARE(tab3.redundancySpinBox->value(), 1);
        QSignalSpy spy3(tab3.getModel(), &SizingModel::runFinished);
        tab3.performCalculation();
        QCOMPARE(spy3.count(), 1);
        const CalculationReport& report3 = tab3.getModel()->lastRun(StorageFormat::Format3X)->report;
        QCOMPARE(report3.sources[0].redundancyScaleFactor, 3);
        QCOMPARE(report3.sources[1].redundancyScaleFactor, 1);

        // 4X ignores whatever a source holds.
        Probe4X tab4;
        QVERIFY(!tab4.redundancySpinBox->isEnabled());
        QCOMPARE(tab4.redundancySpinBox->value(), 1);
        tab4.redundancySpinBox->setValue(3);
        QSignalSpy spy4(tab4.getModel(), &SizingModel::runFinished);
        tab4.performCalculation();
        QCOMPARE(spy4.count(), 1);
        QCOMPARE(tab4.sourceList.first().redundancy, 3);
        QCOMPARE(tab4.getModel()->lastRun(StorageFormat::Format4X)->report.sources[0].redundancyScaleFactor, 1);
    }

    void serviceOverhead_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("overhead");
        QTest::addColumn<double>("defaultRecordSize");
        QTest::newRow("< ~250 мс") << 0 << 2 << 11.0;
        QTest::newRow("< ~1 мин") << 1 << 3 << 12.0;
        QTest::newRow("< ~4.5 ч") << 2 << 4 << 13.0;
        QTest::newRow("> ~4.5 ч") << 3 << 5 << 14.0;
    }
    void serviceOverhead()
    {
        QFETCH(int, index);
        QFETCH(int, overhead);
        QFETCH(double, defaultRecordSize);
        Probe4X tab;
        tab.recordIntervalComboBox->setCurrentIndex(index);
        QCOMPARE(tab.getServiceOverhead(), overhead);
        QCOMPARE(tab.getDefaultRecordSize(), defaultRecordSize);
        // The overhead goes into every record of the next calculation.
        QCOMPARE(tab.calculateSourceMetrics(tab.sourceList.first()).avgRecordSize, 13.0 + overhead);
    }

    void threeXHasNoOverhead()
    {
        Probe3X tab;
        QCOMPARE(tab.getServiceOverhead(), 0);
        QCOMPARE(tab.getDefaultRecordSize(), 25.0);
        QCOMPARE(tab.getStorageTimeWithoutCompression(), 0.0);
    }

    void intervalComboBox()
    {
        Probe4X tab;
        QComboBox* combo = tab.recordIntervalComboBox;
        QCOMPARE(comboTexts(combo), QStringList({"< ~250 мс", "< ~1 мин", "< ~4.5 ч", "> ~4.5 ч"}));
        for (int i = 0; i < combo->count(); ++i)
            QCOMPARE(combo->itemData(i, Qt::UserRole).toInt(), i + 2);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(combo->width(), 180);
        QCOMPARE(combo->maximumWidth(), 180);
        QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
    }

    void retranslation()
    {
        Probe4X tab4;
        Probe3X tab3;
        tab4.addSourceGroup();
        tab4.addSourceGroup();
        tab4.showPreviousSource();
        tab4.recordIntervalComboBox->setCurrentIndex(2);

        // Switching back and forth without a translator changes nothing.
        tab4.retranslateUI();
        QCOMPARE(tab4.recordIntervalComboBox->currentIndex(), 2);
        QCOMPARE(tab4.recordIntervalComboBox->currentText(), QStringLiteral("< ~4.5 ч"));
        QCOMPARE(tab4.getServiceOverhead(), 4);

        MapTranslator english;
        english.add("CalculationTab4X", "Оценка объема базы данных версии 4x", "Database volume estimation for 4X version");
        english.add("CalculationTab4X", "< ~250 мс", "< ~250mc");
        english.add("CalculationTab4X", "< ~1 мин", "< ~1 min");
        english.add("CalculationTab4X", "< ~4.5 ч", "< ~4.5 h");
        english.add("CalculationTab4X", "> ~4.5 ч", "> ~4.5 h");
        english.add("CalculationTab4X", "Примерный интервал между записями:", "Approximate interval between records:");
        english.add("CalculationTab3X", "Время хранения (T), cек:", "Storage time (T), sec:");
        english.add("CalculationTabBase", "Источник %1", "Source %1");
        english.add("CalculationTabBase", "Источник %1 из %2", "Source %1 of %2");
        english.add("CalculationTabBase", "Название", "Name");
        QVERIFY(QCoreApplication::installTranslator(&english));
        tab4.retranslateUI();
        tab3.retranslateUI();
        QCoreApplication::removeTranslator(&english);

        QCOMPARE(tab4.titleLabel->text(), QStringLiteral("Database volume estimation for 4X version"));
        QCOMPARE(comboTexts(tab4.recordIntervalComboBox), QStringList({"< ~250mc", "< ~1 min", "< ~4.5 h", "> ~4.5 h"}));
        QCOMPARE(tab4.recordIntervalComboBox->currentIndex(), 2);
        QCOMPARE(tab4.getServiceOverhead(), 4);
        QCOMPARE(tab4.sourceGroupBox->title(), QStringLiteral("Source 2"));
        QCOMPARE(tab4.sourceCountLabel->text(), QStringLiteral("Source 2 of 3"));
        QStringList labelTexts4;
        for (QLabel* label : tab4.findChildren<QLabel*>())
            labelTexts4 << label->text();
        QVERIFY(labelTexts4.contains("Approximate interval between records:"));
        QVERIFY(labelTexts4.contains("Name"));
        QVERIFY(labelTexts4.contains("int8/uint8/double:"));

        QStringList labelTexts3;
        for (QLabel* label : tab3.findChildren<QLabel*>())
            labelTexts3 << label->text();
        QVERIFY(labelTexts3.contains("Storage time (T), sec:"));
        QCOMPARE(tab3.sourceGroupBox->title(), QStringLiteral("Source 1"));

        // And back to Russian.
        tab4.retranslateUI();
        QCOMPARE(tab4.recordIntervalComboBox->currentText(), QStringLiteral("< ~4.5 ч"));
        QCOMPARE(tab4.sourceCountLabel->text(), QStringLiteral("Источник 2 из 3"));
    }

    void storageDepth4X_data()
    {
        QTest::addColumn<int>("storageDepth");
        QTest::addColumn<bool>("firstSourceEmpty");
        QTest::addColumn<QString>("message"); // empty: the run succeeds
        // The field holds no depth below 3, so the run never sees one.
        QTest::newRow("1 day is held as 3") << 1 << false << QString();
        QTest::newRow("3 days") << 3 << false << QString();
        QTest::newRow("3 days, first source invalid") << 3 << true << kSourceMessage;
    }
    void storageDepth4X()
    {
        QFETCH(int, storageDepth);
        QFETCH(bool, firstSourceEmpty);
        QFETCH(QString, message);
        Probe4X tab;
        if (firstSourceEmpty)
            tab.dataTypeWidgets.value("int8").countSpinBox->setValue(0);
        tab.addSourceGroup();
        tab.storageDepthSpinBox->setValue(storageDepth);
        if (message.isEmpty())
            QVERIFY(runSucceeds(tab));
        else
            QCOMPARE(failingRunText(tab), message);
    }

    void activeStorageDepth3X_data()
    {
        QTest::addColumn<int>("storageDepth");
        QTest::addColumn<int>("activeStorageDepth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("active above depth") << 5 << 6 << false;
        QTest::newRow("active equal to depth") << 6 << 6 << true;
        QTest::newRow("active below depth") << 7 << 6 << true;
    }
    void activeStorageDepth3X()
    {
        QFETCH(int, storageDepth);
        QFETCH(int, activeStorageDepth);
        QFETCH(bool, accepted);
        Probe3X tab;
        tab.storageDepthSpinBox->setValue(storageDepth);
        tab.activeStorageDepthSpinBox->setValue(activeStorageDepth);
        if (accepted)
            QVERIFY(runSucceeds(tab));
        else
            QCOMPARE(failingRunText(tab), kDatabaseMessage);
    }

    // Nothing typed is dropped or corrected without the field's range beside it.
    void typingOutsideTheRange_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("leaveField");
        QTest::addColumn<double>("value"); // what the field holds afterwards
        QTest::addColumn<QStringList>("notices");

        const QStringList countRange{QStringLiteral("Допустимо: 0 … 10\u00A0000\u00A0000")};
        const QStringList frequencyRange{QStringLiteral("Допустимо: 0.0001 … 1\u00A0000.0000")};
        QTest::newRow("count: eighth digit beyond the maximum")
            << "4X" << "count_int8" << "20000000" << false << 2000000.0 << countRange;
        QTest::newRow("count: the notice stays on focus-out")
            << "4X" << "count_int8" << "20000000" << true << 2000000.0 << countRange;
        QTest::newRow("count: taking the digit back clears the notice")
            << "4X" << "count_int8" << "20000000\b" << false << 200000.0 << QStringList();
        QTest::newRow("count: letters refused") << "3X" << "count_bool" << "x" << false << 0.0 << countRange;
        QTest::newRow("count: in range") << "3X" << "count_bool" << "500" << true << 500.0 << QStringList();
        QTest::newRow("count: emptied field restored on focus-out")
            << "4X" << "count_int8" << "\b" << true << 1000.0 << countRange;
        QTest::newRow("frequency: smallest accepted")
            << "4X" << "frequency_int8" << "0.0001" << true << 0.0001 << QStringList();
        QTest::newRow("frequency: one record an hour")
            << "3X" << "frequency_string" << "0.0003" << true << 0.0003 << QStringList();
        QTest::newRow("frequency: half the smallest refused")
            << "4X" << "frequency_int8" << "0.00005" << true << 100.0 << frequencyRange;
        QTest::newRow("frequency: beyond the maximum")
            << "3X" << "frequency_int8" << "1001" << false << 100.0 << frequencyRange;
        QTest::newRow("string length: beyond the 3X maximum")
            << "3X" << "length_string" << "1001" << false << 100.0
            << QStringList{QStringLiteral("Допустимо: 1 … 1\u00A0000")};
        QTest::newRow("4X depth: 0 is shown, then kept as it was")
            << "4X" << "storageDepth" << "0" << true << 1000.0
            << QStringList{QStringLiteral("Допустимо: 3 … 10\u00A0000")};
        QTest::newRow("4X depth: 2 days") << "4X" << "storageDepth" << "2" << true << 1000.0
                                          << QStringList{QStringLiteral("Допустимо: 3 … 10\u00A0000")};
        QTest::newRow("3X depth: 0") << "3X" << "storageDepth" << "0" << true << 1000.0
                                     << QStringList{QStringLiteral("Допустимо: 1 … 10\u00A0000")};
        QTest::newRow("alarm frequency: 0 restored on focus-out")
            << "3X" << "alarmFrequency" << "0" << true << 1.0
            << QStringList{QStringLiteral("Допустимо: 0.0001 … 10\u00A0000.0000")};
        QTest::newRow("compress ratio: a second decimal refused")
            << "3X" << "compressRatio" << "2.55" << false << 2.5
            << QStringList{QStringLiteral("Допустимо: 0.1 … 10.0")};
    }
    void typingOutsideTheRange()
    {
        QFETCH(QString, format);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, leaveField);
        QFETCH(double, value);
        QFETCH(QStringList, notices);

        const std::unique_ptr<CalculationTabBase> tab = makeTab(format);
        auto* box = tab->findChild<QAbstractSpinBox*>(field);
        QVERIFY(box);
        box->setEnabled(true); // the alarm fields wait for their check box
        if (field == "length_string")
            static_cast<QSpinBox*>(box)->setValue(100);
        QVERIFY(shownNotices(*tab).isEmpty());

        typeInto(box, keys, leaveField);
        QCOMPARE(fieldValue(box), value);
        QCOMPARE(shownNotices(*tab), notices);
        // The field's tooltip names its range as well.
        QVERIFY2(box->toolTip().startsWith(QStringLiteral("Допустимо: ")), qPrintable(box->toolTip()));
    }

    // A rejected run names the source (and field) and shows that source.
    void rejectedRunNamesItsSource_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("shownSource");

        QTest::newRow("4X: no signals in source 2, source 3 shown")
            << "4X" << "zeroCountsIn2" << "Источник 2, поле «Количество»" << "Источник 2 из 3";
        QTest::newRow("3X: numbers kept after a removal")
            << "3X" << "firstRemovedZeroCountsIn3" << "Источник 3, поле «Количество»" << "Источник 2 из 2";
        QTest::newRow("3X: depth below the active depth")
            << "3X" << "depth" << "Поле «Глубина хранения (StorageDepth), суток»" << "Источник 3 из 3";
        QTest::newRow("3X: uncompressed size of source 1 too large")
            << "3X" << "storageTime" << "Источник 1, поле «Время хранения (T), cек»" << "Источник 1 из 3";
    }
    void rejectedRunNamesItsSource()
    {
        QFETCH(QString, format);
        QFETCH(QString, failure);
        QFETCH(QString, where);
        QFETCH(QString, shownSource);

        const std::unique_ptr<CalculationTabBase> tab = makeTab(format);
        auto* count = tab->findChild<QSpinBox*>("count_int8");
        auto* next = tab->findChild<QPushButton*>("next");
        auto* previous = tab->findChild<QPushButton*>("prev");
        if (failure == "storageTime") {
            tab->findChild<QSpinBox*>("storageTime")->setValue(1000000000);
            tab->findChild<QSpinBox*>("count_string")->setValue(10000000);
            tab->findChild<QSpinBox*>("length_string")->setValue(1000);
        }
        tab->addSourceGroup();
        if (failure == "zeroCountsIn2")
            count->setValue(0);
        tab->addSourceGroup();
        if (failure == "firstRemovedZeroCountsIn3") {
            count->setValue(0);
            previous->click();
            previous->click();
            tab->findChild<QPushButton*>("delete")->click();
            next->click();
        }
        if (failure == "depth") {
            tab->findChild<QSpinBox*>("storageDepth")->setValue(2);
            tab->findChild<QSpinBox*>("activeStorageDepth")->setValue(3);
        }

        QSignalSpy runs(tab->getModel(), &SizingModel::runFinished);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Ошибка валидации в CalculationTab3X::"));
        LumetraTest::ModalAnswerer::instance().expectMessageBox("OK");
        tab->performCalculation();
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, QStringLiteral("Ошибка валидации"));
        QCOMPARE(records[0].informativeText, where);
        QCOMPARE(runs.count(), 0);
        QCOMPARE(sourceCountText(*tab), shownSource);
    }

    // T × the record sizes of a source can exceed a 64-bit size; the source
    // is refused instead of being converted.
    void uncompressedSizeOverflow()
    {
        Probe3X tab;
        tab.storageTimeSpinBox->setValue(1000000000);
        tab.addSourceGroup();
        tab.dataTypeWidgets.value("string").countSpinBox->setValue(10000000);
        tab.dataTypeWidgets.value("string").lengthSpinBox->setValue(1000);

        const auto metrics = tab.calculateSourceMetrics(tab.sourceList.first());
        QCOMPARE(tab.createSourceConfig(metrics, tab.sourceList.first()).uncompressedSize,
                 std::int64_t(25000000000000));

        QCOMPARE(failingRunText(tab), kOverflowMessage);
        try {
            tab.createSourceConfig(tab.calculateSourceMetrics(tab.sourceList.at(1)), tab.sourceList.at(1));
            QFAIL("no exception");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()), kOverflowMessage);
        }

        // A slightly smaller storage time fits again.
        tab.storageTimeSpinBox->setValue(900000000);
        QVERIFY(runSucceeds(tab));
    }
};

LUMETRA_TEST_MAIN(TestCalculationTabs)
#include "tst_calculation_tabs.moc"
