/*
 * Maps the bundle's asset names to files on disk and reads them. PdfAssetBundle::read relies on
 * filePath, where an empty path stands for an unknown name, and turns that or a failed open into a
 * PdfAssetError carrying the asked name.
 */
#include "core/services/pdf/services/pdf_asset_bundle.h"

#include "core/app/app_paths.h"

#include <QFile>

namespace kelvra {

namespace {
constexpr char kAssetPrefix[] = "assets/";
constexpr char kFontPrefix[] = "assets/fonts/";

// The bundle's names for the Poppins weights, and the files npm ships them as.
struct PackedFontName {
    const char *asset;
    const char *file;
};
constexpr PackedFontName kPackedPoppins[] = {
    {"Poppins-Regular.ttf", "Poppins_400Regular.ttf"},
    {"Poppins-Medium.ttf", "Poppins_500Medium.ttf"},
    {"Poppins-SemiBold.ttf", "Poppins_600SemiBold.ttf"},
    {"Poppins-Bold.ttf", "Poppins_700Bold.ttf"},
};
} // namespace

PdfAssetError::PdfAssetError(const QString &asset)
    : std::runtime_error(QStringLiteral("asset not readable: %1").arg(asset).toStdString()), m_asset(asset)
{
}

QString PdfAssetBundle::filePath(const QString &asset)
{
    // Any name containing two dots in a row is refused, so a name cannot climb out of its folder.
    if (asset.contains(QLatin1String("..")))
        return {};
    // Fonts must be tested first: their prefix also begins with the general one, which would look
    // for them under the artwork.
    if (asset.startsWith(QLatin1String(kFontPrefix))) {
        const QString name = asset.mid(int(qstrlen(kFontPrefix)));
        for (const PackedFontName &font : kPackedPoppins) {
            if (name == QLatin1String(font.asset))
                return AppPaths::dataFolder() + QStringLiteral("/fonts/") + QLatin1String(font.file);
        }
        return {};
    }
    if (asset.startsWith(QLatin1String(kAssetPrefix)))
        return AppPaths::asset(asset.mid(int(qstrlen(kAssetPrefix))));
    return {};
}

QByteArray PdfAssetBundle::read(const QString &asset)
{
    const QString path = filePath(asset);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw PdfAssetError(asset);
    return file.readAll();
}

} // namespace kelvra
