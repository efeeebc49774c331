#pragma once
// The one line of praise on the player card: the fifteen rules, each earning at most one
// highlight from the card's record, ranked by weight (highest first, ties in rule order)
// with the fallback "Construindo a jornada olímpica" always last. The rules are a table
// of (rule, function) rows so the order reads in one place.

#include "core/models/player_card_data.h"
#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct CardHighlight {
    ui::IconRef icon;
    QString label;
    QColor color;
    int weight = 0;

    using Rule = std::optional<CardHighlight> (*)(const PlayerCardData &);
    struct NamedRule {
        const char *name;
        Rule rule;
    };

    // Every highlight the record earns, highest weight first, the fallback last.
    [[nodiscard]] static QList<CardHighlight> rank(const PlayerCardData &data);
    // The first of rank: the highlight the card shows. Never empty.
    [[nodiscard]] static CardHighlight pick(const PlayerCardData &data);
    [[nodiscard]] static CardHighlight fallback();
    // The fifteen rules, in their order.
    [[nodiscard]] static const QList<NamedRule> &rules();
};

} // namespace kelvra
