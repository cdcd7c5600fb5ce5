/*
 * Checks the tooltip texts, the widget registry, the builders of help buttons and the tooltip
 * style through the static functions of TooltipsManager. The registry is shared by the whole
 * process, so tests that compare its size first call retranslateAllTooltipWidgets(), which drops
 * the entries of destroyed widgets. The English catalogue is loaded once in initTestCase() and
 * installed by the tests that need it. cleanup() removes it and restores the palette and the style
 * sheet, so the next test starts with the Russian source texts and the original look.
 */
#include "support/lumetra_test.h"
#include "ui/widgets/tooltips_manager.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QPushButton>
#include <QIcon>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

namespace {

// The ":/" prefix reads the catalogue from the Qt resources built into the test program, not from
// a file on disk.
const char kCompiledCatalogue[] = ":/resources/translations/memory_calculator_en.qm";

// The style sheet is compared as a whole string, so the leading line break and the indentation
// count. %1 is the background, %2 the text colour, %3 the border and %4 the greatest width in
// pixels.
const char kTooltipRule[] =
    "\n        QToolTip {\n"
    "            background-color: %1;\n"
    "            color: %2;\n"
    "            border: 1px solid %3;\n"
    "            border-radius: 4px;\n"
    "            padding: 1px 3px;\n"
    "            font-size: 11px;\n"
    "            max-width: %4px;\n"
    "        }\n    ";

// Returns a count and not a yes or no, so that a widget registered twice shows up as 2.
int registrationsOf(const QWidget* widget)
{
    // Kept in a local so that begin() and end() belong to the same container.
    const auto entries = TooltipsManager::registeredWidgets();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [widget](const auto& entry) { return entry.first == widget; }));
}

// An empty result means that the widget is not registered. It cannot be mistaken for a key,
// because registering with an empty key is ignored.
std::string registeredKeyOf(const QWidget* widget)
{
    for (const auto& entry : TooltipsManager::registeredWidgets()) {
        if (entry.first == widget)
            return entry.second;
    }
    return std::string();
}

// The entry of a deleted widget compares equal to nullptr and stays in the registry until the next
// retranslation removes it.
bool registryHoldsDestroyedWidgets()
{
    const auto entries = TooltipsManager::registeredWidgets();
    return std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.first == nullptr; });
}

// Shared checks for a help button, whichever builder made it. The QVERIFY and QCOMPARE macros
// return from this helper and not from the calling test, so a null button stops the checks here
// while the caller goes on.
void verifyHelpButton(QToolButton* button, const std::string& key)
{
    QVERIFY(button);
    QCOMPARE(button->iconSize(), QSize(20, 20));
    QCOMPARE(button->minimumSize(), QSize(25, 25));
    QCOMPARE(button->maximumSize(), QSize(25, 25));
    // Borderless through the application's sheet (TestAppStyle), not a sheet of its own.
    QVERIFY(button->styleSheet().isEmpty());
    QCOMPARE(button->property("helpButton").toBool(), true);
    // The expected text is looked up at this moment, so the helper holds for whichever language is
    // installed.
    QCOMPARE(button->toolTip(), TooltipsManager::getTooltip(key));
    QVERIFY(!button->toolTip().isEmpty());
    if (QFile::exists(TooltipsManager::helpIconPath()))
        QVERIFY(!button->icon().isNull());
}

// addParameterWithHelp() puts a nested layout into the field cell, with the field at index 0 and
// the button at index 1. A row that does not exist or is built differently gives null, which
// verifyHelpButton() reports.
QToolButton* helpButtonOfRow(QFormLayout* form, int row)
{
    QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
    if (!fieldItem || !fieldItem->layout() || fieldItem->layout()->count() < 2)
        return nullptr;
    return qobject_cast<QToolButton*>(fieldItem->layout()->itemAt(1)->widget());
}

} // namespace

// A function ending in _data supplies the rows for the test of the same name, which runs once per
// row. The members hold what must outlast a single test: the translator and the application's
// original look.
class TestTooltipsManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void catalogueHoldsTheExpectedKeys();
    void russianTexts_data();
    void russianTexts();
    void englishTexts_data();
    void englishTexts();
    void everyEntryHasAnEnglishText();
    void unknownKeyGivesEmptyText_data();
    void unknownKeyGivesEmptyText();

    void helpButtonIsNotRegistered();
    void addParameterWithHelpBuildsRow();
    void addParameterWithHelpWithMissingParts_data();
    void addParameterWithHelpWithMissingParts();
    void headerWithHelpIcon_data();
    void headerWithHelpIcon();

    void retranslateFollowsLanguageAndDropsDestroyed();
    void registerIgnoresNullWidgetAndEmptyKey();
    void reRegisteringKeepsTheLastKey();
    void reRegisteringAfterNeighbourDestroyed();

    void plainTextForScreenReaders_data();
    void plainTextForScreenReaders();
    void shortcutHintFollowsTheLanguage();

    void adaptiveStyleFollowsPaletteLightness_data();
    void adaptiveStyleFollowsPaletteLightness();
    void applyTooltipStyleAppends();

private:
    bool loadEnglish();
    void installEnglish();

    // Qt keeps just a pointer to an installed translator, so it has to be a member that outlives
    // the tests and not a local.
    QTranslator english_;
    // When false, the tests that need English fail with a message, while
    // unknownKeyGivesEmptyText() leaves out its English half.
    bool englishLoaded_ = false;
    QPalette originalPalette_;
    QString originalStyleSheet_;
};

// A catalogue can load and still lack these texts, so one known tooltip is looked up too.
// QTranslator::translate() gives an empty string when it has no entry.
bool TestTooltipsManager::loadEnglish()
{
    return english_.load(QString::fromLatin1(kCompiledCatalogue))
        && !english_.translate("TooltipsManager", "Открыть документацию").isEmpty();
}

// No matching removal is needed in the tests: cleanup() takes the translator out even when a check
// has failed halfway.
void TestTooltipsManager::installEnglish()
{
    QVERIFY(QCoreApplication::installTranslator(&english_));
}

// Runs before any test touches the palette or the style sheet, so what is saved here is the
// original state that cleanup() puts back.
void TestTooltipsManager::initTestCase()
{
    englishLoaded_ = loadEnglish();
    originalPalette_ = QApplication::palette();
    originalStyleSheet_ = qApp->styleSheet();
}

void TestTooltipsManager::init()
{
    LumetraTest::ModalAnswerer::instance().reset();
}

// Runs after failed tests as well. Removing a translator that is not installed does no harm, so
// tests that stayed in Russian need no special case.
void TestTooltipsManager::cleanup()
{
    QCoreApplication::removeTranslator(&english_);
    QApplication::setPalette(originalPalette_);
    qApp->setStyleSheet(originalStyleSheet_);
}

void TestTooltipsManager::catalogueHoldsTheExpectedKeys()
{
    // Other widgets look their tooltips up by these names.
    std::vector<std::string> expected = {
        "BodySize", "RecordSize", "activeStorageDepth", "alarmHistoryEnabled", "avgAlarmFrequency",
        "avgAlarmSize", "avgItemIdSize", "btnAddSource", "btnBrowseButton", "btnCalculate",
        "btnCancel", "btnChangeLanguage", "btnGenerateReport", "btnHelp", "btnNextSource",
        "btnOk", "btnPreviousSource", "btnProject", "btnRemoveSource", "btnRemoveSources", "btnResetSettings",
        "btnSettings", "chunkSize", "compressRatio", "dataTypeAvgLengthColumn", "dataTypeCountColumn",
        "dataTypeFrequencyColumn", "dataTypeNameColumn", "duration", "keySectionSize", "maxCacheSize",
        "piecesPerSecond", "recordFrequency", "redundancyScaleFactor", "storageDepth3X",
        "storageDepth4X", "storageTime", "utf8Ratio", "btnPlan", "planFormat", "planDiskCapacity",
        "planRamCapacity", "planKeepFree", "planExportPng", "planExportSvg", "planExportCsv", "planSummaryPdf",
        "planCopyFigures", "planClose", "btnCopySources", "btnMakeDefaults", "sourceName", "btnDuplicateSource",
        "btnSourceOverview",
    };
    // The comparison below goes position by position, so keys() is expected to return its keys in
    // ascending order.
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> keys = TooltipsManager::keys();
    // The size is compared first because its failure prints both numbers, while the comparison of
    // the vectors gives just true or false. A new key needs both the list and this number changed.
    QCOMPARE(keys.size(), std::size_t(54));
    QVERIFY(keys == expected);

    // The translator matches by source text, so two keys sharing a Russian
    // text could never differ in English.
    std::set<QString> texts;
    for (const std::string& key : keys) {
        const QString text = TooltipsManager::getTooltip(key);
        QVERIFY2(!text.isEmpty(), key.c_str());
        // insert().second is false when the text has been seen before, and the message then names
        // the later key of the pair.
        QVERIFY2(texts.insert(text).second, key.c_str());
    }
}

// The rows take one sample of several forms of markup: plain text, a bold title, bullets, check
// box symbols and entities. The texts are compared character for character.
void TestTooltipsManager::russianTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain button") << "btnHelp" << QStringLiteral("Открыть документацию");
    QTest::newRow("plain column header") << "dataTypeNameColumn" << QStringLiteral("Название типа данных");
    QTest::newRow("bullets with dash") << "utf8Ratio"
        << QStringLiteral("<b>Коэффициент UTF-8, байт</b><br><br>"
                          "Строки&nbsp;сохраняются&nbsp;в&nbsp;кодировке&nbsp;UTF-8,&nbsp;символ&nbsp;занимает&nbsp;1&nbsp;…&nbsp;4&nbsp;байта:<br>"
                          "• латинские символы, цифры – 1 байт<br>"
                          "• кириллические символы – 2 байта<br>"
                          "• китайские, японские и корейские иероглифы – 3 байта<br>"
                          "• эмодзи – 4 байта.");
    QTest::newRow("alarm entry, single break") << "alarmHistoryEnabled"
        << QStringLiteral("<b>История&nbsp;событий</b><br>"
                          "☑:&nbsp;Учитывать&nbsp;сохранение&nbsp;истории&nbsp;событий.<br>"
                          "☐:&nbsp;Не&nbsp;учитывать&nbsp;сохранение&nbsp;истории&nbsp;событий.");
    QTest::newRow("text kept as written") << "compressRatio"
        << QStringLiteral("<b>Коэффициент&nbsp;сжатия&nbsp;данных&nbsp;(CompressRatio)</b><br><br>"
                          "При значении 1.0 сжатие оттключено.");
    // In rich text a bare "<" could be read as the start of a tag, so the comparisons are written
    // as &lt; and &gt;.
    QTest::newRow("comparison entities") << "recordFrequency"
        << QStringLiteral("<b>Примерный интервал между записями.</b><br><br>"
                          "Общее&nbsp;сокращение&nbsp;служебной&nbsp;и&nbsp;индексной&nbsp;информации,<br>"
                          "в&nbsp;зависимости&nbsp;от&nbsp;частоты&nbsp;сохранения,&nbsp;байт:<br>"
                          "• &lt; ~250мс: на 17 байт<br>"
                          "• &lt; ~1мин: на 16 байт<br>"
                          "• &lt; ~4.5ч: на 15 байт<br>"
                          "• &gt; ~4.5ч: на 14 байт");
    QTest::newRow("title only") << "BodySize" << QStringLiteral("<b>Размер&nbsp;тела&nbsp;записи,&nbsp;байт</b>");
}

// With no translator installed getTooltip() gives the source text itself. That text is also what
// the catalogue is searched by, so changing a single letter of it loses the English version until
// the catalogue is updated too.
void TestTooltipsManager::russianTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(TooltipsManager::getTooltip(key.toStdString()), text);
}

// Many of the English texts have a line break after <br>, which the Russian ones lack. Rich text
// shows it as mere white space, but the comparison is exact, so the rows must contain it.
void TestTooltipsManager::englishTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain button") << "btnHelp" << QStringLiteral("Open documentation");
    QTest::newRow("bullets up to four bytes") << "utf8Ratio"
        << QStringLiteral("<b>UTF-8 ratio,&nbsp;bytes</b><br><br>\n"
                          "Strings are stored in UTF-8 encoding, so each character takes 1 … 4 bytes:<br>\n"
                          "• Latin characters, digits – 1 byte<br>\n"
                          "• Cyrillic characters – 2 bytes<br>\n"
                          "• Chinese, Japanese and Korean characters – 3 bytes<br>\n"
                          "• emoji – 4 bytes.");
    QTest::newRow("column header gains a title") << "dataTypeCountColumn"
        << QStringLiteral("<b>Number of tags</b><br><br>\n"
                          "Number of individual tags of this data type.");
    QTest::newRow("title only") << "BodySize" << QStringLiteral("<b>Record&nbsp;body&nbsp;size,&nbsp;bytes</b>");
    QTest::newRow("check box symbols") << "alarmHistoryEnabled"
        << QStringLiteral("<b>Event history</b><br><br>\n"
                          "☑: Consider saving event history.<br>\n"
                          "☐: Do not consider saving event history.");
    QTest::newRow("line break inside the title") << "chunkSize"
        << QStringLiteral("<b>Size of data block accumulated in RAM<br>\n"
                          "for&nbsp;disk&nbsp;write&nbsp;operation&nbsp;(chunk_size),&nbsp;MB</b><br><br>\n"
                          "Specified in local.jsonc file as chunk_size parameter.<br>\n"
                          "Default value: 128.");
    QTest::newRow("stray quote kept") << "recordFrequency"
        << QStringLiteral("<b>Approximate interval between records.</b><br><br>\"\n"
                          "Total reduction of service and index information,<br>\n"
                          "depending on save frequency, bytes:<br>\n"
                          "• &lt; ~250ms: 17 bytes<br>\n"
                          "• &lt; ~1min: 16 bytes<br>\n"
                          "• &lt; ~4.5h: 15 bytes<br>\n"
                          "• &gt; ~4.5h: 14 bytes");
}

void TestTooltipsManager::englishTexts()
{
    QVERIFY2(englishLoaded_, "the compiled catalogue lacks the tooltip texts");
    QFETCH(QString, key);
    QFETCH(QString, text);

    installEnglish();
    QCOMPARE(TooltipsManager::getTooltip(key.toStdString()), text);
    // Taking the translator out within the test shows that the text is looked up at each call: the
    // same key gives a different text at once, with nothing cached.
    QCoreApplication::removeTranslator(&english_);
    QVERIFY(TooltipsManager::getTooltip(key.toStdString()) != text);
}

void TestTooltipsManager::everyEntryHasAnEnglishText()
{
    QVERIFY2(englishLoaded_, "the compiled catalogue lacks the tooltip texts");
    // The Russian texts are collected before the translator goes in, since afterwards the same
    // calls return English.
    std::map<std::string, QString> russian;
    for (const std::string& key : TooltipsManager::keys())
        russian[key] = TooltipsManager::getTooltip(key);

    installEnglish();
    // Covers the Unicode block for Cyrillic. A text without a translation would come back
    // unchanged and fail the comparison with the Russian one; this pattern also catches a text
    // translated in part.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const auto& entry : russian) {
        const QString english = TooltipsManager::getTooltip(entry.first);
        QVERIFY2(!english.isEmpty(), entry.first.c_str());
        QVERIFY2(english != entry.second, entry.first.c_str());
        QVERIFY2(!english.contains(cyrillic), entry.first.c_str());
    }
}

// Keys must match exactly. "btnhelp" differs in case, "btnHelp " has a blank too many, and
// "storageDepth" is merely the common start of storageDepth3X and storageDepth4X.
void TestTooltipsManager::unknownKeyGivesEmptyText_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown") << "btnUnknown";
    QTest::newRow("different case") << "btnhelp";
    QTest::newRow("trailing blank") << "btnHelp ";
    QTest::newRow("common prefix") << "storageDepth";
}

void TestTooltipsManager::unknownKeyGivesEmptyText()
{
    QFETCH(QString, key);
    QVERIFY(TooltipsManager::getTooltip(key.toStdString()).isEmpty());
    // An unknown key must stay empty with a translator installed too. Without the catalogue this
    // half is skipped, not failed.
    if (englishLoaded_) {
        installEnglish();
        QVERIFY(TooltipsManager::getTooltip(key.toStdString()).isEmpty());
    }
}

// createHelpButton() leaves registration to its caller. A button made with it alone keeps its text
// through a language switch, whereas the row and header builders register theirs.
void TestTooltipsManager::helpButtonIsNotRegistered()
{
    QWidget parent;
    QToolButton* button = TooltipsManager::createHelpButton("utf8Ratio", &parent);
    verifyHelpButton(button, "utf8Ratio");
    QCOMPARE(button->parentWidget(), &parent);
    QCOMPARE(registrationsOf(button), 0);
}

void TestTooltipsManager::addParameterWithHelpBuildsRow()
{
    QWidget page;
    auto* form = new QFormLayout(&page);
    auto* label = new QLabel(QStringLiteral("Время хранения:"), &page);
    auto* field = new QSpinBox(&page);

    TooltipsManager::addParameterWithHelp(form, label, field, "storageTime");

    QCOMPARE(form->rowCount(), 1);
    QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), label);
    // Equal minimum and maximum pin the label to 350 pixels, so the fields of successive rows
    // begin at the same place.
    QCOMPARE(label->minimumWidth(), 350);
    QCOMPARE(label->maximumWidth(), 350);

    auto* row = qobject_cast<QHBoxLayout*>(form->itemAt(0, QFormLayout::FieldRole)->layout());
    QVERIFY(row);
    // The row holds the field, the help button and a closing spacer, in that order.
    // helpButtonOfRow() counts on the button being at index 1.
    QCOMPARE(row->count(), 3);
    QCOMPARE(row->spacing(), 5);
    QCOMPARE(row->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(row->itemAt(0)->widget(), field);
    QVERIFY(row->itemAt(2)->spacerItem());

    QToolButton* button = helpButtonOfRow(form, 0);
    verifyHelpButton(button, "storageTime");
    // The page owns the button although it was put into a nested layout, so the button is
    // destroyed with the page.
    QCOMPARE(button->parentWidget(), &page);
    QCOMPARE(registrationsOf(button), 1);
    QCOMPARE(registeredKeyOf(button), std::string("storageTime"));
}

// Without a form or a field nothing may be built, but a missing label still gives a row. The
// expected number, 0 or 1, serves for the rows, the buttons and the new registrations alike.
void TestTooltipsManager::addParameterWithHelpWithMissingParts_data()
{
    QTest::addColumn<bool>("withForm");
    QTest::addColumn<bool>("withLabel");
    QTest::addColumn<bool>("withField");
    QTest::addColumn<int>("expectedRows");

    QTest::newRow("no form") << false << true << true << 0;
    QTest::newRow("no field") << true << true << false << 0;
    QTest::newRow("neither form nor field") << false << true << false << 0;
    QTest::newRow("no label") << true << false << true << 1;
}

void TestTooltipsManager::addParameterWithHelpWithMissingParts()
{
    QFETCH(bool, withForm);
    QFETCH(bool, withLabel);
    QFETCH(bool, withField);
    QFETCH(int, expectedRows);

    QWidget page;
    // The form exists even in the rows that pass null for it, so that its row count can be checked
    // to have stayed at 0.
    auto* form = new QFormLayout(&page);
    QLabel* label = withLabel ? new QLabel(QStringLiteral("Параметр:"), &page) : nullptr;
    QWidget* field = withField ? new QSpinBox(&page) : nullptr;
    // Drop the widgets of earlier tests so that only this call changes the size.
    TooltipsManager::retranslateAllTooltipWidgets();
    const std::size_t registeredBefore = TooltipsManager::registeredWidgets().size();

    TooltipsManager::addParameterWithHelp(withForm ? form : nullptr, label, field, "duration");

    QCOMPARE(form->rowCount(), expectedRows);
    QCOMPARE(page.findChildren<QToolButton*>().size(), expectedRows);
    QCOMPARE(TooltipsManager::registeredWidgets().size(), registeredBefore + std::size_t(expectedRows));
    // A refused call must not leave half its work behind: the label still has Qt's default maximum
    // width and not the fixed 350.
    if (label && expectedRows == 0)
        QCOMPARE(label->maximumWidth(), QWIDGETSIZE_MAX);
    if (expectedRows == 1) {
        QVERIFY(!form->itemAt(0, QFormLayout::LabelRole));
        verifyHelpButton(helpButtonOfRow(form, 0), "duration");
    }
}

void TestTooltipsManager::headerWithHelpIcon_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("settings dialog header") << 400;
    QTest::newRow("narrow column header") << 150;
}

void TestTooltipsManager::headerWithHelpIcon()
{
    QFETCH(int, width);
    // The label is created without a parent. The header takes it over, so the unique_ptr below
    // frees the label and the button together with the header.
    auto* label = new QLabel(QStringLiteral("<b>BodySize</b>"));
    const std::unique_ptr<QWidget> header(TooltipsManager::createHeaderWithHelpIcon(label, "BodySize", width));

    QVERIFY(header);
    QCOMPARE(header->minimumWidth(), width);
    QCOMPARE(header->maximumWidth(), width);
    QCOMPARE(header->width(), width);

    auto* layout = qobject_cast<QHBoxLayout*>(header->layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 3);
    QCOMPARE(layout->spacing(), 3);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(layout->itemAt(0)->widget(), label);
    QCOMPARE(label->parentWidget(), header.get());
    QVERIFY(layout->itemAt(2)->spacerItem());

    auto* button = qobject_cast<QToolButton*>(layout->itemAt(1)->widget());
    verifyHelpButton(button, "BodySize");
    QCOMPARE(registeredKeyOf(button), std::string("BodySize"));
}

// Builds two form rows and a header, destroys one button while it is registered, then switches to
// English and back. The surviving buttons must follow both switches and the entry of the dead one
// must go.
void TestTooltipsManager::retranslateFollowsLanguageAndDropsDestroyed()
{
    QVERIFY2(englishLoaded_, "the compiled catalogue lacks the tooltip texts");
    const QString russianStorage = TooltipsManager::getTooltip("storageTime");
    const QString russianBody = TooltipsManager::getTooltip("BodySize");

    QWidget page;
    auto* form = new QFormLayout(&page);
    TooltipsManager::addParameterWithHelp(form, new QLabel(&page), new QSpinBox(&page), "storageTime");
    TooltipsManager::addParameterWithHelp(form, new QLabel(&page), new QSpinBox(&page), "duration");
    // QPointer turns null when its button is deleted, which makes the deletion below visible and
    // avoids a dangling pointer.
    QPointer<QToolButton> rowButton = helpButtonOfRow(form, 0);
    QPointer<QToolButton> doomedButton = helpButtonOfRow(form, 1);
    QVERIFY(rowButton && doomedButton);
    const std::unique_ptr<QWidget> header(
        TooltipsManager::createHeaderWithHelpIcon(new QLabel(QStringLiteral("BodySize")), "BodySize", 400));
    auto* headerButton = header->findChild<QToolButton*>();
    QVERIFY(headerButton);

    // The registry still has an entry for this button, so the retranslation below has to pass over
    // it without touching the freed widget.
    delete doomedButton.data();
    QVERIFY(doomedButton.isNull());
    QCOMPARE(rowButton->toolTip(), russianStorage);

    installEnglish();
    // Widgets built before the switch keep their texts until told otherwise.
    QCOMPARE(rowButton->toolTip(), russianStorage);
    TooltipsManager::retranslateAllTooltipWidgets();

    const QString englishStorage = TooltipsManager::getTooltip("storageTime");
    QVERIFY(englishStorage != russianStorage);
    QCOMPARE(rowButton->toolTip(), englishStorage);
    QCOMPARE(headerButton->toolTip(), TooltipsManager::getTooltip("BodySize"));
    QVERIFY(headerButton->toolTip() != russianBody);
    QVERIFY(!registryHoldsDestroyedWidgets());
    QCOMPARE(registrationsOf(rowButton), 1);

    // The way back is tested too, because removing the translator changes the shown texts no more
    // than installing it did: the widgets need another retranslation.
    QCoreApplication::removeTranslator(&english_);
    TooltipsManager::retranslateAllTooltipWidgets();
    QCOMPARE(rowButton->toolTip(), russianStorage);
    QCOMPARE(headerButton->toolTip(), russianBody);
}

// Each row: a tooltip, its plain text and its title as a screen reader gets them.
void TestTooltipsManager::plainTextForScreenReaders_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("title");
    // In the plain text <br> becomes a line break and &nbsp; a space. The title is the bold part
    // alone, with its two lines joined by a space.
    QTest::newRow("bold title over two lines")
        << QStringLiteral("<b>Глубина&nbsp;хранения<br>(StorageDepth),&nbsp;суток</b><br><br>Не&nbsp;меньше 3.")
        << QStringLiteral("Глубина хранения\n(StorageDepth), суток\n\nНе меньше 3.")
        << QStringLiteral("Глубина хранения (StorageDepth), суток");
    QTest::newRow("comparison signs") << QStringLiteral("<b>Интервал</b><br>• &lt; ~250мс")
                                      << QStringLiteral("Интервал\n• < ~250мс") << QStringLiteral("Интервал");
    // The entity has to be decoded even though no tag marks the string as rich text. With no bold
    // part the whole text is the title.
    QTest::newRow("a fragment without a tag") << QStringLiteral("Размер&nbsp;секции") << QStringLiteral("Размер секции")
                                              << QStringLiteral("Размер секции");
    QTest::newRow("plain text") << QStringLiteral("Название типа данных") << QStringLiteral("Название типа данных")
                                << QStringLiteral("Название типа данных");
}

void TestTooltipsManager::plainTextForScreenReaders()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(QString, title);
    QCOMPARE(TooltipsManager::plainText(html), plain);
    QCOMPARE(TooltipsManager::plainTitle(html), title);
    // The help that stays wraps between words, its markup kept.
    QVERIFY(!TooltipsManager::whatsThisText(html).contains(QLatin1String("&nbsp;")));
    // Only the non-breaking spaces go; the number of line breaks must equal that of the original
    // text.
    QCOMPARE(TooltipsManager::whatsThisText(html).count(QLatin1String("<br>")), html.count(QLatin1String("<br>")));

    // A help button is named by the title, its description is the whole text.
    QWidget page;
    // This part does not use the row's data: it is repeated with the same key for every row.
    auto* form = new QFormLayout(&page);
    TooltipsManager::addParameterWithHelp(form, new QLabel(&page), new QSpinBox(&page), "storageDepth4X");
    QToolButton* button = helpButtonOfRow(form, 0);
    QCOMPARE(button->accessibleName(),
             QStringLiteral("Справка: ") + TooltipsManager::plainTitle(TooltipsManager::getTooltip("storageDepth4X")));
    QCOMPARE(button->accessibleDescription(),
             TooltipsManager::plainText(TooltipsManager::getTooltip("storageDepth4X")));
    // Without focus the button stays out of the Tab order, so the keyboard moves from field to
    // field and not through the help buttons.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

// The keys after a tooltip stay through a language switch and out of the name.
void TestTooltipsManager::shortcutHintFollowsTheLanguage()
{
    QVERIFY2(englishLoaded_, "the compiled catalogue lacks the tooltip texts");
    QPushButton button;
    button.setIcon(QIcon(TooltipsManager::helpIconPath()));
    button.setToolTip(TooltipsManager::getTooltip("btnAddSource"));
    // The hint is set after the tooltip and the registration. It is appended to the tooltip and
    // the description, while the accessible name stays the bare text, so a screen reader does not
    // read the keys as part of the name.
    TooltipsManager::registerTooltipWidget(&button, "btnAddSource");
    TooltipsManager::setShortcutHint(&button, QStringLiteral("Alt+Insert"));
    QCOMPARE(button.toolTip(), TooltipsManager::getTooltip("btnAddSource") + QStringLiteral(" (Alt+Insert)"));
    QCOMPARE(button.accessibleName(), TooltipsManager::getTooltip("btnAddSource"));
    QCOMPARE(button.accessibleDescription(), button.toolTip());

    installEnglish();
    // Retranslation replaces the tooltip by the text for the key, so the hint has to be stored
    // apart from it and appended again, or it would vanish here.
    TooltipsManager::retranslateAllTooltipWidgets();
    QCOMPARE(button.toolTip(), QStringLiteral("Add a new data source (Alt+Insert)"));
    QCOMPARE(button.accessibleName(), QStringLiteral("Add a new data source"));
    QCoreApplication::removeTranslator(&english_);
    TooltipsManager::retranslateAllTooltipWidgets();
}

void TestTooltipsManager::registerIgnoresNullWidgetAndEmptyKey()
{
    QWidget widget;
    widget.setToolTip(QStringLiteral("своя подсказка"));
    // Clears out the dead entries now, so that the size compared below can change through the two
    // calls under test alone.
    TooltipsManager::retranslateAllTooltipWidgets();
    const std::size_t before = TooltipsManager::registeredWidgets().size();

    TooltipsManager::registerTooltipWidget(nullptr, "btnHelp");
    TooltipsManager::registerTooltipWidget(&widget, "");
    QCOMPARE(TooltipsManager::registeredWidgets().size(), before);
    QCOMPARE(registrationsOf(&widget), 0);

    // Registering alone leaves the tooltip to the caller.
    TooltipsManager::registerTooltipWidget(&widget, "btnHelp");
    QCOMPARE(widget.toolTip(), QStringLiteral("своя подсказка"));
    // Once registered, the widget's own text lasts until the next retranslation, which overwrites
    // it with the text for the key.
    TooltipsManager::retranslateAllTooltipWidgets();
    QCOMPARE(widget.toolTip(), TooltipsManager::getTooltip("btnHelp"));
}

// A second registration replaces the key and adds no second entry. With two entries, the text
// after a retranslation would depend on which of them came last.
void TestTooltipsManager::reRegisteringKeepsTheLastKey()
{
    QWidget widget;
    TooltipsManager::registerTooltipWidget(&widget, "btnOk");
    TooltipsManager::registerTooltipWidget(&widget, "btnCancel");

    QCOMPARE(registrationsOf(&widget), 1);
    QCOMPARE(registeredKeyOf(&widget), std::string("btnCancel"));
    TooltipsManager::retranslateAllTooltipWidgets();
    QCOMPARE(widget.toolTip(), TooltipsManager::getTooltip("btnCancel"));
}

void TestTooltipsManager::reRegisteringAfterNeighbourDestroyed()
{
    // Start from an empty registry: every widget of earlier tests is gone.
    TooltipsManager::retranslateAllTooltipWidgets();
    // Holds only if no earlier test leaves a registered widget alive, so widgets in this class
    // must be freed by the end of their test.
    QVERIFY(TooltipsManager::registeredWidgets().empty());

    std::array<std::unique_ptr<QWidget>, 3> widgets;
    for (auto& widget : widgets)
        widget = std::make_unique<QWidget>();
    // Sorting by address puts widgets[1] between the other two in any container ordered by
    // pointer, so its entry becomes the dead neighbour of both.
    std::sort(widgets.begin(), widgets.end(), [](const auto& a, const auto& b) { return a.get() < b.get(); });
    for (const auto& widget : widgets)
        TooltipsManager::registerTooltipWidget(widget.get(), "btnOk");

    // The middle entry is the one every lookup passes first.
    widgets[1].reset();
    // The dead entry is still in the registry here. Finding the existing entries of the two live
    // widgets must work past it; otherwise they would be added again and the counts below would be
    // 2.
    TooltipsManager::registerTooltipWidget(widgets[0].get(), "btnCancel");
    TooltipsManager::registerTooltipWidget(widgets[2].get(), "btnResetSettings");

    QCOMPARE(registrationsOf(widgets[0].get()), 1);
    QCOMPARE(registrationsOf(widgets[2].get()), 1);
    TooltipsManager::retranslateAllTooltipWidgets();
    QCOMPARE(widgets[0]->toolTip(), TooltipsManager::getTooltip("btnCancel"));
    QCOMPARE(widgets[2]->toolTip(), TooltipsManager::getTooltip("btnResetSettings"));
    // Three were registered and one destroyed, so two entries are left once the retranslation has
    // dropped the dead one.
    QCOMPARE(TooltipsManager::registeredWidgets().size(), std::size_t(2));
}

void TestTooltipsManager::adaptiveStyleFollowsPaletteLightness_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("border");

    const QString lightBg = QStringLiteral("#CCD3DA"), lightText = QStringLiteral("#002346"),
                  lightBorder = QStringLiteral("#99A7B5");
    const QString darkBg = QStringLiteral("#3a3f45"), darkText = QStringLiteral("#d1d6dc"),
                  darkBorder = QStringLiteral("#5a5f65");

    // For a grey the HSL lightness equals the channel value, so these two rows pin the limit: 129
    // gives the light colours and 128 the dark ones.
    QTest::newRow("grey 129 is light") << QColor(129, 129, 129) << lightBg << lightText << lightBorder;
    QTest::newRow("grey 128 is dark") << QColor(128, 128, 128) << darkBg << darkText << darkBorder;
    QTest::newRow("white") << QColor(Qt::white) << lightBg << lightText << lightBorder;
    QTest::newRow("black") << QColor(Qt::black) << darkBg << darkText << darkBorder;
    // Full blue is bright by value but HSL lightness 127.
    QTest::newRow("pure blue is dark") << QColor(0, 0, 255) << darkBg << darkText << darkBorder;
    // The HSL lightness is the mean of the largest and the smallest channel, here (255 + 200) / 2,
    // about 227 and well on the light side.
    QTest::newRow("pale yellow is light") << QColor(255, 255, 200) << lightBg << lightText << lightBorder;
}

void TestTooltipsManager::adaptiveStyleFollowsPaletteLightness()
{
    QFETCH(QColor, window);
    QFETCH(QString, background);
    QFETCH(QString, text);
    QFETCH(QString, border);

    // getAdaptiveStyleSheet() takes no argument and reads the application's palette, so the window
    // colour is set there; cleanup() restores it.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    QApplication::setPalette(palette);
    QCOMPARE(QApplication::palette().color(QPalette::Window), window);

    // No narrower than the screen: long tooltips are never cut.
    const QString widest = QString::number(QGuiApplication::primaryScreen()->availableGeometry().width());
    // The form of arg() with four strings fills all places in one pass, so a value put in is not
    // searched for further % marks.
    QCOMPARE(TooltipsManager::getAdaptiveStyleSheet(),
             QString::fromLatin1(kTooltipRule).arg(background, text, border, widest));
}

void TestTooltipsManager::applyTooltipStyleAppends()
{
    const QString base = QStringLiteral("QLabel { color: black; }");
    // A known starting sheet makes the exact comparison possible. cleanup() puts the application's
    // own sheet back.
    qApp->setStyleSheet(base);
    const QString light = QString::fromLatin1(kTooltipRule).arg(QStringLiteral("#CCD3DA"), QStringLiteral("#002346"),
                                                                QStringLiteral("#99A7B5"), QStringLiteral("500"));
    const QString dark = QString::fromLatin1(kTooltipRule).arg(QStringLiteral("#3a3f45"), QStringLiteral("#d1d6dc"),
                                                               QStringLiteral("#5a5f65"), QStringLiteral("500"));

    TooltipsManager::applyTooltipStyle(light);
    TooltipsManager::applyTooltipStyle(dark);
    // A call adds a line break and the new rule and leaves what was there, so two calls give two
    // QToolTip rules behind the base sheet.
    QCOMPARE(qApp->styleSheet(), base + QLatin1Char('\n') + light + QLatin1Char('\n') + dark);
    QCOMPARE(qApp->styleSheet().count(QStringLiteral("QToolTip {")), 2);
    // The later rule comes last, so it is the one in force.
    QVERIFY(qApp->styleSheet().lastIndexOf(QStringLiteral("#3a3f45")) > qApp->styleSheet().lastIndexOf(QStringLiteral("#CCD3DA")));

    const QString beforeAdaptive = qApp->styleSheet();
    // The adaptive style takes the same path: it is appended behind the two earlier rules and
    // replaces neither.
    TooltipsManager::applyAdaptiveStyle();
    QCOMPARE(qApp->styleSheet(), beforeAdaptive + QLatin1Char('\n') + TooltipsManager::getAdaptiveStyleSheet());
}

LUMETRA_TEST_MAIN(TestTooltipsManager)
#include "tst_tooltips_manager.moc"
