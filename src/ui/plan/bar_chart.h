#pragma once

#include "core/plan_figures.h"
#include "ui/plan/chart_widget.h"

#include <QColor>
#include <QString>
#include <QVector>

// Horizontal bars, largest first as given: the sources by disk, the data
// types by their share of the values written per second.
class BarChart : public ChartWidget {
    Q_OBJECT
public:
    using Bar = PlanBar;

    explicit BarChart(QWidget* parent = nullptr);

    void setBars(const QString& title, const QVector<Bar>& bars, const QColor& color);
    const QVector<Bar>& bars() const { return bars_; }
    QString title() const { return title_; }

    void render(QPainter& painter, const QRectF& area) const override;

private:
    QString title_;
    QVector<Bar> bars_;
    QColor color_;
};
