#pragma once

#include <QDir>
#include <QImage>
#include <QString>

class QWidget;

// Writes the help site's pictures into one folder: windows with a plain
// title bar (an offscreen grab has no window frame), parts of a window as
// they are, and pages of a PDF file through pdftoppm.
class PictureWriter {
public:
    explicit PictureWriter(const QString& outputFolder);

    // The window or dialog with its title in a frame drawn around it.
    bool saveWindow(QWidget* window, const QString& fileName) const;

    // One widget of a window, unframed.
    bool savePart(QWidget* widget, const QString& fileName) const;

    // Page `page` (from 1) of the PDF at 80 dpi.
    bool savePdfPage(const QString& pdfPath, int page, const QString& fileName) const;

private:
    static QImage framed(QWidget* window);
    bool save(const QImage& image, const QString& fileName) const;

    QDir folder;
};
