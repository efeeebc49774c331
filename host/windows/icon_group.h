#pragma once
// The Windows icon file of the executable's icon group: the artwork drawn at each size
// as a 32-bit image, stored PNG-compressed (as Windows reads them since Vista).

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvra::host {

inline const QList<int> kIconSizes{256, 128, 64, 48, 32, 24, 16};

// Empty when the artwork cannot be read.
[[nodiscard]] QByteArray iconFileFromSvg(const QString &svgPath, const QList<int> &sizes = kIconSizes);

} // namespace kelvra::host
