#pragma once
// The own profile page's way to the player card: a glow card in the colour of the league
// of the student's level (a diagonal from the colour to the colour 55 % toward the dark
// base), with the league's icon in an emblem and as watermark, "LIGA <TIER>", "Sua Carta
// Kelvra", the level line and a "Ver carta" pill. Text, emblem and pill are dark on the
// light league colours (WCAG luminance above 0.45) and white on bronze and mestre. A tap
// opens the card screen.
//
//   ┌──────────────────────────────────────────────┐
//   │ [emb]  LIGA OURO                  (Ver carta →)│
//   │        Sua Carta Kelvra                        │
//   │        Nível 12. Veja como ela está e …        │
//   └──────────────────────────────────────────────┘

#include "core/user/league/league_tier.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace kelvra {

class GlowCard;

struct BannerTierLook {
    QColor color;
    QString title;
    char32_t icon; // a glyph of the line-icon font
};

class PlayerCardEntryBanner : public QWidget {
    Q_OBJECT
public:
    // onOpen: none opens the card screen from this banner.
    PlayerCardEntryBanner(int level, bool isDesktop, std::function<void()> onOpen = {}, QWidget *parent = nullptr);

    [[nodiscard]] static BannerTierLook lookOf(LeagueTier tier);
    // 0xFF1A1A1A on a colour of luminance above 0.45, white otherwise.
    [[nodiscard]] static QColor foregroundOn(const QColor &color);

    [[nodiscard]] LeagueTier tier() const { return m_tier; }
    [[nodiscard]] QColor foreground() const { return m_foreground; }
    [[nodiscard]] QString eyebrow() const;
    [[nodiscard]] QString body() const;
    [[nodiscard]] GlowCard *card() const { return m_card; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_level;
    bool m_desktop;
    LeagueTier m_tier;
    QColor m_foreground;
    GlowCard *m_card = nullptr;
};

} // namespace kelvra
