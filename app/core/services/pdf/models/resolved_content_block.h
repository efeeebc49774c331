#pragma once
// One printable piece of a question text, resolved before the document is built: a
// cleaned text, a downloaded figure or a formula image. Plain data, copied to the worker.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvra {

struct ResolvedContentBlock {
    std::optional<QString> text;
    std::optional<QByteArray> imageBytes;
    std::optional<qreal> maxWidth;   // points
    std::optional<qreal> maxHeight;  // points
    bool centered = false;
    std::optional<qreal> dpi;  // the resolution the image is printed at

    [[nodiscard]] static ResolvedContentBlock textBlock(const QString &text);
    // An image of a text, at 144 dpi, centred, in a box of at most 380 by 240.
    [[nodiscard]] static ResolvedContentBlock figure(const QByteArray &bytes);
    // A formula group's image, as wide as the body at most and 560 high.
    [[nodiscard]] static ResolvedContentBlock formulaImage(const QByteArray &png, qreal bodyWidth);

    friend bool operator==(const ResolvedContentBlock &, const ResolvedContentBlock &) = default;
};

} // namespace kelvra
