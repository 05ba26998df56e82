// Pictures from a local picture package: a package of 20 000 entries,
// 1 000 pictures looked up, inflated and decoded.
#include "PackageWriter.h"
#include "packages/Packages.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Draws a 120 by 120 picture whose hue is variant * 37 % 360 and whose rectangle starts at x = 10
// + variant % 20, then returns it encoded in the given format; variant 5 gives hue 185 and x 15.
QByteArray encoded(int variant, const char *format)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(variant * 37 % 360, 80, 200));
    painter.drawRect(10 + variant % 20, 30, 80, 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct PicturePackage
{
    // Declared before path, so the directory exists when path is initialised from it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("202207.PIC"));

    PicturePackage()
    {
        std::vector<PackageEntry> entries;
        for (int i = 0; i < 20000; ++i) {
            // Even entries are JPG under pic, odd ones PNG under SI1; the name is the index in hex
            // padded with '0' to 32 characters, so entry 10 becomes "pic/" + 31 zeros + "a.jpg";
            // only 16 distinct pictures are encoded.
            const bool photo = i % 2 == 0;
            entries.push_back({QStringLiteral("%1/%2.%3").arg(photo ? u"pic" : u"SI1").arg(i, 32, 16, QLatin1Char('0')).arg(photo ? u"jpg" : u"png"),
                               encoded(i % 16, photo ? "JPG" : "PNG")});
        }
        writePackage(path, entries, {});
    }
};

void loadPicturesFromPackage(benchmark::State &state)
{
    // Static, so the 20 000-entry package is written once and reused by every iteration.
    static PicturePackage package;
    QStringList names;
    for (int i = 0; i < 1000; ++i) {
        // Spreads the 1 000 names over the package: i = 3 gives n = 23757 % 20000 = 3757, an odd
        // entry under SI1; the names use a backslash where the entries were written with a slash.
        const int n = (i * 7919) % 20000;
        names << QStringLiteral("%1\\%2.%3").arg(n % 2 == 0 ? u"pic" : u"SI1").arg(n, 32, 16, QLatin1Char('0')).arg(n % 2 == 0 ? u"jpg" : u"png");
    }
    int loaded = 0;
    for (auto _ : state) {
        for (const QString &name : names) {
            QImage picture;
            // Each call that returns an empty string is counted as a loaded picture.
            loaded += Packages::loadPackagePicture(package.path, name, picture, Packages::Source::Packages).isEmpty();
        }
    }
    state.counters["pictures"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
    state.counters["seconds per picture"] = benchmark::Counter(double(state.iterations()) * 1000,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Expects one load per name per iteration.
    if (loaded != int(state.iterations()) * 1000)
        state.SkipWithError("a picture did not load");
}
// Fixed at three iterations, as each one decodes 1 000 pictures.
BENCHMARK(loadPicturesFromPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
