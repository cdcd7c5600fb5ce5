#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QRectF>

class ChartWidget;
class PlanFigures;
class QPainter;

// The plan on one landscape A4 page: the headline, the verdicts in colour,
// the growth chart and the largest sources of the format shown.
class PlanSummary {
    // The texts were the plan view's before they moved here; the catalogue
    // keeps them under its name.
    Q_DECLARE_TR_FUNCTIONS(PlanSummary)
public:
    // Both are read while drawing and must outlive the summary.
    PlanSummary(const PlanFigures& figures, const ChartWidget& growthChart);

    // The page as PDF bytes.
    QByteArray pdf() const;
    // Draws the page into `page` (device coordinates of painter).
    void render(QPainter& painter, const QRectF& page) const;

private:
    const PlanFigures& figures_;
    const ChartWidget& growthChart_;
};
