/*
 * Lays the plan out on one page and can return that page as PDF bytes. pdf() opens a PDF writer
 * over memory and lets render() draw through a painter, so the layout is the same for another
 * painter. render() works from top to bottom and carries a running y, so where a block lands
 * depends on the measured height of the text before it. The figures arrive as finished strings and
 * the chart draws itself; this code decides place, font and colour.
 */
#include "ui/plan/plan_summary.h"

#include "core/figure_format.h"
#include "core/plan_figures.h"
#include "ui/plan/chart_widget.h"
#include "ui/plan/plan_colors.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <utility>

// The name is trimmed once here, so one made of spaces counts as no project in the title, on the
// page and in the PDF alike.
PlanSummary::PlanSummary(const PlanFigures& figures, const ChartWidget& growthChart, const QString& project)
    : figures_(figures)
    , growthChart_(growthChart)
    , project_(project.trimmed())
{
}

QString PlanSummary::documentTitle() const
{
    return project_.isEmpty() ? tr("Сводка LumetraCalculator — без проекта")
                              : tr("Сводка LumetraCalculator — %1").arg(project_);
}

QString PlanSummary::projectLine() const
{
    return project_.isEmpty() ? tr("Без проекта") : tr("Проект: %1").arg(project_);
}

QByteArray PlanSummary::pdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter first and the writer after it. The PDF is complete in
        // the buffer only then, so the bytes must not be returned from inside.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter);
        // Set before width() and height() are read, as both depend on it. At 96 dots per inch the
        // 273 mm between the side margins give about 1031 units, and an 11 pixel font prints at
        // 8.25 points.
        writer.setResolution(96);
        writer.setTitle(documentTitle());
        writer.setCreator(QStringLiteral("LumetraCalculator"));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        // The writer's size leaves out the margins and its origin lies inside them, so the page
        // starts at 0, 0.
        render(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
    }
    return bytes;
}

void PlanSummary::render(QPainter& painter, const QRectF& page) const
{
    const QColor ink(0x00, 0x23, 0x46);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(11);
    QFont bold = font;
    bold.setBold(true);
    QFont title = bold;
    title.setPixelSize(20);

    painter.setPen(ink);
    painter.setFont(title);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Сводка: диск и ОЗУ сервера"));
    painter.setFont(font);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), 28), Qt::AlignRight | Qt::AlignVCenter,
                     tr("LumetraCalculator, %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    // Whose figures these are, as the report's first page says it.
    QFont projectFont = bold;
    projectFont.setPixelSize(13);
    painter.setFont(projectFont);
    const QRectF projectRect(page.left(), page.top() + 28, page.width(), 18);
    painter.drawText(projectRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(projectFont).elidedText(projectLine(), Qt::ElideMiddle, projectRect.width()));
    painter.setFont(font);

    // A table of rows at x, widths shared out by weight; returns its bottom.
    const auto drawTable = [&](const QVector<QStringList>& rows, const QRectF& area, const QVector<double>& weights) {
        // The area gives left, top and width; its height is not read, which is why callers pass 0.
        // The row count decides how far down the table goes.
        const double rowHeight = 16.0;
        double total = 0.0;
        for (double w : weights)
            total += w;
        double y = area.top();
        for (int r = 0; r < rows.size(); ++r) {
            painter.setFont(r == 0 ? bold : font);
            double x = area.left();
            for (int c = 0; c < rows.at(r).size() && c < weights.size(); ++c) {
                // With weights 1.6, 1.2, 1.6, 2.6 and 1.0 the total is 8, so on a width of 1000
                // the first column gets 200 and the fourth 325.
                const double width = area.width() * weights.at(c) / total;
                const QRectF cell(x + 3, y, width - 6, rowHeight);
                const QString text = QFontMetricsF(painter.font()).elidedText(rows.at(r).at(c), Qt::ElideRight, cell.width());
                painter.drawText(cell, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
                x += width;
            }
            y += rowHeight;
            painter.setPen(QPen(QColor(0xCC, 0xD3, 0xDA), 0.8));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter.setPen(ink);
        }
        return y;
    };

    const QVector<QStringList> headline = figures_.headlineRows();
    double y = projectRect.bottom() + 8;
    // A header with nothing beside its label column means there is no run to show. The page then
    // ends here, without chart or tables. The rows must hold at least the header.
    if (headline.first().size() <= 1) {
        painter.drawText(QRectF(page.left(), y, page.width(), 20), Qt::AlignLeft, tr("Нет успешного расчёта"));
        return;
    }
    QVector<double> weights = {2.0};
    for (int c = 1; c < headline.first().size(); ++c)
        weights.append(2.0);
    const double left = page.left();
    const double half = page.width() * 0.45;
    y = drawTable(headline, QRectF(left, y, page.width(), 0), weights);
    // What differs between the formats' inputs, and what the units mean.
    QStringList notes;
    if (!figures_.comparisonNote().isEmpty())
        notes.append(figures_.comparisonNote());
    notes.append(FigureFormat::binaryUnitsNote());
    for (const QString& note : qAsConst(notes)) {
        const QRectF box(left, y + 4, page.width(), 60);
        // Measured with the same font and flags as the drawing below, so y moves by the height the
        // wrapped text really takes, not by the 60 of the box.
        const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, note);
        painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, note);
        y += used.height() + 4;
    }

    // The verdicts in colour on the left, the growth chart on the right.
    const QRectF chartArea(page.left() + half, y + 8, page.width() - half, 280);
    y += 12;
    painter.setFont(bold);
    painter.drawText(QRectF(left, y, half, 18), Qt::AlignLeft | Qt::AlignVCenter, tr("Запас по ёмкости"));
    y += 20;
    painter.setFont(font);
    for (const StorageFormat format : kStorageFormats) {
        if (!figures_.hasRun(format))
            continue;
        for (const auto& [verdict, text] : {std::pair{figures_.diskVerdict(format), figures_.diskVerdictText(format)},
                                            std::pair{figures_.ramVerdict(format), figures_.ramVerdictText(format)}}) {
            painter.setPen(PlanColors::verdict(verdict.status));
            const QRectF box(left, y, half - 16, 200);
            const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, text);
            painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
            y += used.height() + 4;
        }
    }
    // The loop leaves the last verdict's colour in the pen; the table heading below needs the ink
    // again.
    painter.setPen(ink);
    // Calls render() and not renderOnScreen(), so a day hovered in the dialog leaves no mark on
    // the page.
    growthChart_.render(painter, chartArea);

    // The largest sources and one row for the rest.
    double tableTop = std::max(y + 12, chartArea.bottom() + 12);
    painter.setFont(bold);
    painter.drawText(QRectF(left, tableTop, page.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Крупнейшие источники, %1").arg(storageFormatName(figures_.format())));
    tableTop += 22;
    drawTable(figures_.summarySourceRows(), QRectF(left, tableTop, page.width(), 0), {1.6, 1.2, 1.6, 2.6, 1.0});
}
