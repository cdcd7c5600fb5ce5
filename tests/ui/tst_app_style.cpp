#include "ui/app_style.h"
#include "support/lumetra_test.h"
#include "ui/widgets/tooltips_manager.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/range_spin_box.h"

class TestAppStyle : public QObject {
    Q_OBJECT

private slots:
    void fontIsRobotoAtNinePoints();
    void styleSheetAndTooltipRuleInOneStep();
    void widgetBuiltBeforeTakesTheSheetWhenShown();
    void sheetStylesTheWindowsMarkedWidgets();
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

void TestAppStyle::sheetStylesTheWindowsMarkedWidgets()
{
    // Help buttons, range notices and period notes have no sheet of their
    // own: the application's sheet finds them by a property or a name.
    qApp->setStyleSheet(QString());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QToolButton* help = TooltipsManager::createHelpButton("btnCalculate");
    auto* notice = new RangeNotice;
    // The tabs name each notice after its field.
    notice->setObjectName(QStringLiteral("rangeNotice_count"));
    auto* note = new QLabel(QStringLiteral("1/ч"));
    note->setProperty("periodNote", true);
    layout->addWidget(help);
    layout->addWidget(notice);
    layout->addWidget(note);
    notice->show();
    QVERIFY(help->styleSheet().isEmpty());
    QVERIFY(notice->styleSheet().isEmpty());
    QVERIFY(applyApplicationStyle(*qApp));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // No fill of its own: the button's corners show the window's white.
    QCOMPARE(help->palette().color(QPalette::Button).alpha(), 0);
    const QImage button = window.grab(help->geometry()).toImage();
    QCOMPARE(button.pixelColor(0, 0), QColor(QStringLiteral("#FFFFFF")));
    QCOMPARE(button.pixelColor(button.width() - 1, button.height() - 1), QColor(QStringLiteral("#FFFFFF")));
    QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(QStringLiteral("#b3261e")));
    QVERIFY(notice->font().bold());
    QCOMPARE(note->palette().color(QPalette::WindowText), QColor(QStringLiteral("#5f6b77")));
    qApp->setStyleSheet(QString());
}

LUMETRA_TEST_MAIN(TestAppStyle)
#include "tst_app_style.moc"
