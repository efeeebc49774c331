#pragma once
// The three portrait styles of the avatar image service — "Retratos" (coloured
// portraits, segment "tovik"), "Peeps" (hand-drawn figures, "open-peeps") and "Lorelei"
// (black-and-white line art, "lorelei") — with the values each part takes and how
// likely an optional part is when the request leaves it open.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kelvra::backend::avatar_art {

struct StyleSpec {
    QString segment;
    QString name; // the style as the configuration names it ("openPeeps")
    // In the generator's fixed order of picks.
    QList<QPair<QString, QStringList>> choices;
    // On/off keys ("glassesProbability") with the chance in per cent that the part shows.
    QList<QPair<QString, int>> switches;
};

// The style of a path segment; null for an unknown one.
[[nodiscard]] const StyleSpec *styleForSegment(const QString &segment);
[[nodiscard]] QList<const StyleSpec *> allStyles();

// The portrait's elements (no <svg> wrapper) for the chosen value of every choice key and
// the optional parts (switch key without "Probability") that show. Every part sits in a
// group "<key>-<value>".
[[nodiscard]] QString drawPortrait(const StyleSpec &style, const QHash<QString, QString> &picks,
                                   const QHash<QString, bool> &shown);

} // namespace kelvra::backend::avatar_art
