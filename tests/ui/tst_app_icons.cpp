/*
 * Compares the pictures AppIcons hands out, pixel by pixel, with those Qt reads from the same
 * resource files. The preload runs once before the tests; after it come the button icons in each
 * mode and size, the window icon's two sets of sizes, and the swap of a button's icon while it is
 * pressed.
 */
#include "ui/app_icons.h"
#include "support/lumetra_test.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QSize>
#include <QtTest>

// The icons read ahead on a second thread must draw exactly what QIcon(path)
// draws, in every mode a button shows them in.
class TestAppIcons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppIcons::preloadWindowIcons(); }

    void preloadedIconsDrawAsReadOnes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        for (const char* name : {"project", "calc", "report", "plan", "settings", "reference", "left_arrow",
                                 "right_arrow", "add", "sources_overview", "duplicate_source", "delete",
                                 "delete_all", "copy_sources", "help"})
            QTest::newRow(name) << QStringLiteral(":/resources/icons/%1.png").arg(QLatin1String(name)) << 24;
        // This path takes the other way through AppIcons::icon(), for a picture that was not
        // preloaded, and must give the same result.
        QTest::newRow("not read ahead") << QStringLiteral(":/resources/icons/change.png") << 16;
    }

    void preloadedIconsDrawAsReadOnes()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QIcon preloaded = AppIcons::icon(path);
        const QIcon read(path);
        QVERIFY(!preloaded.isNull());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            // A row of 24 is drawn at 24, 16 and 20, so scaling is compared as well as the row's
            // own size.
            for (int shown : {size, 16, 20}) {
                const QImage expected = read.pixmap(QSize(shown, shown), mode).toImage();
                // Two null images would compare equal, so a missing resource must fail here.
                QVERIFY(!expected.isNull());
                QCOMPARE(preloaded.pixmap(QSize(shown, shown), mode).toImage(), expected);
            }
        }
        QCOMPARE(preloaded.availableSizes(), read.availableSizes());
    }

    void windowIconGainsTheLargeSizesLater()
    {
        const QList<QSize> small{QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
        // Lists compare in order, so the icon must report its sizes from the smallest up: five in
        // the small set, seven with the large ones.
        const QList<QSize> all = small + QList<QSize>{QSize(128, 128), QSize(256, 256)};
        QCOMPARE(AppIcons::windowIcon().availableSizes(), small);
        QCOMPARE(AppIcons::largeWindowIcon().availableSizes(), all);
        // Each size is the picture drawn for it, not a scaled copy of another.
        for (const QSize& size : all) {
            // arg() fills both places of %1: a width of 128 gives the folder 128x128. Both images
            // are brought to one format because QImage counts different formats as unequal.
            const QImage drawn = QImage(QStringLiteral(":/resources/icons/hicolor/%1x%1/lumetracalculator.png")
                                            .arg(size.width()))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(AppIcons::largeWindowIcon().pixmap(size).toImage().convertToFormat(
                         QImage::Format_ARGB32_Premultiplied),
                     drawn);
        }
    }

    void pressedIconIsShownWhileHeld()
    {
        QPushButton button;
        button.setIcon(AppIcons::icon(QStringLiteral(":/resources/icons/calc.png")));
        const QImage normal = button.icon().pixmap(24, 24).toImage();
        AppIcons::showPressedIcon(&button, QStringLiteral(":/resources/icons/calc_pressed.png"));
        const QImage pressed = QIcon(QStringLiteral(":/resources/icons/calc_pressed.png")).pixmap(24, 24).toImage();
        // If the two pictures were the same, the checks below would pass without any swap.
        QVERIFY(normal != pressed);
        // The second round shows that a release leaves the button ready to swap again.
        for (int press = 0; press < 2; ++press) {
            // setDown() emits no signal, so pressed() and released() are sent by hand.
            button.setDown(true);
            emit button.pressed();
            QCOMPARE(button.icon().pixmap(24, 24).toImage(), pressed);
            emit button.released();
            QCOMPARE(button.icon().pixmap(24, 24).toImage(), normal);
        }
    }
};

LUMETRA_TEST_MAIN(TestAppIcons)
#include "tst_app_icons.moc"
