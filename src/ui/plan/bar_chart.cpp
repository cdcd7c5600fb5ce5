/*
 * Places and paints a titled list of horizontal bars, with labels on the left and values on the
 * right. setBars() stores the data and schedules a repaint; render() then takes rectangles from
 * layout() and paints into them, so positions can be worked out without a painter. heightFor()
 * adds up the same constants that layout() places rows with, and the size hints and the file size
 * rest on it, so the two must change together.
 */
#include "ui/plan/bar_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {
const QColor kTextColor(0x00, 0x23, 0x46);
const QColor kTrackColor(0xF0, 0xF2, 0xF5);

constexpr double kMargin = 10.0;
// Pixels from the top down: 6 + 22 + 8 = 36 lie above the first row.
constexpr double kTitleTop = 6.0;
constexpr double kTitleHeight = 22.0;
constexpr double kTitleGap = 8.0;
constexpr double kBottom = 8.0;
// Where a cut bar shows its break, back from the scale's end.
constexpr double kBreakInset = 18.0;
} // namespace

BarChart::BarChart(QWidget* parent)
    : ChartWidget(parent)
{
    setMinimumWidth(360);
    // As tall as its rows, never taller: the space below stays the page's.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void BarChart::setBars(const QString& title, const QVector<Bar>& bars, const QColor& color)
{
    // Compared before bars_ is replaced. The size hints depend on the row count and not on the
    // values, so the parent layout is asked to measure again only when that count changes.
    const bool rowsChanged = bars.size() != bars_.size();
    title_ = title;
    bars_ = bars;
    color_ = color;
    if (rowsChanged)
        updateGeometry();
    update();
}

// Counts at least one row, which leaves an empty chart room for its message: 0 or 1 rows give 36 +
// 28 + 8 = 72, five rows give 184.
double BarChart::heightFor(int rows)
{
    return kTitleTop + kTitleHeight + kTitleGap + std::max(1, rows) * kRowHeight + kBottom;
}

QSize BarChart::fileSize() const
{
    return QSize(exportSize().width(), static_cast<int>(std::ceil(heightFor(bars_.size()))));
}

QSize BarChart::sizeHint() const
{
    return QSize(440, static_cast<int>(std::ceil(heightFor(bars_.size()))));
}

// Three rows want 128 and may be squeezed to 120, where layout() thins them; two rows want 100 and
// keep it.
QSize BarChart::minimumSizeHint() const
{
    // Many rows may get thinner on a short screen; a few keep their height.
    return QSize(360, std::min(120, sizeHint().height()));
}

// A pixel size, not a point size, keeps the text in proportion to the pixel constants whatever the
// resolution of the paint device. Metrics passed to layout() should come from this font, or the
// columns will not match the drawn text.
QFont BarChart::barFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

// Returns one entry per bar, in the order given, which render() relies on when it indexes both
// lists together. Without bars only the title is placed.
BarChart::Geometry BarChart::layout(const QVector<Bar>& bars, const QRectF& area, const QFontMetricsF& metrics)
{
    Geometry geometry;
    geometry.title = QRectF(area.left() + kMargin, area.top() + kTitleTop, area.width() - 2 * kMargin, kTitleHeight);
    if (bars.isEmpty())
        return geometry;

    // Items of 40 and 20 with an aggregate of 100 give a scale of 40: the shares are 1, 0.5 and
    // 2.5, and the last is cut.
    double scale = 0.0;
    double largestOfAll = 0.0;
    for (const Bar& bar : bars) {
        geometry.labelWidth = std::max(geometry.labelWidth, metrics.horizontalAdvance(bar.label));
        geometry.textWidth = std::max(geometry.textWidth, metrics.horizontalAdvance(bar.valueText));
        largestOfAll = std::max(largestOfAll, bar.value);
        if (!bar.aggregate)
            scale = std::max(scale, bar.value);
    }
    // Bars of several items only: they set the scale themselves.
    if (!(scale > 0.0))
        scale = largestOfAll;
    // The 12 covers the 8 pixel gap that render() takes off again, plus a little slack. In an area
    // 600 wide the column stops at 210, and longer labels are elided, so they cannot push the bars
    // out.
    geometry.labelWidth = std::min(geometry.labelWidth + 12, area.width() * 0.35);
    const double top = geometry.title.bottom() + kTitleGap;
    // Ten rows in an area 100 tall share 100 - 8 - 36 = 56 pixels, so each gets 5.6 instead of 28.
    const double rowHeight = std::min(kRowHeight, (area.bottom() - kBottom - top) / bars.size());
    const double barLeft = area.left() + kMargin + geometry.labelWidth;
    // What is left between the label column and the widest value; the floor of 10 keeps a bar
    // visible in a narrow area.
    const double barSpan = std::max(10.0, area.right() - 14 - geometry.textWidth - 8 - barLeft);
    const double thickness = std::max(2.0, rowHeight * 0.62);

    for (int i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars.at(i);
        BarGeometry placed;
        placed.row = QRectF(area.left() + kMargin, top + i * rowHeight, area.width() - 2 * kMargin, rowHeight);
        placed.track = QRectF(barLeft, placed.row.center().y() - thickness / 2, barSpan, thickness);
        // A zero scale means no value is positive, so the division is skipped and the bars stay
        // empty. Only an aggregate can exceed 1, since single items never pass the scale.
        const double share = scale > 0.0 ? bar.value / scale : 0.0;
        placed.cut = share > 1.0;
        placed.fill = QRectF(placed.track.topLeft(), QSizeF(barSpan * std::clamp(share, 0.0, 1.0), thickness));
        geometry.bars.append(placed);
    }
    return geometry;
}

void BarChart::render(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.fillRect(area, Qt::white);
    const QFont font = barFont(painter.font());
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const Geometry geometry = layout(bars_, area, metrics);

    painter.setFont(titleFont);
    painter.setPen(kTextColor);
    painter.drawText(geometry.title, Qt::AlignLeft | Qt::AlignVCenter, title_);
    painter.setFont(font);

    if (bars_.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter, tr("Нет данных"));
        painter.restore();
        return;
    }

    for (int i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_.at(i);
        const BarGeometry& placed = geometry.bars.at(i);
        painter.fillRect(placed.track, kTrackColor);
        QColor fill = color_;
        // Translucent over the track, so a bar of several items looks paler than the single ones.
        if (bar.aggregate)
            fill.setAlpha(110);
        painter.fillRect(placed.fill, fill);
        if (placed.cut) {
            // Two slanted strokes across the bar: it goes on beyond the scale.
            const QRectF& f = placed.fill;
            // The white gap is drawn first and its two edges over it. It reaches 2 pixels past the
            // bar above and below, and some fill remains to its right, so the bar visibly
            // continues.
            const double x = f.right() - kBreakInset;
            const double slant = f.height() * 0.35;
            const double gap = 5.0;
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawPolygon(QPolygonF({QPointF(x + slant, f.top() - 2), QPointF(x + slant + gap, f.top() - 2),
                                           QPointF(x + gap - slant, f.bottom() + 2),
                                           QPointF(x - slant, f.bottom() + 2)}));
            painter.setPen(QPen(kTextColor, 1.2));
            painter.drawLine(QPointF(x + slant, f.top() - 2), QPointF(x - slant, f.bottom() + 2));
            painter.drawLine(QPointF(x + slant + gap, f.top() - 2), QPointF(x + gap - slant, f.bottom() + 2));
            painter.restore();
        }
        painter.setPen(kTextColor);
        painter.drawText(QRectF(placed.row.left(), placed.row.top(), geometry.labelWidth - 8, placed.row.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(bar.label, Qt::ElideRight, geometry.labelWidth - 8));
        QFont valueFont = font;
        // The cut bar's value is the one its length does not tell.
        valueFont.setBold(placed.cut);
        painter.setFont(valueFont);
        // textWidth was measured in the regular weight; the extra 20 leaves room for a bold value.
        painter.drawText(QRectF(placed.track.right() + 8, placed.row.top(), geometry.textWidth + 20, placed.row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, bar.valueText);
        painter.setFont(font);
    }
    painter.restore();
}
