/*
 * Checks the compiled-in images against the files that name them. Resource paths found by scanning
 * source, header and form files must exist and be readable. Each icon in the main resource folder
 * must carry drawn 16, 24 and 32 px frames with visible pixels. The splash animation must add up
 * to three seconds, and the background must be at least 1280 by 800.
 */
#include <QtTest>

#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>
#include <QRegularExpression>

namespace {

QString sourceRoot()
{
    // Three levels above TESTDATA; the scans append their folder names to this path.
    return QDir(QStringLiteral(TESTDATA "/../../..")).absolutePath();
}

// Icons that are not pictures in a fixed place (dialog labels, background, splash).
bool isIcon(const QString &name)
{
    // Only these two entries are left out of the per-size rows that iconSizes_data builds.
    return name != QLatin1String("background") && name != QLatin1String("gifSplash");
}

bool hasVisiblePixels(const QImage &image)
{
    // Converting first makes qAlpha read a real alpha channel whatever format the image was loaded
    // in; an image without alpha comes out fully opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 128)
                return true;
    return false;
}

} // namespace

class tst_Images : public QObject
{
    Q_OBJECT

private slots:
    void everyReferenceResolves();
    void everyUpdaterReferenceResolves();
    void iconSizes_data();
    void iconSizes();
    void splashRunsThreeSeconds();
    void background();
};

// Every ":/Varnel/..." that code or a form names must be compiled in and readable.
void tst_Images::everyReferenceResolves()
{
    // A name stops at the first character that is not a letter or underscore, so a reference
    // written with an extension is checked without it.
    const QRegularExpression ref(QStringLiteral(":/Varnel/([A-Za-z_]+)"));
    QMap<QString, QString> used; // name -> first file naming it
    for (const char *dir : {"model", "mainwindow", "editors", "wizard", "update", "common"}) {
        QDirIterator it(sourceRoot() + "/" + dir, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            // The map is keyed by name, so a name used in several files is checked only once.
            for (auto m = ref.globalMatch(text); m.hasNext();)
                used.insert(m.next().captured(1), f.fileName());
        }
    }
    if (used.isEmpty())
        QSKIP("no source file names an image yet");
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        const QString path = ":/Varnel/" + it.key();
        QVERIFY2(QFile::exists(path), qPrintable(path + " named in " + it.value()));
        QVERIFY2(QImageReader(path).canRead(), qPrintable(path));
    }
}

// The updater's pictures: every ":/Update/Resources/images/..." its code or forms
// name is compiled into its own resources, each a 32 px image or larger.
void tst_Images::everyUpdaterReferenceResolves()
{
    const QRegularExpression ref(QStringLiteral(":/Update/Resources/images/([A-Za-z_]+\\.png)"));
    QMap<QString, QString> used;
    QDirIterator it(sourceRoot() + "/update", {"*.cpp", "*.h", "*.ui"}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = ref.globalMatch(text); m.hasNext();)
            used.insert(m.next().captured(1), f.fileName());
    }
    // Requiring one known name makes the test fail, rather than pass on nothing, when the scan
    // finds no references.
    QVERIFY(used.contains("update.png"));
    for (auto i = used.cbegin(); i != used.cend(); ++i) {
        const QString path = ":/Update/Resources/images/" + i.key();
        QVERIFY2(QFile::exists(path), qPrintable(path + " named in " + i.value()));
        const QImage image(path);
        QVERIFY2(image.width() >= 32 && hasVisiblePixels(image), qPrintable(path));
    }
}

void tst_Images::iconSizes_data()
{
    QTest::addColumn<QString>("path");
    const QStringList names = QDir(":/Varnel").entryList(QDir::Files);
    // A lower bound on the folder's entries, so a resource compiled in empty or partly fails here
    // instead of yielding few or no rows.
    QVERIFY(names.size() > 60);
    for (const QString &name : names) {
        if (isIcon(name))
            QTest::newRow(qPrintable(name)) << ":/Varnel/" + name;
    }
}

// Trees and menus show 16 px, tool bars 24 px: each size is drawn, not scaled.
void tst_Images::iconSizes()
{
    QFETCH(QString, path);
    const QIcon icon(path);
    const QList<QSize> sizes = icon.availableSizes();
    for (int s : {16, 24, 32}) {
        // availableSizes lists only sizes present in the icon, so this fails when a size would
        // only come from scaling another frame.
        QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
        const QPixmap pm = icon.pixmap(s);
        QCOMPARE(pm.size(), QSize(s, s));
        QVERIFY(hasVisiblePixels(pm.toImage()));
    }
    // A plain picture load (dialog labels) gets the largest frame.
    QVERIFY(QPixmap(path).width() >= 32);
}

void tst_Images::splashRunsThreeSeconds()
{
    const QString path = ":/Varnel/gifSplash";
    const QPixmap first(path);
    QVERIFY(!first.isNull());
    QVERIFY(first.width() >= 320 && first.height() >= 200);

    QMovie movie(path);
    QVERIFY(movie.isValid());
    QVERIFY(movie.frameCount() >= 10);

    QImageReader reader(path);
    QVERIFY(reader.supportsAnimation());
    int total = 0, frames = 0;
    QImage frame;
    while (reader.read(&frame)) {
        QCOMPARE(frame.size(), first.size());
        // Delays are summed in milliseconds over every frame read, so the total is the length of
        // one pass of the animation.
        total += reader.nextImageDelay();
        ++frames;
    }
    QCOMPARE(frames, movie.frameCount());
    QCOMPARE(total, 3000); // one pass while the splash shows
}

void tst_Images::background()
{
    const QPixmap bg(":/Varnel/background");
    QVERIFY(!bg.isNull());
    QVERIFY(bg.width() >= 1280 && bg.height() >= 800);
}

QTEST_MAIN(tst_Images)
#include "tst_images.moc"
