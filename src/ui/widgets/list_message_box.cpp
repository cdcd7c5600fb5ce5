#include "ui/widgets/list_message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

// The list takes at most this share of the screen's height; the text, the
// buttons and the frame fit in the rest even on a 768-pixel screen.
constexpr double kScreenShare = 0.45;
constexpr int kMinimumWidth = 360;

QRect availableArea(const QWidget* anchor)
{
    const QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

namespace ListMessageBox {

void addList(QMessageBox& box, const QStringList& items)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!grid || !buttons || items.isEmpty())
        return;

    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QLatin1String(kListName));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(items.join(QLatin1Char('\n')));
    list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    const QRect area = availableArea(box.parentWidget() ? box.parentWidget() : &box);
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    const int frame = 2 * list->frameWidth() + 2 * static_cast<int>(list->document()->documentMargin());
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    const int width = std::clamp(widest + frame + scrollBar, kMinimumWidth, std::max(kMinimumWidth, area.width() / 2));
    // A line more than the items: the text's own leading must not make a short list scroll.
    const int height = std::min(metrics.lineSpacing() * static_cast<int>(items.size() + 1) + frame + scrollBar,
                                static_cast<int>(area.height() * kScreenShare));
    list->setMinimumSize(width, height);
    list->setMaximumHeight(height);

    // Under the text, above the buttons.
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(buttons);
    grid->addWidget(list, row, 1, 1, std::max(1, grid->columnCount() - 1));
    grid->addWidget(buttons, row + 1, column, rowSpan, columnSpan);
}

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                 const QStringList& items)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    addList(box, items);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace ListMessageBox
