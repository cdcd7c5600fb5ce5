/*
 * Checks the text that names a field's permitted range, and when a notice shows it. The text is
 * built by rangeNoticeText() from a minimum, a maximum and a number of decimals; a RangeNotice
 * watches a RangeSpinBox and shows the text once typing is refused, while the box carries the same
 * text as its tooltip. The English cases load a compiled catalogue from the program's resources,
 * so the text has to be produced while that translator is installed.
 */
#include "support/lumetra_test.h"

#include "core/input_ranges.h"
#include "ui/widgets/range_spin_box.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest/QtTest>

// The text of a range notice, and what the fields report, apart from any tab.
class TestRangeSpinBox : public QObject {
    Q_OBJECT

private slots:
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void noticeText_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("decimalPoint");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");

        const InputRange count = InputRanges::kSignalCount;
        const InputRange frequency = InputRanges::kDataTypeFrequency;
        const InputRange ratio = InputRanges::kCompressRatio;
        // With 0 decimals no fraction is written: 10000000 becomes three groups, and the
        // separators are U+00A0, which look like plain spaces but do not compare equal to them.
        QTest::newRow("counts grouped by threes")
            << count.minimum << count.maximum << count.decimals << "." << false
            << QStringLiteral("Допустимо: 0 … 10\u00A0000\u00A0000");
        QTest::newRow("four decimals")
            << frequency.minimum << frequency.maximum << frequency.decimals << "." << false
            << QStringLiteral("Допустимо: 0.0001 … 1\u00A0000.0000");
        QTest::newRow("the field's decimal comma")
            << frequency.minimum << frequency.maximum << frequency.decimals << "," << false
            << QStringLiteral("Допустимо: 0,0001 … 1\u00A0000,0000");
        QTest::newRow("no group below a thousand")
            << ratio.minimum << ratio.maximum << ratio.decimals << "." << false << QStringLiteral("Допустимо: 0.1 … 10.0");
        QTest::newRow("English") << count.minimum << count.maximum << count.decimals << "." << true
                                 << QStringLiteral("Allowed: 0 … 10\u00A0000\u00A0000");
    }
    void noticeText()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(int, decimals);
        QFETCH(QString, decimalPoint);
        QFETCH(bool, english);
        QFETCH(QString, text);

        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(":/resources/translations/memory_calculator_en.qm"));
            QCoreApplication::installTranslator(&translator);
        }
        // at(0) needs a string of at least one character, so every data row must give a decimal
        // point.
        const QString shown = rangeNoticeText(InputRange{minimum, maximum, decimals}, decimalPoint.at(0));
        // Removed before the comparison, since QCOMPARE returns early on a mismatch; in rows
        // without a catalogue the call finds nothing to remove.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown, text);
    }

    // A value set by the program is no refusal; a notice shows nothing then.
    void settingAValueIsNoRefusal()
    {
        RangeSpinBox box(InputRanges::kStorageDepth4X);
        RangeNotice notice;
        notice.watch(&box);
        QSignalSpy refused(box.typingWatch(), &TypingWatch::refused);
        box.setValue(1); // held as 3
        box.setValue(20000);
        QCOMPARE(box.value(), 10000);
        QCOMPARE(refused.count(), 0);
        QVERIFY(notice.isHidden());
        QCOMPARE(box.toolTip(), QStringLiteral("Допустимо: 3 … 10\u00A0000"));
    }

    void retranslateRenewsTheShownNotice_data()
    {
        QTest::addColumn<bool>("throughEvent");
        QTest::newRow("called") << false;
        // As the window's language switch delivers it.
        QTest::newRow("language change event") << true;
    }

    // A language switch renews a notice on screen and the fields' tooltips.
    void retranslateRenewsTheShownNotice()
    {
        QFETCH(bool, throughEvent);
        RangeSpinBox box(InputRanges::kRedundancy);
        RangeNotice notice;
        notice.watch(&box);
        box.selectAll();
        // The first 1 is accepted and becomes the value; the second would make 11, above the
        // maximum of 10, so it is refused and the notice appears.
        QTest::keyClicks(&box, QStringLiteral("11"));
        QCOMPARE(box.value(), 1);
        QVERIFY(!notice.isHidden());

        QTranslator translator;
        QVERIFY(translator.load(":/resources/translations/memory_calculator_en.qm"));
        // Installing only posts the language change to the top-level widgets. The event case
        // delivers it by hand; the direct case leaves it in the queue, so retranslate() alone has
        // to renew both texts.
        QCoreApplication::installTranslator(&translator);
        if (throughEvent)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        else
            notice.retranslate();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(notice.text(), QStringLiteral("Allowed: 1 … 10"));
        QCOMPARE(box.toolTip(), QStringLiteral("Allowed: 1 … 10"));
    }
};

LUMETRA_TEST_MAIN(TestRangeSpinBox)
#include "tst_range_spin_box.moc"
