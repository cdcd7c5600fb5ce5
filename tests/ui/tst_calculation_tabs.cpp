/*
 * Tests the 3X and 4X calculation tabs from the outside. A test builds a tab, changes its widgets
 * or the inputs in its model, then compares the widgets, the records SizingCalculation derives
 * from those inputs, or the report of a run. Widgets and model must agree in both directions, so
 * many tests write on one side and read on the other. Runs are watched through
 * SizingModel::runFinished and through the shared ModalAnswerer, which records message boxes and
 * is reset before each test. Expected texts are the Russian source texts, so they hold while no
 * translator is installed.
 */
#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/tab_view.h"
#include "core/memory_calculator.h"
#include "ui/widgets/range_spin_box.h"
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

// Gives a reference to what the model holds for the tab's own format, not a snapshot to edit. A
// test that wants to change inputs copies them first and hands the copy to setInputs, as
// editRunSettings does.
const FormatInputs& inputsOf(const CalculationTabBase& tab)
{
    return tab.getModel()->inputs(tab.format());
}

// The records a run builds from the tab's inputs.
DatabaseConfig databaseConfigOf(const CalculationTabBase& tab)
{
    return SizingCalculation::databaseConfig(inputsOf(tab));
}

// The index is the position in the source list, counted from 0, and must exist. It is not the
// source's number: position 0 yields a record whose sourceIndex is 1. For 3X the call throws
// std::invalid_argument when the uncompressed size does not fit, which uncompressedSizeOverflow
// relies on.
SourceConfig sourceConfigOf(const CalculationTabBase& tab, int index)
{
    const FormatInputs& inputs = inputsOf(tab);
    const SourceInputs& source = inputs.sources.at(index);
    return SizingCalculation::sourceConfig(inputs, source, SizingCalculation::sourceMetrics(inputs, source).first);
}

// The average record size of a source: with no signals, the format's default record.
double averageRecordSize(const CalculationTabBase& tab, const SourceInputs& source)
{
    // The source need not belong to the tab. A bare SourceInputs() has no signals and so shows the
    // default record of the tab's format under the tab's present settings.
    return SizingCalculation::sourceMetrics(inputsOf(tab), source).first.avgRecordSize;
}

// The service overhead the interval list shows.
int shownOverhead(const TabView& view)
{
    // Reads the user data of the selected entry rather than its text or position, so the result
    // stays the same when the list is translated. The entries at positions 0 to 3 carry 2 to 5.
    return view.find<QComboBox>(QStringLiteral("recordInterval"))->currentData().toInt();
}

// Changes the run settings the tab's model holds, as the window does with the stored ones.
template <typename Edit>
void editRunSettings(CalculationTabBase& tab, Edit edit)
{
    // Works on a full copy and writes it back through setInputs, so the tab hears of the change
    // the way it would from outside. The copy also carries everything already entered in the tab,
    // which therefore survives the edit.
    FormatInputs inputs = tab.getModel()->inputs(tab.format());
    edit(inputs.settings);
    tab.getModel()->setInputs(inputs);
}

// Stands in for the English catalogue: answers only the texts it was given.
class MapTranslator : public QTranslator {
public:
    // The key is the pair of context and source text, because the same Russian text may belong to
    // different classes. The source is taken as a QString, and the texts have to be added before
    // the translator is installed, since an empty one is refused.
    void add(const char* context, const QString& source, const QString& translation)
    {
        texts_.insert({QString::fromLatin1(context), source}, translation);
    }
    // A QTranslator that has loaded no file reports itself empty, and installTranslator then
    // returns false. The override answers for the map instead.
    bool isEmpty() const override { return texts_.isEmpty(); }
    // The disambiguation and the plural number are ignored. The source text arrives as UTF-8 bytes
    // and must be decoded as such, or the Cyrillic keys would not match.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // A missing key gives a null QString, which makes Qt fall back to the source text. That is
        // how "int8/uint8/double:" stays unchanged in the retranslation test.
        return texts_.value({QString::fromLatin1(context), QString::fromUtf8(sourceText)});
    }

private:
    // Translations keyed by context and source text, in that order.
    QHash<QPair<QString, QString>, QString> texts_;
};

// The messages here are compared in full with the text of the validation box, so a change of
// wording in the program has to be repeated here.
const QString kDatabaseMessage =
    QStringLiteral("Неверная конфигурация базы данных: проверьте глубину и степень сжатия");
const QString kSourceMessage = QStringLiteral("Отрицательные или нулевые значения недопустимы");
// Expected twice: as the text of the validation box and as what() of the exception thrown while
// the record is built.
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
        // Order matters in this lookup. A group box is recognised before its children are
        // searched, since otherwise the row would be described by the first label inside the
        // group.
        if (!item)
            return QString();
        if (qobject_cast<QGroupBox*>(item->widget()))
            return QStringLiteral("group");
        if (auto* label = qobject_cast<QLabel*>(item->widget()))
            return label->text();
        // A plain container widget, neither label nor group box, is described by the first label
        // among its descendants.
        if (item->widget()) {
            if (auto* label = item->widget()->findChild<QLabel*>())
                return label->text();
        }
        // A row made of a layout is walked item by item: a label itself, then a label inside a
        // widget, then a nested layout. The first hit ends the search.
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
                    // The recursive call passes false, so a nested layout without labels returns
                    // an empty string and the loop goes on to the next item instead of stopping at
                    // a placeholder.
                    const QString text = firstLabelText(inner, false);
                    if (!text.isEmpty())
                        return text;
                }
            }
            // Only the outermost layout of a row gets the placeholder "layout", which keeps a row
            // without labels distinguishable from an empty one.
            return outer ? QStringLiteral("layout") : QString();
        }
        // Reached by spacers and by widgets that contain no label.
        return QString();
    };

    QStringList rows;
    // The roles are tried in a fixed order: a label, then an item across the full width, then the
    // field. QFormLayout also returns a full-width item for FieldRole, so the spanning test has to
    // come before the field test. A row that matches nothing still adds an empty string and shows
    // up in the comparison.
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
    // Spacer rows are dropped so that the expected lists name the rows with content and the
    // positions taken from them do not depend on the spacing.
    rows.removeAll(QStringLiteral("spacer"));
    return rows;
}

QStringList comboTexts(QComboBox* combo)
{
    // Collects the texts in list order, so a comparison checks their sequence as well as their
    // wording.
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Expected rows of the source group from top to bottom. formRows takes entries 2 and 10 from this
// list as section headings, so a row inserted above either of them shifts those positions too.
const QStringList kGroupRows = {
    "Название источника:",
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

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init runs before each of those rows. Tests build their own tabs and start
// from the default inputs, so none depends on what an earlier one entered.
class TestCalculationTabs : public QObject {
    Q_OBJECT

private:
    // Runs a calculation expected to fail and returns the box's text.
    QString failingRunText(CalculationTabBase& tab)
    {
        // The spy has to exist before the run, because it records only signals emitted after its
        // creation.
        QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
        // A failed run also writes a critical message. ignoreMessage keeps it out of the output
        // and at the same time demands it: the test fails if no such message appears. The same
        // prefix is expected for both formats, as storageDepth4X calls this helper with a 4X tab.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Ошибка валидации в CalculationTab3X::"
                                                               "performCalculation\\(\\): "));
        // Boxes are counted relative to the state before the run, so the helper can be called
        // after other boxes were already recorded in the same test.
        const int boxesBefore = LumetraTest::ModalAnswerer::instance().records().size();
        // The answer is registered before the run, because the box opens and is answered while
        // performCalculation is still working.
        LumetraTest::ModalAnswerer::instance().expectMessageBox("OK");
        tab.performCalculation();
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        // Problems are returned as text in angle brackets instead of being asserted here. Such
        // text equals no expected message, so the caller's QCOMPARE fails and prints the reason. A
        // finished report counts as a problem too, since a rejected run must not produce one.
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
        // No test calls show on the tab, and isVisible depends on the parents as well, so it would
        // be false for every notice. isHidden tells the notice's own state.
        for (const RangeNotice* notice : tab.findChildren<RangeNotice*>()) {
            if (!notice->isHidden())
                texts << notice->text();
        }
        return texts;
    }

    // Types into a field as a user would, over its whole text; "\b" is Backspace.
    static void typeInto(QAbstractSpinBox* box, const QString& keys, bool leaveField)
    {
        // With the whole text selected, the first key replaces the old value. Keys are sent one at
        // a time, so the field judges each intermediate text, as it does with a real user.
        box->selectAll();
        for (const QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, QString(key));
        }
        if (leaveField) {
            // The event is sent directly to the field, which needs neither an active window nor
            // real focus. It triggers the step that restores a value when the typed text is
            // incomplete or out of range.
            QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &focusOut);
        }
    }

    // Any format other than "4X" yields a 3X tab, so a misspelt format in a data row would go
    // unnoticed here.
    std::unique_ptr<CalculationTabBase> makeTab(const QString& format) const
    {
        if (format == "4X")
            return std::make_unique<CalculationTab4X>();
        return std::make_unique<CalculationTab3X>();
    }

    // Finds the "Источник 2 из 3" label by the word between its two numbers. It works on the
    // Russian text only and returns an empty string if no label matches.
    static QString sourceCountText(const QWidget& tab)
    {
        for (const QLabel* label : tab.findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral(" из ")))
                return label->text();
        }
        return QString();
    }

    // QAbstractSpinBox has no value(), so the concrete type decides. Integers are widened to
    // double, which lets one data column serve both kinds of field. The box must be one of the two
    // types, as the second cast is not checked.
    static double fieldValue(const QAbstractSpinBox* box)
    {
        if (const auto* doubleBox = qobject_cast<const QDoubleSpinBox*>(box))
            return doubleBox->value();
        return qobject_cast<const QSpinBox*>(box)->value();
    }

    // Success takes both signs: exactly one finished run and no new message box. The box count is
    // compared with the one before the run, as in failingRunText.
    static bool runSucceeds(CalculationTabBase& tab)
    {
        const int boxesBefore = LumetraTest::ModalAnswerer::instance().records().size();
        QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
        tab.performCalculation();
        return runs.count() == 1 && LumetraTest::ModalAnswerer::instance().records().size() == boxesBefore;
    }

private slots:
    // QSignalSpy can store only arguments whose types are registered with the meta-object system,
    // so the type is registered once, before any test creates a spy.
    void initTestCase()
    {
        qRegisterMetaType<StorageFormat>();
    }

    // The answerer is one instance shared by the whole program. rejectedRunNamesItsSource expects
    // exactly one record per data row and therefore needs this reset.
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    // Inputs set in the model from elsewhere (a project file) show in the tab.
    void tabShowsInputsSetInTheModel()
    {
        CalculationTab4X tab;
        SizingModel* model = tab.getModel();
        FormatInputs inputs = model->inputs(StorageFormat::Format4X);
        inputs.database4X.storageDepth = 77;
        inputs.database4X.recordInterval = RecordInterval::Above4_5h;
        // The number 5 differs on purpose from the position, as this is the second source in the
        // list. The test can then tell whether the tab shows the number or the position.
        SourceInputs fifth = SourceInputs::withDefaults(StorageFormat::Format4X, 5);
        fifth.dataTypes["bool"].count = 12;
        inputs.sources.append(fifth);
        model->setInputs(inputs);

        QCOMPARE(tab.findChild<QSpinBox*>("storageDepth")->value(), 77);
        QCOMPARE(shownOverhead(TabView(tab)), 5);
        auto* next = tab.findChild<QPushButton*>("next");
        // The next button is enabled because setInputs brought a second source while the first is
        // shown.
        QVERIFY(next && next->isEnabled());
        next->click();
        QCOMPARE(tab.findChild<QSpinBox*>("count_bool")->value(), 12);
        QCOMPARE(tab.findChild<QGroupBox*>()->title(), QStringLiteral("Источник 5"));
        // Moving between sources must not write anything back. The model still equals the inputs
        // that were set, after the widgets were filled twice.
        QCOMPARE(model->inputs(StorageFormat::Format4X), inputs);
        tab.addSourceGroup();
        // A new source continues from the number 5 and gets 6, although it is only the third in
        // the list.
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.last().number, 6);
    }

    // Tests and tools find the inputs by name; the model sees every edit.
    void inputsHaveNames_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("names");
        const QStringList source{"redundancy", "alarmsEnabled", "alarmFrequency", "alarmSize", "length_string"};
        QStringList rows;
        // Builds names such as count_int8 and frequency_int8 from the keys that also index
        // dataTypes in the model.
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
        // Each input is changed by itself and compared with a fresh copy taken just before. An
        // input not connected to the model is thus reported by its own name.
        for (const QString& name : names) {
            QWidget* input = tab->findChild<QWidget*>(name);
            QVERIFY2(input, qPrintable(name));
            const FormatInputs before = tab->getModel()->inputs(tab->format());
            // The new value must differ from the present one. A field at its maximum jumps to its
            // minimum, since adding 1 there would be clamped and change nothing.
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
        CalculationTab4X tab4;
        TabView view4(tab4);
        CalculationTab3X tab3;
        TabView view3(tab3);
        QCOMPARE(view4.title->text(), QStringLiteral("Оценка объема базы данных версии 4x"));
        QCOMPARE(view3.title->text(), QStringLiteral("Оценка объема базы данных версии 3x"));
        QCOMPARE(view4.title->styleSheet(), QStringLiteral("font-weight: bold; font-size: 16px; margin: 5px;"));
    }

    void formRows_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("rows");
        // The first four rows are shared by both formats. formRows uses entries 0 and 3 as
        // headings, so their positions matter.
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
        const std::unique_ptr<CalculationTabBase> tab = makeTab(format);
        const TabView view(*tab);
        QLabel* sectionLabel = view.sourceSection;
        QGroupBox* group = view.sourceGroup;
        // The form has no name of its own here. It is reached through the parent of the section
        // label, which must be laid out by a QFormLayout.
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
        const QStringList headings = {rows.at(0), rows.at(3), kGroupRows.at(2), kGroupRows.at(10)};
        // The headings are found by exact text, so markup added around one would already fail the
        // search. The bold face has to come from the font.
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
        CalculationTab4X tab4;
        const DatabaseConfig config4 = databaseConfigOf(tab4);
        QCOMPARE(config4.storageDepth, 1000);
        // The 4X form has no field for the active depth, compression ratio, storage time or
        // duration. Its record still carries fixed values for them, and duration is 0 here against
        // 1 in 3X.
        QCOMPARE(config4.activeStorageDepth, 3);
        QCOMPARE(config4.compressRatio, 1.0);
        QCOMPARE(config4.chunkSize, 128);
        QCOMPARE(config4.storageTime, 1);
        QCOMPARE(config4.duration, 0.0);
        QCOMPARE(config4.avgItemIdSize, 40.0);
        QCOMPARE(config4.keySectionSize, 32768);
        QCOMPARE(config4.maxSize, 128);

        CalculationTab3X tab3;
        const DatabaseConfig config3 = databaseConfigOf(tab3);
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
        CalculationTab4X tab4;
        TabView view4(tab4);
        CalculationTab3X tab3;
        TabView view3(tab3);
        view4.find<QSpinBox>("chunkSize")->setValue(64);
        view4.find<QSpinBox>("storageDepth")->setValue(500);
        view4.find<QSpinBox>("maxCacheSize")->setValue(256);
        view3.find<QSpinBox>("storageDepth")->setValue(200);
        view3.find<QSpinBox>("activeStorageDepth")->setValue(10);
        view3.find<QDoubleSpinBox>("compressRatio")->setValue(2.5);
        view3.find<QSpinBox>("storageTime")->setValue(3600);
        view3.find<QSpinBox>("duration")->setValue(60);
        // The window puts the stored sizes into the model.
        const auto storedSizes = [](RunSettings& settings) {
            settings.keySectionSize = 1000;
            settings.avgItemIdSize = 36;
        };
        editRunSettings(tab4, storedSizes);
        editRunSettings(tab3, storedSizes);

        const DatabaseConfig config4 = databaseConfigOf(tab4);
        // Both records are built after all edits. A value cached when the tab was created would
        // show up as a default in the comparisons below.
        const DatabaseConfig config3 = databaseConfigOf(tab3);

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
        CalculationTab4X tab4;
        const TabView view4(tab4);
        auto* depth4X = view4.find<QSpinBox>("storageDepth");
        for (QSpinBox* box : {view4.find<QSpinBox>("chunkSize"), depth4X, view4.find<QSpinBox>("maxCacheSize")}) {
            // A 4X archive keeps at least its active depth of 3 days.
            QCOMPARE(box->minimum(), box == depth4X ? 3 : 1);
            QCOMPARE(box->maximum(), 10000);
        }
        CalculationTab3X tab3;
        const TabView view3(tab3);
        auto* activeDepth = view3.find<QSpinBox>("activeStorageDepth");
        auto* compressRatio = view3.find<QDoubleSpinBox>("compressRatio");
        QCOMPARE(view3.find<QSpinBox>("storageDepth")->maximum(), 10000);
        QCOMPARE(activeDepth->minimum(), 1);
        QCOMPARE(activeDepth->maximum(), 1000);
        QCOMPARE(compressRatio->minimum(), 0.1);
        QCOMPARE(compressRatio->maximum(), 10.0);
        QCOMPARE(compressRatio->decimals(), 1);
        // The upper bound of 1,000,000,000 still fits a 32-bit int, whose maximum is
        // 2,147,483,647. Products with it do not, which is why the uncompressed size is a 64-bit
        // number.
        for (QSpinBox* box : {view3.find<QSpinBox>("storageTime"), view3.find<QSpinBox>("duration")}) {
            QCOMPARE(box->minimum(), 1);
            QCOMPARE(box->maximum(), 1000000000);
        }
    }

    void firstSourceRecord4X()
    {
        CalculationTab4X tab;
        const SourceConfig config = sourceConfigOf(tab, 0);
        QCOMPARE(config.itemCount, 1000);
        QCOMPARE(config.redundancyScaleFactor, 1);
        // The default source has 1000 signals at 100 records a second each, which gives 100000.
        // The record size of 16 is 13 for this source plus the overhead of 3 from the interval
        // selected by default.
        QCOMPARE(config.piecesPerSecond, 100000.0);
        QCOMPARE(config.avgRecordSize, 16.0);
        QCOMPARE(config.alarmsEnabled, false);
        // With alarms off, the record holds zeros whatever the alarm fields show. The frequency
        // field, for one, starts at 1.
        QCOMPARE(config.alarmFrequency, 0.0);
        QCOMPARE(config.avgAlarmDataSize, 0.0);
        // The uncompressed size stays 0 for 4X. The 3X test below expects a real size for the same
        // number of signals.
        QCOMPARE(config.uncompressedSize, std::int64_t(0));
        QCOMPARE(config.coefString, 1);
        QCOMPARE(config.sourceIndex, 1);
    }

    void firstSourceRecord3X_data()
    {
        QTest::addColumn<int>("storageTime");
        QTest::addColumn<qint64>("uncompressedSize");
        // The expected sizes are signals × record size × T: 1000 × 25 × 1 = 25000, then × 3600 =
        // 90,000,000, and × 1,000,000,000 = 25,000,000,000,000. The last is far beyond 32 bits.
        QTest::newRow("T = 1") << 1 << qint64(25000);
        QTest::newRow("T = 3600") << 3600 << qint64(90000000);
        QTest::newRow("T at its upper bound") << 1000000000 << qint64(25000000000000);
    }
    void firstSourceRecord3X()
    {
        QFETCH(int, storageTime);
        QFETCH(qint64, uncompressedSize);
        CalculationTab3X tab;
        TabView view(tab);
        view.find<QSpinBox>("storageTime")->setValue(storageTime);
        const SourceConfig config = sourceConfigOf(tab, 0);
        QCOMPARE(config.itemCount, 1000);
        QCOMPARE(config.redundancyScaleFactor, 1);
        QCOMPARE(config.piecesPerSecond, 100000.0);
        QCOMPARE(config.avgRecordSize, 25.0);
        QCOMPARE(config.alarmsEnabled, false);
        QCOMPARE(config.alarmFrequency, 0.0);
        QCOMPARE(config.avgAlarmDataSize, 0.0);
        // QCOMPARE wants both sides to have the same type, and std::int64_t and qint64 can be
        // different types of equal width, hence the conversion.
        QCOMPARE(qint64(config.uncompressedSize), uncompressedSize);
        QCOMPARE(config.coefString, 1);
        QCOMPARE(config.sourceIndex, 1);
    }

    void alarmsReachTheRecord()
    {
        CalculationTab3X tab;
        TabView view(tab);
        view.alarms->setChecked(true);
        view.alarmFrequency->setValue(2.5);
        view.alarmSize->setValue(300.0);
        // This writes all inputs back, so it also checks that the alarm values entered above
        // survive a change of the settings.
        editRunSettings(tab, [](RunSettings& settings) { settings.coefString = 2; });
        QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
        tab.performCalculation();
        QCOMPARE(runs.count(), 1);
        // The values are read from the report of a finished run, not from a record built by the
        // helper, so the whole way from widget to result is covered.
        const CalculationReport& report = tab.getModel()->lastRun(StorageFormat::Format3X)->report;
        QCOMPARE(report.sources.front().alarmsEnabled, true);
        QCOMPARE(report.sources.front().alarmFrequency, 2.5);
        QCOMPARE(report.sources.front().avgAlarmDataSize, 300.0);
        QCOMPARE(report.sources.front().coefString, 2);
    }

    void redundancy()
    {
        CalculationTab3X tab3;
        TabView view3(tab3);
        QVERIFY(view3.redundancy->isEnabled());
        view3.redundancy->setValue(3);
        tab3.addSourceGroup();
        // The new source is shown at once with its default of 1. The 3 entered before belongs to
        // the first source, as the report confirms below.
        QCOMPARE(view3.redundancy->value(), 1);
        QSignalSpy spy3(tab3.getModel(), &SizingModel::runFinished);
        tab3.performCalculation();
        QCOMPARE(spy3.count(), 1);
        const CalculationReport& report3 = tab3.getModel()->lastRun(StorageFormat::Format3X)->report;
        QCOMPARE(report3.sources[0].redundancyScaleFactor, 3);
        QCOMPARE(report3.sources[1].redundancyScaleFactor, 1);

        // 4X ignores whatever a source holds.
        CalculationTab4X tab4;
        TabView view4(tab4);
        QVERIFY(!view4.redundancy->isEnabled());
        QCOMPARE(view4.redundancy->value(), 1);
        // setValue works on a disabled field, so a source can hold a factor the user could not
        // have entered, as one set from elsewhere might.
        view4.redundancy->setValue(3);
        QSignalSpy spy4(tab4.getModel(), &SizingModel::runFinished);
        tab4.performCalculation();
        QCOMPARE(spy4.count(), 1);
        // The source keeps the 3, and the run replaces it by 1 in its record. The input itself is
        // not corrected.
        QCOMPARE(view4.sources().first().redundancy, 3);
        QCOMPARE(tab4.getModel()->lastRun(StorageFormat::Format4X)->report.sources[0].redundancyScaleFactor, 1);
    }

    void serviceOverhead_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("overhead");
        QTest::addColumn<double>("defaultRecordSize");
        // For a source without signals the expected size is 9 plus the overhead: 9 + 2 = 11 in the
        // first row and 9 + 5 = 14 in the last.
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
        CalculationTab4X tab;
        TabView view(tab);
        view.find<QComboBox>("recordInterval")->setCurrentIndex(index);
        QCOMPARE(shownOverhead(view), overhead);
        // The leading colons are needed. Inside the class the plain name means this test slot,
        // which hides the free function.
        QCOMPARE(::serviceOverhead(inputsOf(tab).database4X.recordInterval), overhead);
        QCOMPARE(averageRecordSize(tab, SourceInputs()), defaultRecordSize);
        // The overhead goes into every record of the next calculation.
        QCOMPARE(averageRecordSize(tab, view.sources().first()), 13.0 + overhead);
    }

    void threeXHasNoOverhead()
    {
        CalculationTab3X tab;
        // Runs the calculation directly on the inputs, without the tab's own run, and checks the
        // overhead written to the result.
        QCOMPARE(SizingCalculation::calculate(inputsOf(tab)).serviceOverhead, 0);
        QCOMPARE(averageRecordSize(tab, SourceInputs()), 25.0);
    }

    void intervalComboBox()
    {
        CalculationTab4X tab;
        TabView view(tab);
        QComboBox* combo = view.find<QComboBox>("recordInterval");
        QCOMPARE(comboTexts(combo), QStringList({"< ~250 мс", "< ~1 мин", "< ~4.5 ч", "> ~4.5 ч"}));
        // The user data is the overhead of the entry, two more than its position. Reordering the
        // entries would therefore change sizes and not just the display.
        for (int i = 0; i < combo->count(); ++i)
            QCOMPARE(combo->itemData(i, Qt::UserRole).toInt(), i + 2);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(combo->width(), 180);
        QCOMPARE(combo->maximumWidth(), 180);
        QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
    }

    void retranslation()
    {
        CalculationTab4X tab4;
        TabView view4(tab4);
        CalculationTab3X tab3;
        TabView view3(tab3);
        QComboBox* interval = view4.find<QComboBox>("recordInterval");
        // Two additions make three sources, and one step back shows the second. With position,
        // number and total not all equal, "Source 2 of 3" cannot come out right by resetting to
        // the first or last source.
        tab4.addSourceGroup();
        tab4.addSourceGroup();
        tab4.showPreviousSource();
        // Position 2 differs from the default of 1, so a retranslation that refills the list and
        // loses the selection is noticed.
        interval->setCurrentIndex(2);

        // Switching back and forth without a translator changes nothing.
        tab4.retranslateUI();
        QCOMPARE(interval->currentIndex(), 2);
        QCOMPARE(interval->currentText(), QStringLiteral("< ~4.5 ч"));
        QCOMPARE(shownOverhead(view4), 4);

        MapTranslator english;
        // The context is the class that asks for the text. Texts shared by both tabs are listed
        // under CalculationTabBase, and their %1 and %2 must survive in the translation, because
        // the numbers are filled in there.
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
        // The tabs are retranslated by an explicit call while the translator is installed. It is
        // removed right afterwards, and the widgets keep the English texts until the next call.
        tab4.retranslateUI();
        tab3.retranslateUI();
        QCoreApplication::removeTranslator(&english);

        QCOMPARE(view4.title->text(), QStringLiteral("Database volume estimation for 4X version"));
        QCOMPARE(comboTexts(interval), QStringList({"< ~250mc", "< ~1 min", "< ~4.5 h", "> ~4.5 h"}));
        QCOMPARE(interval->currentIndex(), 2);
        // The overhead is still 4 although the text of the entry is now English, because it is
        // read from the entry's data.
        QCOMPARE(shownOverhead(view4), 4);
        QCOMPARE(view4.sourceGroup->title(), QStringLiteral("Source 2"));
        QCOMPARE(view4.sourceCount->text(), QStringLiteral("Source 2 of 3"));
        QStringList labelTexts4;
        for (QLabel* label : tab4.findChildren<QLabel*>())
            labelTexts4 << label->text();
        QVERIFY(labelTexts4.contains("Approximate interval between records:"));
        QVERIFY(labelTexts4.contains("Name"));
        // This text was not given to the translator, so it has to stay as it is instead of
        // becoming empty.
        QVERIFY(labelTexts4.contains("int8/uint8/double:"));

        QStringList labelTexts3;
        for (QLabel* label : tab3.findChildren<QLabel*>())
            labelTexts3 << label->text();
        QVERIFY(labelTexts3.contains("Storage time (T), sec:"));
        QCOMPARE(view3.sourceGroup->title(), QStringLiteral("Source 1"));

        // And back to Russian.
        tab4.retranslateUI();
        QCOMPARE(interval->currentText(), QStringLiteral("< ~4.5 ч"));
        QCOMPARE(view4.sourceCount->text(), QStringLiteral("Источник 2 из 3"));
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
        CalculationTab4X tab;
        TabView view(tab);
        // This must happen before addSourceGroup, which shows the new source: the field would then
        // change the second source. The default source has signals of this type alone, so 0 leaves
        // it with none.
        if (firstSourceEmpty)
            view.count("int8")->setValue(0);
        tab.addSourceGroup();
        view.find<QSpinBox>("storageDepth")->setValue(storageDepth);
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
        // The rule is that the active depth may equal the storage depth but not exceed it: 6 of 5
        // days is refused, 6 of 6 and 6 of 7 pass.
        QTest::newRow("active above depth") << 5 << 6 << false;
        QTest::newRow("active equal to depth") << 6 << 6 << true;
        QTest::newRow("active below depth") << 7 << 6 << true;
    }
    void activeStorageDepth3X()
    {
        QFETCH(int, storageDepth);
        QFETCH(int, activeStorageDepth);
        QFETCH(bool, accepted);
        CalculationTab3X tab;
        TabView view(tab);
        view.find<QSpinBox>("storageDepth")->setValue(storageDepth);
        view.find<QSpinBox>("activeStorageDepth")->setValue(activeStorageDepth);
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

        // The notices separate thousands with no-break spaces, written as escapes because they
        // look like ordinary spaces in the source.
        const QStringList countRange{QStringLiteral("Допустимо: 0 … 10\u00A0000\u00A0000")};
        const QStringList frequencyRange{QStringLiteral("Допустимо: 0.0001 … 1\u00A0000.0000")};
        // Each digit is checked as it is typed. Seven digits give 2,000,000, the eighth would give
        // 20,000,000 and is refused because the maximum is 10,000,000, so 2,000,000 remains.
        QTest::newRow("count: eighth digit beyond the maximum")
            << "4X" << "count_int8" << "20000000" << false << 2000000.0 << countRange;
        QTest::newRow("count: the notice stays on focus-out")
            << "4X" << "count_int8" << "20000000" << true << 2000000.0 << countRange;
        // The eighth digit is refused, so Backspace removes the seventh: 2,000,000 becomes
        // 200,000. An accepted edit clears the notice.
        QTest::newRow("count: taking the digit back clears the notice")
            << "4X" << "count_int8" << "20000000\b" << false << 200000.0 << QStringList();
        QTest::newRow("count: letters refused") << "3X" << "count_bool" << "x" << false << 0.0 << countRange;
        QTest::newRow("count: in range") << "3X" << "count_bool" << "500" << true << 500.0 << QStringList();
        // Backspace on the selected text empties the field. Leaving it then brings back the 1000
        // it held before, and the notice explains why.
        QTest::newRow("count: emptied field restored on focus-out")
            << "4X" << "count_int8" << "\b" << true << 1000.0 << countRange;
        QTest::newRow("frequency: smallest accepted")
            << "4X" << "frequency_int8" << "0.0001" << true << 0.0001 << QStringList();
        QTest::newRow("frequency: one record an hour")
            << "3X" << "frequency_string" << "0.0003" << true << 0.0003 << QStringList();
        // What is left of the typed text lies below 0.0001, so leaving the field restores the old
        // 100 instead of rounding up to the smallest value.
        QTest::newRow("frequency: half the smallest refused")
            << "4X" << "frequency_int8" << "0.00005" << true << 100.0 << frequencyRange;
        // The 100 comes from the first three digits. The fourth would make 1001, which is above
        // 1000, and is refused.
        QTest::newRow("frequency: beyond the maximum")
            << "3X" << "frequency_int8" << "1001" << false << 100.0 << frequencyRange;
        QTest::newRow("string length: beyond the 3X maximum")
            << "3X" << "length_string" << "1001" << false << 100.0
            << QStringList{QStringLiteral("Допустимо: 1 … 1\u00A0000")};
        // A number below the minimum can be the start of a larger one, such as 2 of 20, so it is
        // not refused while typing. It is undone when the field is left, and the previous 1000
        // returns rather than the minimum of 3.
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
        // The field has one decimal, so the second 5 is refused and 2.5 stays, without any
        // rounding to 2.6.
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
        // Gives the length a known starting value for its row. Setting a value from code must not
        // raise a notice, which the next check confirms.
        if (field == "length_string")
            static_cast<QSpinBox*>(box)->setValue(100);
        QVERIFY(shownNotices(*tab).isEmpty());

        typeInto(box, keys, leaveField);
        QCOMPARE(fieldValue(box), value);
        QCOMPARE(shownNotices(*tab), notices);
        // The field's tooltip names its range as well.
        QVERIFY2(box->toolTip().startsWith(QStringLiteral("Допустимо: ")), qPrintable(box->toolTip()));
    }

    // The window changes the model's run settings behind the tab (the
    // settings dialog, a stored coefficient read at the click): what is being
    // typed stays, with its notice. Inputs from elsewhere replace it.
    void runSettingsLeaveTheTyping()
    {
        const std::unique_ptr<CalculationTabBase> tab = makeTab(QStringLiteral("4X"));
        auto* count = tab->findChild<QSpinBox*>(QStringLiteral("count_int8"));
        auto* depth = tab->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        QVERIFY(count && depth);
        typeInto(count, QStringLiteral("20000000"), false);
        QCOMPARE(shownNotices(*tab).size(), 1);

        editRunSettings(*tab, [](RunSettings& settings) { settings.coefString = 3; });
        QCOMPARE(shownNotices(*tab).size(), 1);
        QCOMPARE(count->value(), 2000000);
        // The digits accepted so far are already in the model, before the field is left. Because
        // of that, the write-back of all inputs in editRunSettings does not bring back an older
        // count.
        QCOMPARE(inputsOf(*tab).sources.first().dataTypes.value(QStringLiteral("int8")).count, 2000000);

        // The copy includes the typed 2,000,000, so the count is the same afterwards although the
        // inputs were replaced. What shows the replacement is the new depth and the vanished
        // notice.
        FormatInputs opened = inputsOf(*tab);
        opened.database4X.storageDepth = 42;
        tab->getModel()->setInputs(opened);
        QVERIFY(shownNotices(*tab).isEmpty());
        QCOMPARE(depth->value(), 42);
        QCOMPARE(count->value(), 2000000);
    }

    // A rejected run names the source (and field) and shows that source.
    void rejectedRunNamesItsSource_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("shownSource");

        // The shown source is 3 when the run starts, so the expected "2 из 3" proves that the tab
        // moved to the rejected source.
        QTest::newRow("4X: no signals in source 2, source 3 shown")
            << "4X" << "zeroCountsIn2" << "Источник 2, поле «Количество»" << "Источник 2 из 3";
        // Numbers are not reassigned when a source is removed. After deleting source 1 the list
        // holds sources 2 and 3, so source 3 stands at position 2 of 2. The message gives the
        // number, the label gives the position.
        QTest::newRow("3X: numbers kept after a removal")
            << "3X" << "firstRemovedZeroCountsIn3" << "Источник 3, поле «Количество»" << "Источник 2 из 2";
        // A depth belongs to the database and not to a source, so the message names just the field
        // and the shown source does not change.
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
        // One set of source widgets serves whichever source is shown, so these pointers can be
        // taken once and used after every change of source.
        auto* count = tab->findChild<QSpinBox*>("count_int8");
        auto* next = tab->findChild<QPushButton*>("next");
        auto* previous = tab->findChild<QPushButton*>("prev");
        // Entered before the first addition, so the large count and length belong to source 1. The
        // two sources added later have the default signals and are not the ones rejected.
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
            // Source 3 is shown here, having just been added. It gets no signals, then two steps
            // back lead to source 1, which is deleted.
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
        // The pattern has to match for the 4X row as well, so the logged prefix is the same for
        // both formats.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Ошибка валидации в CalculationTab3X::"));
        LumetraTest::ModalAnswerer::instance().expectMessageBox("OK");
        tab->performCalculation();
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, QStringLiteral("Ошибка валидации"));
        // The place of the error is in the informative text of the box. Its main text, which
        // failingRunText returns, holds the reason.
        QCOMPARE(records[0].informativeText, where);
        QCOMPARE(runs.count(), 0);
        QCOMPARE(sourceCountText(*tab), shownSource);
    }

    // T × the record sizes of a source can exceed a 64-bit size; the source
    // is refused instead of being converted.
    void uncompressedSizeOverflow()
    {
        CalculationTab3X tab;
        TabView view(tab);
        view.find<QSpinBox>("storageTime")->setValue(1000000000);
        tab.addSourceGroup();
        // Changes the second source, which addSourceGroup has just shown. The strings alone give
        // 10,000,000 × 1000 × 1,000,000,000 = 10^19, above the 64-bit signed maximum of about 9.22
        // × 10^18.
        view.count("string")->setValue(10000000);
        view.length("string")->setValue(1000);

        // The first source is still converted normally, since the limit applies to each source by
        // itself.
        QCOMPARE(sourceConfigOf(tab, 0).uncompressedSize, std::int64_t(25000000000000));

        QCOMPARE(failingRunText(tab), kOverflowMessage);
        try {
            // Building the record directly throws the same text that the box showed, so the check
            // sits in the conversion and not just in the tab.
            sourceConfigOf(tab, 1);
            QFAIL("no exception");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()), kOverflowMessage);
        }

        // A slightly smaller storage time fits again.
        view.find<QSpinBox>("storageTime")->setValue(900000000);
        QVERIFY(runSucceeds(tab));
    }
};

LUMETRA_TEST_MAIN(TestCalculationTabs)
#include "tst_calculation_tabs.moc"
