/*
 * Draws disk use by day for one or more series, with a grid, an optional limit line and a legend,
 * and adds a hover readout on screen. lastDay() and topValue() set one pair of axes for all
 * series, and toPoint() maps every curve, grid line and marker through them. Mouse moves turn into
 * a day through dayAt(); setHoveredDay() stores it and repaints, and renderOnScreen() draws the
 * readout over the finished chart. Sizes are in megabytes until they are formatted.
 */
#include "ui/plan/growth_chart.h"

#include "core/plan_figures.h"
#include "core/plan_text.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
const QColor kAxisColor(0x00, 0x23, 0x46);
const QColor kGridColor(0xE1, 0xE6, 0xEB);
const QColor kLimitColor(0xC6, 0x28, 0x28);
constexpr double kMarginLeft = 90.0;
constexpr double kMarginRight = 20.0;
constexpr double kMarginTop = 34.0;
constexpr double kMarginBottom = 44.0;

// 1, 2 or 5 × 10^n: a step that gives about `count` grid lines.
double niceStep(double range, int count)
{
    // A zero range has no logarithm, and the grid loops need a positive step to end.
    if (!(range > 0.0))
        return 1.0;
    // For a range of 430 and a count of 5, raw is 86 and power 10; 10, 20 and 50 are too small, so
    // the step is 100.
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    // Reached only if rounding in the logarithm leaves even ten times the power just below raw.
    return 10.0 * power;
}
} // namespace

GrowthChart::GrowthChart(QWidget* parent)
    : ChartWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setMinimumSize(480, 260);
}

void GrowthChart::setSeries(const QVector<Series>& series, double limitMB, const QDate& start)
{
    series_ = series;
    limitMB_ = limitMB;
    start_ = start;
    // The old day may lie outside the new series' range, so the readout goes until the mouse moves
    // again.
    hoveredDay_ = -1;
    update();
}

// The deepest series decides, so shorter ones share its axis. Starting from 1 gives an empty chart
// a depth to ask with as well.
int GrowthChart::lastDay() const
{
    int depth = 1;
    for (const Series& line : series_)
        depth = std::max(depth, line.growth.storageDepth());
    // The same days as the plan's growth table.
    return PlanFigures::lastGrowthDayFor(depth);
}

// Takes each series at its storage depth, and the limit, so the limit line always falls inside the
// plot. The 8% is headroom: a limit of 1000 and a curve reaching 1200 give 1296. The fallback of
// 1.0 keeps toPoint() from dividing by zero.
double GrowthChart::topValue() const
{
    double top = limitMB_;
    for (const Series& line : series_)
        top = std::max(top, line.growth.diskAt(line.growth.storageDepth()));
    return top > 0.0 ? top * 1.08 : 1.0;
}

// Painter coordinates grow downwards, so megabytes are subtracted from the bottom edge. With 30
// days across 300 pixels, day 10 lies 100 pixels from the left.
QPointF GrowthChart::toPoint(const QRectF& plot, double day, double megabytes) const
{
    return QPointF(plot.left() + day / lastDay() * plot.width(), plot.bottom() - megabytes / topValue() * plot.height());
}

QRectF GrowthChart::plotArea(const QRectF& area) const
{
    return area.adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
}

// The inverse of toPoint() along x, for mouse positions: it measures against the widget's own
// rectangle, the one paintEvent() draws into. With 30 days over 300 pixels, an offset of 104 gives
// 10.4 and so day 10. The clamp holds results to the axis.
int GrowthChart::dayAt(double x) const
{
    const QRectF plot = plotArea(QRectF(rect()));
    if (plot.width() <= 0.0)
        return 0;
    const double share = (x - plot.left()) / plot.width();
    return std::clamp(static_cast<int>(std::lround(share * lastDay())), 0, lastDay());
}

QString GrowthChart::hoverText(int day) const
{
    QString text = tr("День %1 · %2").arg(day).arg(PlanText::date(start_.addDays(day)));
    // Both values go into one arg() call, so a percent sign in a label is not taken for the next
    // placeholder.
    for (const Series& line : series_)
        text += QStringLiteral("\n%1: %2").arg(line.label, PlanText::size(line.growth.diskAt(day)));
    return text;
}

// -1 stands for no day: it clears the tooltip, and renderOnScreen() then draws no readout.
void GrowthChart::setHoveredDay(int day)
{
    hoveredDay_ = day;
    setToolTip(day < 0 ? QString() : hoverText(day));
    update();
}

void GrowthChart::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF plot = plotArea(QRectF(rect()));
    if (series_.isEmpty() || !plot.contains(event->pos())) {
        if (hoveredDay_ >= 0)
            setHoveredDay(-1);
        return;
    }
    const int day = dayAt(event->pos().x());
    // Many pixels can map to the same day; repainting only on a change avoids needless work.
    if (day != hoveredDay_)
        setHoveredDay(day);
}

void GrowthChart::leaveEvent(QEvent*)
{
    setHoveredDay(-1);
}

void GrowthChart::render(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF plot = plotArea(area);

    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(14);
    painter.setFont(titleFont);
    painter.setPen(kAxisColor);
    painter.drawText(QRectF(area.left() + 10, area.top() + 6, area.width() - 20, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Заполнение диска по дням"));
    painter.setFont(font);

    // Leaves before the axes are worked out when there is nothing to plot or the margins take
    // nearly all the room; the painter's state is restored on this path too.
    if (series_.isEmpty() || plot.width() <= 10 || plot.height() <= 10) {
        painter.drawText(area, Qt::AlignCenter, tr("Нет расчёта"));
        painter.restore();
        return;
    }

    const int last = lastDay();
    const double top = topValue();
    // The local name hides the member function, so this-> is needed to reach it.
    const auto toPoint = [&](double day, double mb) { return this->toPoint(plot, day, mb); };

    // Grid and axis labels, in steps that are round in the unit shown.
    const double unitSize = top >= 1048576.0 ? 1048576.0 : top >= 1024.0 ? 1024.0 : 1.0;
    const QString unitName = unitSize == 1048576.0 ? tr("ТБ") : unitSize == 1024.0 ? tr("ГБ") : tr("МБ");
    // The step is chosen in the displayed unit, not in megabytes. A top of 1500000 MB is about
    // 1.43 TB, so raw is 0.286 and the lines fall at 0, 0.5 and 1.0.
    const double yStep = niceStep(top / unitSize, 5);
    // Enough decimals to tell neighbouring labels apart: a step of 0.5 needs one, 0.05 needs two.
    const int yDecimals = yStep >= 1.0 ? 0 : yStep >= 0.1 ? 1 : 2;
    for (double value = 0.0; value * unitSize <= top + 1e-9; value += yStep) {
        const double y = toPoint(0, value * unitSize).y();
        painter.setPen(kGridColor);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kAxisColor);
        painter.drawText(QRectF(area.left(), y - 9, kMarginLeft - 8, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value, 'f', yDecimals) + QLatin1Char(' ') + unitName);
    }
    const double xStep = niceStep(last, 8);
    // The small tolerance keeps a line that belongs on the last day when repeated addition
    // overshoots it slightly. For 30 days the step is 5.
    for (double day = 0.0; day <= last + 1e-9; day += xStep) {
        const double x = toPoint(day, 0).x();
        painter.setPen(kGridColor);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(kAxisColor);
        painter.drawText(QRectF(x - 40, plot.bottom() + 4, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(static_cast<qint64>(day)));
    }
    painter.setPen(QPen(kAxisColor, 1.2));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawText(QRectF(plot.left(), plot.bottom() + 22, plot.width(), 18), Qt::AlignHCenter | Qt::AlignTop,
                     tr("Сутки от начала записи"));

    // The limit the disk may fill to.
    if (limitMB_ > 0.0) {
        const double y = toPoint(0, limitMB_).y();
        painter.setPen(QPen(kLimitColor, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.drawText(QRectF(plot.left() + 6, y - 18, plot.width() - 12, 16), Qt::AlignRight | Qt::AlignBottom,
                         tr("Предел диска: %1").arg(PlanText::shortSize(limitMB_)));
    }

    // The curves: straight between day 0, the end of the active partition, the depth and the end.
    QVector<std::pair<QString, QColor>> legends;
    for (const Series& line : series_) {
        const GrowthModel& growth = line.growth;
        const int depth = growth.storageDepth();
        // The minimum keeps the path from running past the depth and back when the active depth is
        // the larger. Depths of 5 and 30 on a 40 day axis give corners at 0, 5, 30 and 40.
        QVector<int> corners = {0, std::min(growth.activeDepth(), depth), depth, last};
        QPainterPath path(toPoint(0, growth.diskAt(0)));
        for (const int day : corners)
            path.lineTo(toPoint(day, growth.diskAt(day)));
        painter.setPen(QPen(line.color, 2.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);

        // A dotted vertical in the series' colour marks its storage depth.
        painter.setPen(QPen(line.color, 1.0, Qt::DotLine));
        const double depthX = toPoint(depth, 0).x();
        painter.drawLine(QPointF(depthX, plot.top()), QPointF(depthX, plot.bottom()));

        legends.append({tr("%1 (глубина %2 сут)").arg(line.label).arg(depth), line.color});
    }

    // The legend in the title row, from the right.
    double legendRight = area.right() - kMarginRight;
    // Walked backwards because entries are placed from the right edge, so they still read in
    // series order from left to right.
    for (auto it = legends.crbegin(); it != legends.crend(); ++it) {
        const double width = metrics.horizontalAdvance(it->first);
        const double textLeft = legendRight - width;
        painter.fillRect(QRectF(textLeft - 20, area.top() + 15, 14, 4), it->second);
        painter.setPen(kAxisColor);
        painter.drawText(QRectF(textLeft, area.top() + 6, width + 2, 22), Qt::AlignLeft | Qt::AlignVCenter, it->first);
        // 20 pixels for the colour mark and its gap, 16 more before the next entry.
        legendRight = textLeft - 36;
    }
    painter.restore();
}

void GrowthChart::renderOnScreen(QPainter& painter, const QRectF& area) const
{
    render(painter, area);
    const int last = lastDay();
    // An empty chart shows only its message, and a day past the axis has no place on it.
    if (series_.isEmpty() || hoveredDay_ < 0 || hoveredDay_ > last)
        return;
    const QRectF plot = plotArea(area);
    QFont font = painter.font();
    // render() restored the painter's state, so the font has to be set again, for the drawing and
    // for the metrics that size the box.
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double x = toPoint(plot, hoveredDay_, 0).x();
    painter.setPen(QPen(kAxisColor, 1.0, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    for (const Series& line : series_) {
        painter.setPen(QPen(line.color, 2.0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(toPoint(plot, hoveredDay_, line.growth.diskAt(hoveredDay_)), 4, 4);
    }
    const QString text = hoverText(hoveredDay_);
    // Measures the text, then pads it by 6 and 4 pixels; the last drawText() takes the same
    // padding off again.
    QRectF box = metrics.boundingRect(QRectF(0, 0, 400, 200), Qt::AlignLeft, text).adjusted(-6, -4, 6, 4);
    box.moveTopLeft(QPointF(x + 10, plot.top() + 26));
    // Near the right edge the box flips to the other side of the line. With the line at 600, a box
    // 160 wide and the plot ending at 700, it would reach 770, so its right edge moves to 590.
    if (box.right() > plot.right())
        box.moveRight(x - 10);
    painter.setPen(kAxisColor);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 4, 4);
    painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignLeft, text);
}
