#pragma once

#include <QString>
#include <QStringList>
#include <thread>

namespace kelvra {

inline constexpr const char kAppFontFamily[] = "Poppins";
inline constexpr const char kIconFontFamily[] = "lucide";

// Registers every font in <dataFolder>/fonts but the KaTeX faces (the math store's, see
// platform/text/math_fonts.h) and makes Poppins the application's default family. Returns the families that were added; a missing or unreadable file
// is skipped, so the system font shows instead of nothing.
QStringList registerPackedFonts(const QString &dataFolder);

// The same registration on a thread of its own (the font database is thread-safe), begun
// at the start so that reading the faces overlaps the rest of start-up. wait() joins it on
// the interface thread and sets the default family there; nothing may lay out text before
// it, or it would be laid out in the system font.
class PackedFontLoad {
public:
    explicit PackedFontLoad(QString dataFolder);
    ~PackedFontLoad();
    PackedFontLoad(const PackedFontLoad &) = delete;
    PackedFontLoad &operator=(const PackedFontLoad &) = delete;

    // The families added; later calls return the same at once.
    QStringList wait();

private:
    std::thread m_thread; // joined by the first wait()
    QStringList m_families;
};

} // namespace kelvra
