#pragma once
// The PDFs name their assets as the application bundle does ("assets/fonts/Poppins-Bold.ttf",
// "assets/app_icons/icon_svg/icon.svg"); this reads them from the packed data folder,
// where the fonts carry their npm file names and the artwork sits under assets/.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace kelvra {

class PdfAssetError : public std::runtime_error {
public:
    explicit PdfAssetError(const QString &asset);
    [[nodiscard]] const QString &asset() const { return m_asset; }

private:
    QString m_asset;
};

class PdfAssetBundle {
public:
    // The packed file for an asset name; empty for a name outside the bundle.
    [[nodiscard]] static QString filePath(const QString &asset);
    // Throws PdfAssetError when the asset is unknown, missing or unreadable.
    [[nodiscard]] static QByteArray read(const QString &asset);
};

} // namespace kelvra
