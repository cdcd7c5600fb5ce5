#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

// A chart drawn with QPainter, on screen and into files alike: the same
// drawing goes to the widget, a PNG, an SVG and a PDF page.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // Draws the whole chart into area (device coordinates of painter).
    virtual void render(QPainter& painter, const QRectF& area) const = 0;

    // The size files are drawn at unless a chart needs another.
    static QSize exportSize() { return QSize(1200, 700); }
    // The size of this chart's files: a chart of rows is as tall as its rows.
    virtual QSize fileSize() const { return exportSize(); }

    // An empty size stands for fileSize().
    QImage toImage(const QSize& size = QSize()) const;
    // Write the chart; false with errorString() set on failure. Never
    // leave a half-written file under the name.
    bool savePng(const QString& path, const QSize& size = QSize());
    bool saveSvg(const QString& path, const QSize& size = QSize());
    QString errorString() const { return error_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // What the widget shows: the chart and whatever belongs to the screen only.
    virtual void renderOnScreen(QPainter& painter, const QRectF& area) const { render(painter, area); }

private:
    QString error_;
};
