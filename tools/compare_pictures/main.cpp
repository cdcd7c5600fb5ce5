// Compares freshly rendered pictures with the ones a folder holds, by their
// decoded pixels, so that a changed window cannot leave the help site's
// pictures behind unnoticed.
//
//   compare_pictures [--channel N] [--share P] [--ignore NAME:X,Y,W,H]...
//                    <reference folder> <rendered folder>
//
// Every PNG of the reference folder must have a twin of the same size in the
// rendered folder. A pixel differs when one of its channels is off by more
// than N (default 32 of 255); a picture differs when more than P per cent of
// its pixels do (default 0.005: a few stray pixels of anti-aliased text, never
// a changed word). --ignore leaves out a rectangle of the named picture, for
// what changes at every run (the report's creation time).
// Exits with 0 when every picture matches, 1 when one does not, 2 on misuse.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMultiMap>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Tolerance {
    int channel = 32;
    double sharePercent = 0.005;
    QMultiMap<QString, QRect> ignored;
};

struct Difference {
    qint64 pixels = 0;
    int largest = 0;
    QRect where; // the differing pixels' bounding box
};

Difference compare(const QImage& reference, const QImage& rendered, int channelTolerance, const QList<QRect>& ignored)
{
    Difference difference;
    for (int y = 0; y < reference.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            if (a[x] == b[x])
                continue;
            if (std::any_of(ignored.cbegin(), ignored.cend(), [x, y](const QRect& r) { return r.contains(x, y); }))
                continue;
            const int off = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                      std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            difference.largest = std::max(difference.largest, off);
            if (off > channelTolerance) {
                ++difference.pixels;
                difference.where |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}

QImage decoded(const QString& path)
{
    const QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--channel N] [--share P] [--ignore NAME:X,Y,W,H]... <reference folder> <rendered folder>\n",
                 program);
    return 2;
}

bool readIgnored(const QString& text, Tolerance& tolerance)
{
    static const QRegularExpression form(QStringLiteral("^([^:]+):(\\d+),(\\d+),(\\d+),(\\d+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    tolerance.ignored.insert(match.captured(1), QRect(match.captured(2).toInt(), match.captured(3).toInt(),
                                                      match.captured(4).toInt(), match.captured(5).toInt()));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    Tolerance tolerance;
    while (arguments.size() > 2) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        bool ok = false;
        if (option == QLatin1String("--channel"))
            tolerance.channel = value.toInt(&ok);
        else if (option == QLatin1String("--share"))
            tolerance.sharePercent = value.toDouble(&ok);
        else if (option == QLatin1String("--ignore"))
            ok = readIgnored(value, tolerance);
        if (!ok || tolerance.channel < 0 || tolerance.channel > 255 || tolerance.sharePercent < 0)
            return usage(argv[0]);
    }
    if (arguments.size() != 2)
        return usage(argv[0]);
    const QDir referenceFolder(arguments.at(0));
    const QDir renderedFolder(arguments.at(1));
    const QStringList names = referenceFolder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(referenceFolder.absolutePath()));
        return 2;
    }

    int failed = 0;
    for (const QString& name : names) {
        const QImage reference = decoded(referenceFolder.filePath(name));
        const QImage rendered = decoded(renderedFolder.filePath(name));
        QString verdict;
        if (reference.isNull()) {
            verdict = QStringLiteral("the reference picture cannot be read");
        } else if (rendered.isNull()) {
            verdict = QStringLiteral("not rendered");
        } else if (rendered.size() != reference.size()) {
            verdict = QStringLiteral("rendered %1 x %2, the reference is %3 x %4")
                          .arg(rendered.width())
                          .arg(rendered.height())
                          .arg(reference.width())
                          .arg(reference.height());
        } else {
            const Difference difference = compare(reference, rendered, tolerance.channel, tolerance.ignored.values(name));
            const double share = 100.0 * double(difference.pixels) / (double(reference.width()) * reference.height());
            QString figures = QStringLiteral("%1 pixels (%2 %) differ, by up to %3")
                                  .arg(difference.pixels)
                                  .arg(share, 0, 'f', 4)
                                  .arg(difference.largest);
            if (!difference.where.isEmpty())
                figures += QStringLiteral(", within x %1, y %2, %3 x %4")
                               .arg(difference.where.x())
                               .arg(difference.where.y())
                               .arg(difference.where.width())
                               .arg(difference.where.height());
            if (share > tolerance.sharePercent)
                verdict = figures;
            else
                std::printf("same      %s: %s\n", qPrintable(name), qPrintable(figures));
        }
        if (!verdict.isEmpty()) {
            ++failed;
            std::printf("DIFFERENT %s: %s\n", qPrintable(referenceFolder.filePath(name)), qPrintable(verdict));
        }
    }
    if (failed > 0)
        std::printf("%d of %lld pictures differ from %s\n", failed, static_cast<long long>(names.size()),
                    qPrintable(referenceFolder.absolutePath()));
    return failed > 0 ? 1 : 0;
}
