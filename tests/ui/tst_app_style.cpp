#include "ui/app_style.h"
#include "support/lumetra_test.h"
#include "ui/widgets/tooltips_manager.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPushButton>

class TestAppStyle : public QObject {
    Q_OBJECT

private slots:
    void fontIsRobotoAtNinePoints();
    void styleSheetAndTooltipRuleInOneStep();
    void widgetBuiltBeforeTakesTheSheetWhenShown();
};

void TestAppStyle::fontIsRobotoAtNinePoints()
{
    // As main does it: the system's configuration read on a second thread first.
    preloadFontConfiguration();
    QVERIFY(applyApplicationFont());
    QCOMPARE(QApplication::font().family(), QStringLiteral("Roboto"));
    QCOMPARE(QApplication::font().pointSize(), 9);
    // Bold texts need the bold face, not a synthesised one.
    QVERIFY(QFontDatabase().styles(QStringLiteral("Roboto")).contains(QStringLiteral("Bold")));
}

void TestAppStyle::styleSheetAndTooltipRuleInOneStep()
{
    const QByteArray sheet = LumetraTest::readFile(QStringLiteral(":/resources/styles/styles.qss"));
    QVERIFY(!sheet.isEmpty());

    QVERIFY(applyApplicationStyle(*qApp));
    const QString expected = QString::fromUtf8(sheet) + QLatin1Char('\n') + TooltipsManager::getAdaptiveStyleSheet();
    // The rule is chosen from the palette as the sheet leaves it, as when
    // it was appended after the sheet.
    QCOMPARE(qApp->styleSheet(), expected);
    QCOMPARE(qApp->styleSheet().count(QStringLiteral("QToolTip {")), 1);

    // Applying it again replaces the sheet instead of appending to it.
    QVERIFY(applyApplicationStyle(*qApp));
    QCOMPARE(qApp->styleSheet(), expected);
}

void TestAppStyle::widgetBuiltBeforeTakesTheSheetWhenShown()
{
    qApp->setStyleSheet(QString());
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    QVERIFY(applyApplicationStyle(*qApp));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The sheet's button colour, not the plain style's.
    QCOMPARE(button->palette().color(QPalette::Button), QColor(QStringLiteral("#CCD3DA")));
}

LUMETRA_TEST_MAIN(TestAppStyle)
#include "tst_app_style.moc"
