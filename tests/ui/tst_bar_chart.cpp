// The bar chart's scale and size: one scale set by the largest single item,
// a bar of several items beyond it cut and marked, the picture as tall as
// its rows.

#include "ui/plan/bar_chart.h"
#include "support/lumetra_test.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QtMath>

Q_DECLARE_METATYPE(PlanBar)

namespace {

PlanBar single(double value)
{
    return {QStringLiteral("Источник"), value, QString::number(value)};
}

PlanBar rest(double value)
{
    return {QStringLiteral("Остальные (25)"), value, QString::number(value), true};
}

// The share of its track a bar fills.
double filled(const BarChart::BarGeometry& bar)
{
    return bar.fill.width() / bar.track.width();
}

} // namespace

class TestBarChart : public QObject {
    Q_OBJECT
private slots:
    void oneScaleSetByTheLargestSingleItem_data()
    {
        QTest::addColumn<QVector<PlanBar>>("bars");
        QTest::addColumn<QVector<double>>("shares");
        QTest::addColumn<QVector<bool>>("cut");
        QTest::newRow("rest far beyond the largest")
            << QVector<PlanBar>{single(5.0), single(3.0), single(1.0), rest(87.0)}
            << QVector<double>{1.0, 0.6, 0.2, 1.0} << QVector<bool>{false, false, false, true};
        QTest::newRow("rest within the scale")
            << QVector<PlanBar>{single(5.0), single(4.0), rest(2.0)} << QVector<double>{1.0, 0.8, 0.4}
            << QVector<bool>{false, false, false};
        QTest::newRow("rest equal to the largest is not cut")
            << QVector<PlanBar>{single(5.0), rest(5.0)} << QVector<double>{1.0, 1.0} << QVector<bool>{false, false};
        QTest::newRow("singles only") << QVector<PlanBar>{single(50.6), single(23.3), single(0.2)}
                                      << QVector<double>{1.0, 23.3 / 50.6, 0.2 / 50.6}
                                      << QVector<bool>{false, false, false};
        QTest::newRow("nothing but a rest sets its own scale")
            << QVector<PlanBar>{rest(8.0), rest(2.0)} << QVector<double>{1.0, 0.25} << QVector<bool>{false, false};
        QTest::newRow("all zero") << QVector<PlanBar>{single(0.0), rest(0.0)} << QVector<double>{0.0, 0.0}
                                  << QVector<bool>{false, false};
    }

    void oneScaleSetByTheLargestSingleItem()
    {
        QFETCH(QVector<PlanBar>, bars);
        QFETCH(QVector<double>, shares);
        QFETCH(QVector<bool>, cut);
        const QRectF area(0, 0, 800, 600);
        const BarChart::Geometry geometry = BarChart::layout(bars, area, QFontMetricsF(BarChart::barFont(QFont())));
        QCOMPARE(geometry.bars.size(), bars.size());
        for (int i = 0; i < bars.size(); ++i) {
            const BarChart::BarGeometry& bar = geometry.bars.at(i);
            QVERIFY2(qAbs(filled(bar) - shares.at(i)) < 1e-9,
                     qPrintable(QStringLiteral("bar %1: %2").arg(i).arg(filled(bar))));
            QCOMPARE(bar.cut, cut.at(i));
            // Every track the same length, from the same left edge: one scale.
            QCOMPARE(bar.track.width(), geometry.bars.first().track.width());
            QCOMPARE(bar.fill.left(), geometry.bars.first().track.left());
            QVERIFY(area.contains(bar.row));
        }
    }

    // Rows keep their height while the area has room and get thinner when
    // it has not; they never leave it.
    void rowsFitTheArea()
    {
        const QVector<PlanBar> bars(16, single(1.0));
        const QFontMetricsF metrics(BarChart::barFont(QFont()));
        const BarChart::Geometry roomy = BarChart::layout(bars, QRectF(0, 0, 800, 2000), metrics);
        QCOMPARE(roomy.bars.first().row.height(), BarChart::kRowHeight);
        const QRectF small(0, 0, 800, 200);
        const BarChart::Geometry tight = BarChart::layout(bars, small, metrics);
        QVERIFY(tight.bars.first().row.height() < BarChart::kRowHeight);
        QVERIFY(tight.bars.last().row.bottom() <= small.bottom());
    }

    // The file of six rows is as tall as six rows, not a mostly empty
    // picture, and its last row ends near its bottom.
    void fileAsTallAsItsRows()
    {
        BarChart chart;
        const QVector<PlanBar> bars = {single(56.0), single(23.3), single(13.5), single(5.4), single(1.5),
                                       single(0.2)};
        chart.setBars(QStringLiteral("Типы данных"), bars, Qt::darkBlue);
        const QSize size = chart.fileSize();
        QCOMPARE(size.width(), ChartWidget::exportSize().width());
        QCOMPARE(size.height(), qCeil(BarChart::heightFor(bars.size())));
        QVERIFY(size.height() < ChartWidget::exportSize().height() / 2);
        const BarChart::Geometry geometry = BarChart::layout(bars, QRectF(QPointF(0, 0), QSizeF(size)),
                                                             QFontMetricsF(BarChart::barFont(QFont())));
        QCOMPARE(geometry.bars.last().row.height(), BarChart::kRowHeight);
        QVERIFY(size.height() - geometry.bars.last().row.bottom() <= 10.0);
        QCOMPARE(chart.toImage().size(), size);
        QCOMPARE(chart.sizeHint().height(), size.height());
    }

    // The break mark is drawn: across the cut bar's end the bar's colour
    // gives way to the page's white and the mark's ink.
    void cutBarShowsItsBreak()
    {
        BarChart chart;
        const QColor colour(0x20, 0x60, 0xA0);
        chart.setBars(QStringLiteral("Источники"), {single(5.0), rest(87.0)}, colour);
        const QImage image = chart.toImage(QSize(800, 200));
        const BarChart::Geometry geometry =
            BarChart::layout(chart.bars(), QRectF(0, 0, 800, 200), QFontMetricsF(BarChart::barFont(QFont())));
        const auto colours = [&](const BarChart::BarGeometry& bar) {
            QSet<QRgb> seen;
            const int y = qRound(bar.fill.center().y());
            for (int x = qRound(bar.fill.right()) - 30; x < qRound(bar.fill.right()) - 2; ++x)
                seen.insert(image.pixel(x, y));
            return seen;
        };
        QVERIFY(!geometry.bars.at(0).cut);
        QVERIFY(geometry.bars.at(1).cut);
        QVERIFY(colours(geometry.bars.at(0)).size() <= 2); // one solid end
        QVERIFY(colours(geometry.bars.at(1)).contains(qRgb(255, 255, 255)));
    }
};

LUMETRA_TEST_MAIN(TestBarChart)
#include "tst_bar_chart.moc"
