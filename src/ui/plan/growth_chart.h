#pragma once

#include "ui/plan/chart_widget.h"
#include "core/growth_model.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>

// Disk use against time for one or two formats, from day 0 to past the
// deepest storage depth, with the disk's limit when one is given. Hovering
// shows the day, its date and the sizes.
class GrowthChart : public ChartWidget {
    Q_OBJECT
public:
    struct Series {
        QString label;
        QColor color;
        GrowthModel growth;
    };

    explicit GrowthChart(QWidget* parent = nullptr);

    // limitMB 0: no limit line. Day 0 is `start`.
    void setSeries(const QVector<Series>& series, double limitMB, const QDate& start);
    const QVector<Series>& series() const { return series_; }

    // The last day the chart shows.
    int lastDay() const;
    // The day under a widget position and what hovering there shows.
    int dayAt(double x) const;
    QString hoverText(int day) const;
    // The day hovered now, or -1.
    int hoveredDay() const { return hoveredDay_; }
    void setHoveredDay(int day);

    void render(QPainter& painter, const QRectF& area) const override;

protected:
    // The chart and, on screen only, what the pointer is on.
    void renderOnScreen(QPainter& painter, const QRectF& area) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF plotArea(const QRectF& area) const;
    double topValue() const;
    QPointF toPoint(const QRectF& plot, double day, double megabytes) const;

    QVector<Series> series_;
    double limitMB_ = 0.0;
    QDate start_;
    int hoveredDay_ = -1;
};
