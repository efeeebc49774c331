#pragma once
// The KaTeX faces the math typesetter draws with: registration from the packed font
// folder, glyph metrics in em and raw fonts for painting.

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <array>
#include <thread>

namespace kelvra {

enum class MathFace : quint8 {
    MainRegular,
    MainBold,
    MainItalic,
    MainBoldItalic,
    MathItalic,
    MathBoldItalic,
    Ams,
    Caligraphic,
    Fraktur,
    SansSerif,
    SansSerifBold,
    SansSerifItalic,
    Script,
    Typewriter,
    Size1,
    Size2,
    Size3,
    Size4,
    // A system serif face for characters the KaTeX faces lack (text in \text{} mostly).
    Fallback,
};
inline constexpr int kMathFaceCount = int(MathFace::Fallback) + 1;

// Registers every KaTeX_*.ttf in folder with the application font database, so the
// families ("KaTeX_Main", "KaTeX_Math", "KaTeX_Size1"…) can be used by name, and keeps the
// data for the typesetter. Returns the number of faces newly loaded; a face already
// loaded is not loaded twice.
int loadMathFonts(const QString &folder);

// Registers the KaTeX_*.ttf of folder with the font database on a thread of its own (the
// database is thread-safe; reading and parsing the files is most of a first formula's cost),
// for a start whose first screens will show formulas. The store's next load takes those
// registrations and only makes its raw fonts on the interface thread. Interface thread;
// a second call while one runs does nothing.
void preloadMathFonts(const QString &folder);

// True when the faces the typesetter needs (Main, Math, the four sizes) are loaded.
[[nodiscard]] bool mathFontsAvailable();

// One glyph's metrics in em: advance, ink left and right edges, ink height above and
// depth below the baseline.
struct MathGlyph {
    quint32 index = 0;
    float advance = 0;
    float left = 0;
    float right = 0;
    float height = 0;
    float depth = 0;
    bool present = false;
};

// Loaded faces and their caches. Interface thread only.
class MathFontStore {
public:
    static MathFontStore &instance();

    ~MathFontStore();
    int loadFolder(const QString &folder);
    void preloadFolder(const QString &folder);
    [[nodiscard]] bool has(MathFace face) const;
    [[nodiscard]] bool ready();

    // Metrics of the glyph for code point cp; present is false when the face lacks it.
    MathGlyph glyph(MathFace face, char32_t cp);
    // The face at a pixel size, for glyph runs.
    QRawFont paintFont(MathFace face, qreal pixelSize);

private:
    MathFontStore() = default;
    bool loadFile(const QString &path);
    void ensureLoaded();
    // Waits for a preload begun and keeps what it registered.
    void joinPreload();
    QRawFont &metricsFont(MathFace face);

    struct Face {
        QRawFont metrics;  // at its units per em, unhinted
        QHash<char32_t, MathGlyph> glyphs;
        bool loaded = false;
    };
    std::array<Face, kMathFaceCount> m_faces;
    QHash<quint64, QRawFont> m_paintFonts;
    bool m_triedDefaults = false;
    bool m_fallbackTried = false;
    std::thread m_preload;
    QHash<QString, int> m_preloading; // written by the preload's thread until it is joined
    QHash<QString, int> m_registered; // font database ids by file path
};

} // namespace kelvra
