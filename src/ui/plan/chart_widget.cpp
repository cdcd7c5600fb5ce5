/*
 * Sends one drawing routine, the subclass's render(), to the widget, a PNG or an SVG. Both savers
 * build the whole file in memory and hand the bytes to PlanExport::writeWholeFile(), so a failed
 * drawing never reaches the disk. The reason for a false return is left in error_.
 */
#include "ui/plan/chart_widget.h"

#include "storage/plan_export.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

ChartWidget::ChartWidget(QWidget* parent)
    : QWidget(parent)
{
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Goes through renderOnScreen(), while the files call render() directly, so screen-only marks
    // stay out of them.
    renderOnScreen(painter, QRectF(rect()));
}

QImage ChartWidget::toImage(const QSize& wanted) const
{
    // QSize counts as empty when either side is zero or less, so 800 × 0 is replaced as a whole.
    const QSize size = wanted.isEmpty() ? fileSize() : wanted;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool ChartWidget::savePng(const QString& path, const QSize& size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!toImage(size).save(&buffer, "PNG")) {
        error_ = tr("Не удалось построить изображение PNG");
        return false;
    }
    return PlanExport::writeWholeFile(path, bytes, &error_);
}

bool ChartWidget::saveSvg(const QString& path, const QSize& wanted)
{
    const QSize size = wanted.isEmpty() ? fileSize() : wanted;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // Makes one drawing unit equal one pixel of the size.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("LumetraCalculator"));
    {
        // The painter lives in its own block because the generator completes the document when
        // painting ends, which must happen before bytes is written out.
        QPainter painter;
        if (!painter.begin(&generator)) {
            error_ = tr("Не удалось построить изображение SVG");
            return false;
        }
        render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return PlanExport::writeWholeFile(path, bytes, &error_);
}
