#pragma once

#include "core/plan_figures.h"
#include "ui/plan/chart_widget.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

class QFontMetricsF;

// Horizontal bars, largest first as given: the sources by disk, the data
// types by their share of the values written per second. One scale for all
// bars, set by the largest single item; a bar of several items ("the rest")
// that goes beyond it is cut at the scale's end and marked as cut.
class BarChart : public ChartWidget {
    Q_OBJECT
public:
    using Bar = PlanBar;

    // Where one bar goes: its row, the track the scale spans, the filled part.
    struct BarGeometry {
        QRectF row;
        QRectF track;
        QRectF fill;
        // Longer than the scale: drawn to its end with a break mark.
        bool cut = false;
    };
    struct Geometry {
        QRectF title;
        double labelWidth = 0.0;
        double textWidth = 0.0;
        QVector<BarGeometry> bars;
    };

    // A row's height while the area has room; rows get thinner only when
    // it has not.
    static constexpr double kRowHeight = 28.0;

    explicit BarChart(QWidget* parent = nullptr);

    void setBars(const QString& title, const QVector<Bar>& bars, const QColor& color);
    const QVector<Bar>& bars() const { return bars_; }
    QString title() const { return title_; }

    // The layout of bars in area with the bars' font.
    static Geometry layout(const QVector<Bar>& bars, const QRectF& area, const QFontMetricsF& metrics);
    // The height that holds the title and every row at full height.
    static double heightFor(int rows);

    void render(QPainter& painter, const QRectF& area) const override;
    QSize fileSize() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The bars' font, from the painter's.
    static QFont barFont(const QFont& base);

private:

    QString title_;
    QVector<Bar> bars_;
    QColor color_;
};
