#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QRectF>
#include <QString>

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
    // Both are read while drawing and must outlive the summary. The project
    // is named on the page and in the PDF's title; empty without one.
    PlanSummary(const PlanFigures& figures, const ChartWidget& growthChart, const QString& project = QString());

    // "Сводка LumetraCalculator — <project>", or "… — без проекта".
    QString documentTitle() const;
    // "Проект: <project>", or "Без проекта".
    QString projectLine() const;

    // The page as PDF bytes.
    QByteArray pdf() const;
    // Draws the page into `page` (device coordinates of painter).
    void render(QPainter& painter, const QRectF& page) const;

private:
    const PlanFigures& figures_;
    const ChartWidget& growthChart_;
    QString project_;
};
