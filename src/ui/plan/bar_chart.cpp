#include "ui/plan/bar_chart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {
const QColor kTextColor(0x00, 0x23, 0x46);
const QColor kTrackColor(0xF0, 0xF2, 0xF5);
} // namespace

BarChart::BarChart(QWidget* parent)
    : ChartWidget(parent)
{
    setMinimumSize(360, 200);
}

void BarChart::setBars(const QString& title, const QVector<Bar>& bars, const QColor& color)
{
    title_ = title;
    bars_ = bars;
    color_ = color;
    update();
}

void BarChart::render(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(14);
    painter.setFont(titleFont);
    painter.setPen(kTextColor);
    const QRectF titleRect(area.left() + 10, area.top() + 6, area.width() - 20, 22);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title_);
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    if (bars_.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter, tr("Нет данных"));
        painter.restore();
        return;
    }

    double labelWidth = 0.0;
    double textWidth = 0.0;
    double largest = 0.0;
    for (const Bar& bar : bars_) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(bar.label));
        textWidth = std::max(textWidth, metrics.horizontalAdvance(bar.valueText));
        if (!bar.aggregate)
            largest = std::max(largest, bar.value);
    }
    labelWidth = std::min(labelWidth + 12, area.width() * 0.35);
    const double top = titleRect.bottom() + 8;
    const double rowHeight = std::min(28.0, (area.bottom() - 8 - top) / bars_.size());
    const double barLeft = area.left() + 10 + labelWidth;
    const double barSpan = std::max(10.0, area.right() - 14 - textWidth - 8 - barLeft);

    for (int i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_.at(i);
        const QRectF row(area.left() + 10, top + i * rowHeight, area.width() - 20, rowHeight);
        const double thickness = std::max(2.0, rowHeight * 0.62);
        const QRectF track(barLeft, row.center().y() - thickness / 2, barSpan, thickness);
        painter.fillRect(track, kTrackColor);
        const double share = largest > 0.0 ? std::min(1.0, bar.value / largest) : 0.0;
        QColor fill = color_;
        if (bar.aggregate)
            fill.setAlpha(110);
        painter.fillRect(QRectF(track.left(), track.top(), barSpan * share, thickness), fill);
        painter.setPen(kTextColor);
        painter.drawText(QRectF(row.left(), row.top(), labelWidth - 8, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(bar.label, Qt::ElideRight, labelWidth - 8));
        painter.drawText(QRectF(track.right() + 8, row.top(), textWidth + 4, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, bar.valueText);
    }
    painter.restore();
}
