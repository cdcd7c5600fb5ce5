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

    // The size files are drawn at when the widget has none of its own yet.
    static QSize exportSize() { return QSize(1200, 700); }

    QImage toImage(const QSize& size = exportSize()) const;
    // Write the chart; false with errorString() set on failure. Never
    // leave a half-written file under the name.
    bool savePng(const QString& path, const QSize& size = exportSize());
    bool saveSvg(const QString& path, const QSize& size = exportSize());
    QString errorString() const { return error_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // What the widget shows: the chart and whatever belongs to the screen only.
    virtual void renderOnScreen(QPainter& painter, const QRectF& area) const { render(painter, area); }

private:
    QString error_;
};
