#pragma once
// Where a student heard of the application: the survey's answers in the order they are
// offered, each with the value sent to the backend, the label shown and its icon.

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class AcquisitionSource { google, youtube, tiktok, whatsapp, friend_, school, other };

struct AcquisitionSourceInfo {
    AcquisitionSource source;
    const char *wire;
    QString label;
    char32_t glyph; // line-icon font
};

// The seven answers, in the survey's order.
[[nodiscard]] const QList<AcquisitionSourceInfo> &acquisitionSources();
[[nodiscard]] const AcquisitionSourceInfo &acquisitionSourceInfo(AcquisitionSource source);
[[nodiscard]] QString acquisitionWireValue(AcquisitionSource source);
[[nodiscard]] std::optional<AcquisitionSource> acquisitionSourceFromWire(const QString &wire);

} // namespace kelvra
