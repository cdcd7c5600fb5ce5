#pragma once

#include "ui/plan/chart_widget.h"

#include <QColor>
#include <QString>
#include <QVector>

// Horizontal bars, largest first as given: the sources by disk, the data
// types by their share of the values written per second.
class BarChart : public ChartWidget {
    Q_OBJECT
public:
    struct Bar {
        QString label;
        double value = 0.0;
        QString valueText;
        // Several items in one bar ("the rest"): lighter, and left out of the
        // scale so that it does not flatten the single ones.
        bool aggregate = false;
    };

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
