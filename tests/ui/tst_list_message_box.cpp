// A box with a long list (560 rounded keys) stays on the screen: the list
// scrolls inside it and the OK button is within reach; a short list makes a
// small box.

#include "support/lumetra_test.h"

#include "ui/widgets/list_message_box.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

class TestListMessageBox : public QObject {
    Q_OBJECT

private slots:
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void staysOnTheScreen_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("560 keys") << 560;
        QTest::newRow("3 keys") << 3;
        QTest::newRow("one very long key") << 1;
    }

    void staysOnTheScreen()
    {
        QFETCH(int, count);
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QStringLiteral("formats.4X.sources[%1].dataTypes.int8.frequency").arg(i)
                    + (count == 1 ? QString(400, QLatin1Char('x')) : QString());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Measured in the box, checked once it is closed: a failed check
        // inside would leave the box open.
        bool shown = false;
        QRect frame;
        bool buttonsInside = false;
        QStringList listed;
        bool scrolls = false;
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("list box"), [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                widget->close();
                return;
            }
            shown = true;
            frame = box->frameGeometry();
            const auto* buttons = box->findChild<QDialogButtonBox*>();
            buttonsInside = buttons && buttons->isVisible() && box->rect().contains(buttons->geometry());
            if (const auto* list = box->findChild<QPlainTextEdit*>(QLatin1String(ListMessageBox::kListName))) {
                listed = list->toPlainText().split(QLatin1Char('\n'));
                scrolls = list->verticalScrollBar()->maximum() > 0;
            }
            box->button(QMessageBox::Ok)->click();
        });
        ListMessageBox::show(nullptr, QMessageBox::Information, QStringLiteral("Значения округлены"),
                             QStringLiteral("Эти значения округлены:"), items);
        QVERIFY(shown);
        QVERIFY2(frame.height() <= screen.height() && frame.width() <= screen.width(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        QVERIFY(buttonsInside);
        QCOMPARE(listed, items);
        // A short list is shown whole, a long one scrolls.
        QCOMPARE(scrolls, count > 20);
    }
};

LUMETRA_TEST_MAIN(TestListMessageBox)
#include "tst_list_message_box.moc"
