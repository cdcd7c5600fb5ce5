/*
 * Drives a real main window with key events and compares the field, its notice, the result panel,
 * the buttons and the model's last run. A case builds its window with createWindow and types with
 * typeInto or typeKeys. It then either calls flushLive, so that the results are up to date before
 * they are compared, or waits for the panel to change. The application's default locale is shared
 * by all cases, so cleanup restores it along with the language.
 */
#include "core/sizing_model.h"
#include "support/lumetra_test.h"
#include "ui/main_window.h"
#include "ui/tabs/calculation_tab_base.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/report_section.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest/QtTest>

#include <memory>

// Keystrokes into the window's fields, under the C and the Russian number
// locale (set as the application's default locale, so the case runs where the
// system has no ru_RU locale generated) and in both languages: what the field
// holds, what the run uses, what the field, its notice, the panel and the
// buttons show.
class TestTypedInput : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Set once createWindow has clicked the language button; tells cleanup that a second click is
    // due.
    bool english = false;

    // Callers use the result without a null check, so the object name passed must exist in the
    // window.
    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }
    QString panelText() const { return window->getReportSection()->findChild<QTextEdit*>()->toPlainText(); }

    void createWindow(const QString& localeName, bool inEnglish)
    {
        // Must come before the window is built: a top-level widget without a locale of its own
        // takes the application's default.
        QLocale::setDefault(QLocale(localeName));
        window = std::make_unique<MainWindow>();
        window->show();
        if (inEnglish) {
            button("btnChangeLanguage")->click();
            english = true;
        }
        // Leaves a run of the starting inputs behind, which the invalid rows of typing later find
        // unchanged as the last run.
        window->getModel()->flushLive();
    }

    // Key presses, one a character; letters beyond ASCII (Cyrillic units)
    // carry their text with no key code, as an input method sends them.
    static void typeKeys(QWidget* widget, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void typeInto(QAbstractSpinBox* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        // Typing replaces the selected text, but an empty string sends no keys at all and would
        // leave the old value standing, so the selection is deleted instead.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeKeys(box, text);
        // Leaving the field must not change its text.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers at once, so the box has handled the loss of focus before this
        // returns. The event stays owned here and can live on the stack.
        QCoreApplication::sendEvent(box, &focusOut);
    }

    static QStringList shownNotices(const QWidget& tab)
    {
        QStringList texts;
        for (const RangeNotice* notice : tab.findChildren<RangeNotice*>()) {
            // isHidden looks at the notice's own state, so one that is due still counts when a
            // parent of it is not on screen.
            if (!notice->isHidden())
                texts << notice->text();
        }
        return texts;
    }

private slots:
    // The answerer is one shared instance; without the reset, records of an earlier case would
    // upset the count of message boxes in typing.
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void cleanup()
    {
        // The button belongs to the window, so the language is switched back before the window is
        // destroyed.
        if (english && window)
            button("btnChangeLanguage")->click();
        english = false;
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    void typing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("inEnglish");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("held"); // what the run uses (valid text only)
        QTest::addColumn<QString>("shown"); // the field's text once left
        QTest::addColumn<QString>("period"); // the note beside a rate

        struct Case {
            const char* field;
            const char* typed;
            bool valid;
            double held;
            const char* shown;
            const char* periodRu;
            const char* periodEn;
        };
        // Rates are per second and a typed duration becomes its reciprocal: 500 ms gives 1 / 0.5 =
        // 2, and 1 h gives 1 / 3600, shown rounded to six decimals as 0.000278. The period note
        // appears in these rows for rates below one. In invalid rows held is a filler that is not
        // compared.
        const Case cases[] = {
            {"frequency_int8", "0,5", true, 0.5, "0.5", "= 2 с", "= 2 s"},
            {"frequency_int8", "0.5", true, 0.5, "0.5", "= 2 с", "= 2 s"},
            {"frequency_int8", "1 ч", true, 1.0 / 3600.0, "0.000278", "= 1 ч", "= 1 h"},
            {"frequency_int8", "1 h", true, 1.0 / 3600.0, "0.000278", "= 1 ч", "= 1 h"},
            {"frequency_int8", "500 мс", true, 2.0, "2", "", ""},
            {"frequency_int8", "500 ms", true, 2.0, "2", "", ""},
            {"frequency_int8", "1 d", true, 1.0 / 86400.0, "0.000012", "= 1 сут", "= 1 d"},
            {"count_int8", "20000000", false, 0.0, "20000000", "", ""},
            {"count_int8", "-1", false, 0.0, "-1", "", ""},
            {"frequency_int8", "1e3", false, 0.0, "1e3", "", ""},
            {"count_int8", "", false, 0.0, "", "", ""},
        };
        // Two locales, two languages and eleven cases make 44 rows.
        for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
            for (bool inEnglish : {false, true}) {
                for (const Case& c : cases) {
                    // The row name keeps the full locale, while the data takes the part before the
                    // dot, "ru_RU" from "ru_RU.UTF-8". Values must be streamed in the order of the
                    // addColumn calls.
                    QTest::addRow("%s, %s, %s «%s»", locale, inEnglish ? "en" : "ru", c.field, c.typed)
                        << QString::fromLatin1(locale).section(QLatin1Char('.'), 0, 0) << inEnglish << c.field
                        << QString::fromUtf8(c.typed) << c.valid << c.held << QString::fromUtf8(c.shown)
                        << QString::fromUtf8(inEnglish ? c.periodEn : c.periodRu);
                }
            }
        }
    }

    // Checks common to both outcomes come first; valid rows then finish inside the if block, and
    // everything after it is for rejected text.
    void typing()
    {
        QFETCH(QString, locale);
        QFETCH(bool, inEnglish);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(double, held);
        QFETCH(QString, shown);
        QFETCH(QString, period);

        createWindow(locale, inEnglish);
        CalculationTabBase* tab = window->getTab4X();
        auto* box = tab->findChild<QAbstractSpinBox*>(field);
        QVERIFY(box);
        // Taken before typing, to show later that rejected text leaves the value alone.
        const QVariant before = box->property("value");
        typeInto(box, typed);
        window->getModel()->flushLive();

        QCOMPARE(box->findChild<QLineEdit*>()->text(), shown);
        QCOMPARE(box->property("inputInvalid").toBool(), !valid);
        const CalculationRun* run = window->getModel()->lastRun(StorageFormat::Format4X);
        QVERIFY(run);
        // Everything after the first underscore is the data type's key: "frequency_int8" gives
        // "int8".
        const QString key = field.section(QLatin1Char('_'), 1);
        if (valid) {
            // Compared with the exact quotient, not the rounded text: for "1 h" a value re-read
            // from "0.000278" would differ from 1 / 3600 and fail.
            QCOMPARE(box->property("value").toDouble(), held);
            // Reads the frequency because each valid row types into a frequency field; a valid
            // count row would need the count member here.
            QCOMPARE(run->inputs.sources.at(0).dataTypes.value(key).frequency, held);
            QVERIFY(shownNotices(*tab).isEmpty());
            QVERIFY2(panelText().startsWith(QStringLiteral("4X — ")), qPrintable(panelText()));
            QVERIFY(button("btnGenerateReport")->isEnabled());
            QVERIFY(button("btnPlan")->isEnabled());
            if (auto* rate = qobject_cast<RangeDoubleSpinBox*>(box))
                QCOMPARE(rate->periodNote(), period);
            return;
        }
        // Kept as typed, marked, and no result while it is.
        QCOMPARE(shownNotices(*tab).size(), 1);
        QVERIFY(shownNotices(*tab).first().startsWith(inEnglish ? QStringLiteral("Allowed: ")
                                                                : QStringLiteral("Допустимо: ")));
        QCOMPARE(tab->invalidFieldCount(), 1);
        QCOMPARE(panelText(), inEnglish ? QStringLiteral("Fix the marked fields (1)")
                                        : QStringLiteral("Исправьте отмеченные поля (1)"));
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        QVERIFY(!button("btnPlan")->isEnabled());
        // The run is of the last valid inputs; F5 names the field instead of running.
        QCOMPARE(box->property("value"), before);
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        // Armed before the click, because a modal box keeps click() from returning until it is
        // answered.
        answerer.expectMessageBox();
        QSignalSpy runs(window->getModel(), &SizingModel::runFinished);
        button("btnCalculate")->click();
        QCOMPARE(runs.count(), 0);
        QCOMPARE(answerer.records().size(), 1);
        QVERIFY2(answerer.records().front().informativeText.contains(QStringLiteral("1")),
                 qPrintable(answerer.records().front().informativeText));
        // The refused calculation must not have tidied up the typed text either.
        QCOMPARE(box->findChild<QLineEdit*>()->text(), shown);
    }

    // Paging away and back keeps invalid text; fixing it brings the result back.
    void pagingKeepsInvalidText()
    {
        createWindow(QStringLiteral("C"), false);
        CalculationTabBase* tab = window->getTab4X();
        button("btnCalculate")->click(); // a result to start from
        tab->addSourceGroup();
        // Positions count from 1 here, while the run's list counts from 0: position 1 is "Источник
        // 1" in the field names and sources.at(0) in the inputs.
        tab->showSourceAt(1);
        // The same box serves both sources, so this pointer stays in use while paging swaps its
        // text and its invalid mark.
        auto* count = tab->findChild<QAbstractSpinBox*>(QStringLiteral("count_int8"));
        typeInto(count, QStringLiteral("12x"));
        tab->showSourceAt(2);
        QCOMPARE(count->findChild<QLineEdit*>()->text(), QStringLiteral("1000"));
        QVERIFY(!count->property("inputInvalid").toBool());
        // The visible field is valid now, yet the tab still counts the bad text held for the
        // source paged away.
        QCOMPARE(tab->invalidFieldCount(), 1);
        QVERIFY(tab->invalidFieldNames().first().contains(QStringLiteral("Источник 1")));
        tab->showSourceAt(1);
        QCOMPARE(count->findChild<QLineEdit*>()->text(), QStringLiteral("12x"));
        QVERIFY(count->property("inputInvalid").toBool());

        typeInto(count, QStringLiteral("12"));
        window->getModel()->flushLive();
        QCOMPARE(tab->invalidFieldCount(), 0);
        QVERIFY(panelText().startsWith(QStringLiteral("4X — ")));
        // Shows that the corrected text reached the first source's inputs, not just the box.
        QCOMPARE(window->getModel()->lastRun(StorageFormat::Format4X)->inputs.sources.at(0).dataTypes.value("int8").count,
                 12);
    }

    // An edited count changes the panel without Calculate, to what Calculate then shows.
    void liveResults()
    {
        createWindow(QStringLiteral("C"), false);
        // The first result arrives through the event loop, so this polls instead of checking once.
        QTRY_VERIFY(panelText().startsWith(QStringLiteral("4X — ")));
        const QString first = panelText();
        auto* count = window->getTab4X()->findChild<QAbstractSpinBox*>(QStringLiteral("count_int8"));
        // typeInto is not used because it also sends a focus loss; here the panel must change
        // while the field is still being edited, with no flushLive to hurry it.
        count->setFocus();
        count->selectAll();
        typeKeys(count, QStringLiteral("5000"));
        // Within the live delay and without a click.
        QTRY_VERIFY_WITH_TIMEOUT(panelText() != first, 1000);
        const QString live = panelText();
        QVERIFY2(live.startsWith(QStringLiteral("4X — ")), qPrintable(live));
        QVERIFY(button("btnGenerateReport")->isEnabled());
        button("btnCalculate")->click();
        // An explicit calculation of the same inputs must give the very text that the live one
        // showed.
        QCOMPARE(panelText(), live);
        QCOMPARE(window->getModel()->lastRun(StorageFormat::Format4X)->inputs.sources.at(0).dataTypes.value("int8").count,
                 5000);
    }
};

LUMETRA_TEST_MAIN(TestTypedInput)
#include "tst_typed_input.moc"
