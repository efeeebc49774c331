#pragma once
// The player card: a fixed 400 × 640 picture of one student in the colours of the
// league skin: top bar with the wordmark and league plate, the portrait in a ring, the
// league's title between two hairlines, the name and user name, the four-stat panel,
// the strip of up to two positions, and a footer with the QR code of the public profile.
//
//   ┌──────────────── 400 ────────────────┐
//   │ [icon][Kelvra]        (◇ DIAMANTE │◆◆)│  top bar
//   │              (portrait)              │  hero 178
//   │ ────────── VETERANO ──────────       │  title rule
//   │            Name / @user              │  identity
//   │      (★ #4 do Brasil em XP)          │  highlight ribbon
//   │  [ XP │ PRECISÃO │ QUESTÕES │ OFENS ] │  stat panel 351 × 78  } centred in
//   │  [ #4 PERNAMBUCO ][ 41/100 CONQ.    ] │  rank strip 351 × 42  } the room left
//   │  [QR] Aponte a câmera …              │  footer
//   └──────────────────────────────────────┘
//
// The backdrop art and the portrait's halo are CardBackdropPainter and CardHaloPainter;
// the portrait is the level ring. When first shown, the parts come in one after the
// other (top bar, portrait, title rule, identity, ribbon, the four stats, strip, footer)
// while the stat values count up; the backdrop and the stat panel's box stay still.

#include "core/widgets/player_card/card_highlight.h"
#include "core/models/player_card_data.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QPainterPath>
#include <QWidget>

namespace kelvra {

class PlayerCardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{400, 640};

    struct RankEntry {
        char32_t icon;
        QString value;
        QString label;
        bool operator==(const RankEntry &) const = default;
    };

    // webOrigin: the web application's address that the QR code's profile link starts
    // with; its host is printed under the code. Without one the code carries the profile's
    // app link (ProfileLinks) and no address is printed.
    PlayerCardWidget(PlayerCardData data, const QString &webOrigin, QWidget *parent = nullptr);

    [[nodiscard]] const PlayerCardData &data() const { return m_data; }
    [[nodiscard]] QString profileAddress() const { return m_profileAddress; }
    [[nodiscard]] const CardHighlight &highlight() const { return m_highlight; }
    // The public profile's address: webOrigin + "/profile/" + the username as one path
    // segment (percent-encoded).
    [[nodiscard]] static QString profileAddressFor(const QString &webOrigin, const QString &username);

    // The entrance of the parts: milliseconds since the card was first shown, up to kEntrance.
    static constexpr int kEntrance = 1140;
    [[nodiscard]] double entranceElapsed() const { return m_clock.value(); }
    [[nodiscard]] bool entering() const { return m_clock.animating(); }
    // A part's state at `elapsed` ms: its opacity, its shift as a share of its height and its scale.
    struct PartFrame {
        double opacity = 1;
        double slide = 0;
        double scale = 1;
        double scaleX = 1;
    };
    enum class Part { topBar, hero, titleRule, identity, ribbon, stat0, stat1, stat2, stat3, rankStrip, footer };
    [[nodiscard]] static PartFrame partAt(Part part, double elapsed);
    // The stat values' count-up share (0..1) at `elapsed` ms.
    [[nodiscard]] static double countUpAt(double elapsed);

    // 999 → "999", 1.500 → "1,5 mil", 2.500.000 → "2,5 mi" (the whole part first).
    [[nodiscard]] static QString formatCompact(double value);
    // "87,5%".
    [[nodiscard]] static QString formatAccuracy(double value);
    // The positions of the strip, at most two, in their order of preference.
    [[nodiscard]] static QList<RankEntry> rankEntries(const PlayerCardData &data);

    [[nodiscard]] QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void paintTopBar(QPainter &p) const;
    void paintTitleRule(QPainter &p) const;
    void paintIdentity(QPainter &p) const;
    void paintRibbon(QPainter &p) const;
    void paintStats(QPainter &p) const;
    void paintRanks(QPainter &p) const;
    void paintFooter(QPainter &p) const;

    PlayerCardData m_data;
    QString m_profileAddress;
    QString m_domain;
    QPainterPath m_namePath;
    QList<RankEntry> m_ranks;
    CardHighlight m_highlight;
    QWidget *m_hero = nullptr;
    QWidget *m_qr = nullptr;
    ui::ValueAnimation m_clock{0};
    bool m_shownOnce = false;
};

} // namespace kelvra
