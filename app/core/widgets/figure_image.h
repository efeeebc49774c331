#pragma once
// The picture source of a figure address: its bytes come from the figure loader and are
// decoded at a chosen width (0: full size) off the interface thread. Decoded pictures
// are kept in a shared cache; a failed load or decode is never kept, so the next use of
// the address tries again.

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <optional>

namespace kelvra {

class FigureImage {
public:
    explicit FigureImage(QString url) : m_url(std::move(url)) {}

    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] QString toString() const { return QStringLiteral("FigureImage(\"%1\")").arg(m_url); }
    friend bool operator==(const FigureImage &, const FigureImage &) = default;

    // Throws when the bytes cannot be had or decoded.
    [[nodiscard]] QCoro::Task<QImage> load(int decodeWidth) const;
    // The decoded picture when the cache has it, without waiting.
    [[nodiscard]] std::optional<QImage> cached(int decodeWidth) const;

    // The bytes decoded no wider than decodeWidth (0: as they are); a null image when
    // they are not a picture.
    [[nodiscard]] static QImage decode(const QByteArray &bytes, int decodeWidth);
    static void clearCache();

private:
    QString m_url;
};

[[nodiscard]] inline size_t qHash(const FigureImage &image, size_t seed = 0)
{
    return qHash(image.url(), seed);
}

} // namespace kelvra
