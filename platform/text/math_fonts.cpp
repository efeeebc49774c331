/*
 * Loads the KaTeX font files into a single store and serves glyph measures in em units and fonts
 * at painting sizes. A preload may register the files on a thread; loadFolder and ensureLoaded
 * join it, take over its font ids and only then touch the faces. loadFile picks the face by file
 * name and keeps one raw font per face for measuring, from which glyph and paintFont fill their
 * caches. Those two do not look for the default folders themselves: ready, reached through
 * mathFontsAvailable, does that.
 */
#include "platform/text/math_fonts.h"

#include "platform/async/helper_thread.h"
#include "platform/async/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace kelvra {

namespace {

struct FaceFile {
    const char *file;
    MathFace face;
};

// The names are compared exactly, without the extension, and a file not listed is skipped.
// Fallback is absent because metricsFont makes it from system fonts.
constexpr FaceFile kFaceFiles[] = {
    {"KaTeX_Main-Regular", MathFace::MainRegular},
    {"KaTeX_Main-Bold", MathFace::MainBold},
    {"KaTeX_Main-Italic", MathFace::MainItalic},
    {"KaTeX_Main-BoldItalic", MathFace::MainBoldItalic},
    {"KaTeX_Math-Italic", MathFace::MathItalic},
    {"KaTeX_Math-BoldItalic", MathFace::MathBoldItalic},
    {"KaTeX_AMS-Regular", MathFace::Ams},
    {"KaTeX_Caligraphic-Regular", MathFace::Caligraphic},
    {"KaTeX_Fraktur-Regular", MathFace::Fraktur},
    {"KaTeX_SansSerif-Regular", MathFace::SansSerif},
    {"KaTeX_SansSerif-Bold", MathFace::SansSerifBold},
    {"KaTeX_SansSerif-Italic", MathFace::SansSerifItalic},
    {"KaTeX_Script-Regular", MathFace::Script},
    {"KaTeX_Typewriter-Regular", MathFace::Typewriter},
    {"KaTeX_Size1-Regular", MathFace::Size1},
    {"KaTeX_Size2-Regular", MathFace::Size2},
    {"KaTeX_Size3-Regular", MathFace::Size3},
    {"KaTeX_Size4-Regular", MathFace::Size4},
};

// Formulas count as available with these alone; the remaining faces may be missing without making
// ready fail.
constexpr MathFace kRequired[] = {MathFace::MainRegular, MathFace::MathItalic, MathFace::Size1,
                                  MathFace::Size2, MathFace::Size3, MathFace::Size4};

std::optional<MathFace> faceForFile(const QString &baseName)
{
    for (const auto &f : kFaceFiles) {
        if (baseName == QLatin1String(f.file))
            return f.face;
    }
    return std::nullopt;
}

} // namespace

MathFontStore &MathFontStore::instance()
{
    static MathFontStore store;
    return store;
}

MathFontStore::~MathFontStore()
{
    // Destroying a std::thread that is still joinable ends the program, so a preload nobody waited
    // for is joined here.
    if (m_preload.joinable())
        m_preload.join();
}

void MathFontStore::preloadFolder(const QString &folder)
{
    // Assigning to a joinable std::thread would also end the program, so a second preload returns
    // while the first has not been joined.
    if (m_preload.joinable() || has(MathFace::MainRegular))
        return;
    m_preload = std::thread([this, folder] {
        const QDir dir(folder);
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("KaTeX_*.ttf")}, QDir::Files, QDir::Name)) {
            // The thread writes only to m_preloading, which the other methods leave alone until
            // the join. The absolute path is the key because loadFile looks it up the same way.
            if (faceForFile(info.completeBaseName()))
                m_preloading.insert(info.absoluteFilePath(), QFontDatabase::addApplicationFont(info.absoluteFilePath()));
        }
        // Each face added leaves the database to be read again on its next use: here.
        (void)QFontDatabase::families();
    });
    keepOffCallersProcessor(m_preload);
}

void MathFontStore::joinPreload()
{
    if (!m_preload.joinable())
        return;
    // The join also makes the thread's writes visible here. Afterwards the thread is no longer
    // joinable, so further calls return at once.
    m_preload.join();
    m_registered.insert(std::exchange(m_preloading, {}));
}

int MathFontStore::loadFolder(const QString &folder)
{
    joinPreload();
    const QDir dir(folder);
    int loaded = 0;
    const auto files = dir.entryInfoList({QStringLiteral("KaTeX_*.ttf")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        // Counts only faces newly loaded, so a second call on the same folder returns 0.
        if (loadFile(info.absoluteFilePath()))
            ++loaded;
    }
    return loaded;
}

bool MathFontStore::loadFile(const QString &path)
{
    const auto face = faceForFile(QFileInfo(path).completeBaseName());
    // The first file loaded for a face stays; later ones are refused.
    if (!face || m_faces[int(*face)].loaded)
        return false;
    // Through the font database rather than from bytes: a face the database knows by
    // its file is one the PDF writer can embed, instead of drawing its glyphs as outlines.
    Face &f = m_faces[int(*face)];
    // Reuses the id from the preload instead of registering the file twice. A failed registration
    // has id -1 and no families, which leads to the direct load below.
    const auto registered = m_registered.constFind(QFileInfo(path).absoluteFilePath());
    const int id = registered != m_registered.constEnd() ? *registered : QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QRawFont raw;
    if (!families.isEmpty()) {
        const QString base = QFileInfo(path).completeBaseName();
        // The style is the part after the hyphen: KaTeX_Main-BoldItalic gives BoldItalic, then
        // "Bold Italic", as the database spells it.
        QString style = base.mid(base.indexOf(u'-') + 1);
        style.replace(QLatin1String("BoldItalic"), QLatin1String("Bold Italic"));
        QFont font(families.first());
        font.setStyleName(style);
        font.setPixelSize(1000);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoFontMerging);
        raw = QRawFont::fromFont(font);
        // Font matching may return a similar font instead of failing. Its glyphs and measures
        // would be wrong for this face, so family and style must both agree.
        if (raw.familyName() != families.first() || raw.styleName() != style)
            raw = QRawFont();
    }
    if (!raw.isValid())
        raw = QRawFont(path, 1000, QFont::PreferNoHinting);
    if (!raw.isValid()) {
        qCWarning(lcText) << "⚠️ math font invalid:" << QFileInfo(path).fileName();
        return false;
    }
    // At a pixel size equal to the units per em, one pixel is one font unit and measures are read
    // at the design's full resolution.
    raw.setPixelSize(raw.unitsPerEm());
    f.metrics = raw;
    f.loaded = true;
    return true;
}

void MathFontStore::ensureLoaded()
{
    // Joined before the early return, so that the ids of a finished preload are taken over in
    // either case.
    joinPreload();
    if (m_triedDefaults || m_faces[int(MathFace::MainRegular)].loaded)
        return;
    // Callers load the packed folder at start; these are the places it is found when
    // they did not (tools, tests run from the build tree).
    m_triedDefaults = true;
    if (QCoreApplication::instance())
        loadFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/data/fonts"));
    if (!m_faces[int(MathFace::MainRegular)].loaded)
        loadFolder(QStringLiteral("/usr/share/fonts/truetype/katex"));
}

// Reports the present state only: it neither loads nor waits, so during a preload a face still
// counts as missing.
bool MathFontStore::has(MathFace face) const
{
    return m_faces[int(face)].loaded;
}

bool MathFontStore::ready()
{
    ensureLoaded();
    for (MathFace face : kRequired) {
        if (!has(face))
            return false;
    }
    return true;
}

QRawFont &MathFontStore::metricsFont(MathFace face)
{
    Face &f = m_faces[int(face)];
    // The fallback is looked up on first use and only once, even if no valid font is found. Other
    // faces that are not loaded come back as an invalid font, which callers have to check.
    if (face == MathFace::Fallback && !f.loaded && !m_fallbackTried) {
        m_fallbackTried = true;
        QFont font;
        font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Times New Roman"),
                          QStringLiteral("Noto Serif"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("serif")});
        font.setPixelSize(100);
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid()) {
            raw.setPixelSize(raw.unitsPerEm());
            f.metrics = raw;
            f.loaded = true;
        }
    }
    return f.metrics;
}

MathGlyph MathFontStore::glyph(MathFace face, char32_t cp)
{
    Face &f = m_faces[int(face)];
    auto it = f.glyphs.constFind(cp);
    if (it != f.glyphs.constEnd())
        return *it;
    MathGlyph g;
    QRawFont &raw = metricsFont(face);
    if (raw.isValid() && raw.supportsCharacter(uint(cp))) {
        const char32_t chars[1] = {cp};
        const QList<quint32> indexes = raw.glyphIndexesForString(QString::fromUcs4(chars, 1));
        // Index 0 is the font's glyph for missing characters, so it does not count as present.
        if (!indexes.isEmpty() && indexes.first() != 0) {
            const qreal em = raw.pixelSize();
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
            const QRectF box = raw.boundingRect(indexes.first());
            g.index = indexes.first();
            // Dividing by the pixel size gives em units: with 1000 units per em, an advance of 500
            // becomes 0.5.
            g.advance = float(advances.value(0).x() / em);
            g.left = float(box.left() / em);
            g.right = float(box.right() / em);
            // Qt's y axis points down, so the part above the baseline is negative: a top of -700
            // at 1000 units gives height 0.7, a bottom of 200 gives depth 0.2.
            g.height = float(-box.top() / em);
            g.depth = float(box.bottom() / em);
            // A space draws nothing but keeps its advance.
            if (box.isEmpty())
                g.left = g.right = g.height = g.depth = 0;
            g.present = true;
        }
    }
    // A miss on a face not yet loaded is not remembered, or it would hide the glyph after the font
    // is loaded.
    if (!f.loaded && !g.present)
        return g;
    return *f.glyphs.insert(cp, g);
}

QRawFont MathFontStore::paintFont(MathFace face, qreal pixelSize)
{
    // The face sits above bit 40 and the size below it in 64ths of a pixel: 16.5 gives 1056. Sizes
    // that round to the same 64th share the font made first.
    const quint64 key = (quint64(face) << 40) | quint64(qMax<qint64>(1, qRound64(pixelSize * 64)));
    auto it = m_paintFonts.constFind(key);
    if (it != m_paintFonts.constEnd())
        return *it;
    // Continuous zooming could add sizes without end, so the cache is emptied past 512 entries.
    // Fonts are returned by value, so those already handed out stay usable.
    if (m_paintFonts.size() > 512)
        m_paintFonts.clear();
    QRawFont raw = metricsFont(face);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    m_paintFonts.insert(key, raw);
    return raw;
}

int loadMathFonts(const QString &folder)
{
    const int loaded = MathFontStore::instance().loadFolder(folder);
    if (loaded > 0)
        qCDebug(lcText) << "✅ math fonts loaded:" << loaded;
    return loaded;
}

void preloadMathFonts(const QString &folder)
{
    MathFontStore::instance().preloadFolder(folder);
}

bool mathFontsAvailable()
{
    // The first call can take time, as it may wait for the preload or read the default folders.
    return MathFontStore::instance().ready();
}

} // namespace kelvra
