/*
 * Renders widgets and PDF pages into PNG files in one folder, reporting a failure both to the log
 * and as a false return. Widgets are grabbed into an image first, whole windows are then drawn
 * into a painted frame, and both kinds leave through the same save step. PDF pages skip that step,
 * because pdftoppm writes the file itself and the code only reads it back to check it.
 */
#include "picture_writer.h"

#include <QColor>
#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QWidget>

namespace {

// The program's own palette, so the frame belongs to the window it holds.
const QColor kFrameColor(0x99, 0xA7, 0xB5);
const QColor kTitleBarColor(0xF8, 0xF9, 0xFA);
const QColor kTitleLineColor(0xCC, 0xD3, 0xDA);
const QColor kTitleTextColor(0x00, 0x23, 0x46);

constexpr int kTitleBarHeight = 30;
constexpr int kTitleIconSize = 16;
constexpr int kTitlePadding = 10;
constexpr int kCloseMarkSize = 8;

constexpr int kPdfResolution = 80;
constexpr int kPdftoppmTimeoutMs = 60000;

} // namespace

PictureWriter::PictureWriter(const QString& outputFolder)
    : folder(outputFolder)
{
}

bool PictureWriter::saveWindow(QWidget* window, const QString& fileName) const
{
    if (!window) {
        qCritical().noquote() << "No window to save as" << fileName;
        return false;
    }
    return save(framed(window), fileName);
}

bool PictureWriter::savePart(QWidget* widget, const QString& fileName) const
{
    if (!widget) {
        qCritical().noquote() << "No widget to save as" << fileName;
        return false;
    }
    // Opaque like the framed pictures; the widget paints its own white background.
    return save(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), fileName);
}

bool PictureWriter::savePdfPage(const QString& pdfPath, int page, const QString& fileName) const
{
    // pdftoppm appends ".png" to the prefix it is given.
    const QString prefix = folder.filePath(QFileInfo(fileName).completeBaseName());
    const QString pageText = QString::number(page);
    // Naming the same page as first and last, together with -singlefile, keeps pdftoppm from
    // adding a page number, so "report_page1.png" is written under exactly that name.
    const QStringList arguments = {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kPdfResolution),
                                   QStringLiteral("-f"),   pageText,             QStringLiteral("-l"),
                                   pageText,               QStringLiteral("-singlefile"), pdfPath,
                                   prefix};
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), arguments);
    // A program that cannot be started ends the wait with false, as does the timeout; a crash and
    // a non-zero exit code need their own checks.
    if (!process.waitForFinished(kPdftoppmTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qCritical().noquote() << "pdftoppm failed for page" << page << "of" << pdfPath << ":"
                              << process.errorString() << QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }

    // This finds the file only if fileName ends in ".png", since the prefix was cut from that
    // name.
    const QImage image(folder.filePath(fileName));
    if (image.isNull()) {
        qCritical().noquote() << "pdftoppm wrote no picture" << folder.filePath(fileName);
        return false;
    }
    qInfo().noquote() << "Wrote" << folder.filePath(fileName) << image.width() << "x" << image.height();
    return true;
}

QImage PictureWriter::framed(QWidget* window)
{
    const QPixmap content = window->grab();
    const qreal ratio = content.devicePixelRatio();
    const QSize contentSize = content.size() / ratio;
    // One pixel of frame on each side plus the title bar: content of 800 x 600 gives 802 x 632.
    const QSize outerSize(contentSize.width() + 2, contentSize.height() + kTitleBarHeight + 2);

    // Allocated in device pixels but painted in logical ones: at a ratio of 2 the example takes
    // 1604 x 1264 pixels. The ratio must be set before the painter starts, or everything would be
    // drawn at half size in the top left corner.
    QImage image(outerSize * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kFrameColor);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bar(1, 1, contentSize.width(), kTitleBarHeight);
    painter.fillRect(bar, kTitleBarColor);
    // QRect::bottom() is the last row inside the bar (30), so the line lies within the bar and the
    // content starts right below it, at row 31.
    painter.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), kTitleLineColor);

    int textLeft = bar.left() + kTitlePadding;
    const QIcon icon = window->windowIcon();
    if (!icon.isNull()) {
        const QRect iconRect(textLeft, bar.top() + (kTitleBarHeight - kTitleIconSize) / 2, kTitleIconSize,
                             kTitleIconSize);
        icon.paint(&painter, iconRect);
        // The icon covers columns 11 to 26, so the text starts at 32 after half a padding; without
        // an icon it starts at 11.
        textLeft = iconRect.right() + 1 + kTitlePadding / 2;
    }

    const int markRight = bar.right() - kTitlePadding;
    const int markTop = bar.top() + (kTitleBarHeight - kCloseMarkSize) / 2;
    painter.setPen(QPen(kTitleTextColor, 1.4));
    painter.drawLine(markRight - kCloseMarkSize, markTop, markRight, markTop + kCloseMarkSize);
    painter.drawLine(markRight - kCloseMarkSize, markTop + kCloseMarkSize, markRight, markTop);

    QFont titleFont = window->font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(kTitleTextColor);
    const QRect textRect(textLeft, bar.top(), markRight - kCloseMarkSize - kTitlePadding - textLeft, kTitleBarHeight);
    const QString title = QFontMetrics(titleFont).elidedText(window->windowTitle(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);

    painter.drawPixmap(QPoint(1, kTitleBarHeight + 1), content);
    // The painter would otherwise still be active on the image while it is being returned.
    painter.end();
    return image;
}

bool PictureWriter::save(const QImage& image, const QString& fileName) const
{
    const QString path = folder.filePath(fileName);
    if (image.isNull() || !image.save(path, "PNG")) {
        qCritical().noquote() << "Could not write" << path;
        return false;
    }
    qInfo().noquote() << "Wrote" << path << image.width() << "x" << image.height();
    return true;
}
