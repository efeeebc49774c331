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
//   │  [ XP │ PRECISÃO │ QUESTÕES │ OFENS ] │  stat panel 351 × 78  } centred in
//   │  [ #4 PERNAMBUCO ][ 41/100 CONQ.    ] │  rank strip 351 × 42  } the room left
//   │  [QR] Aponte a câmera …              │  footer
//   └──────────────────────────────────────┘

#include "features/user/profile/player_card_data.h"

#include <QList>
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
    // with; its host is printed under the code.
    PlayerCardWidget(PlayerCardData data, const QString &webOrigin, QWidget *parent = nullptr);

    [[nodiscard]] const PlayerCardData &data() const { return m_data; }
    [[nodiscard]] QString profileAddress() const { return m_profileAddress; }

    // 999 → "999", 1,500 → "1.5K", 2,500,000 → "2.5M" (whole part first, point decimal).
    [[nodiscard]] static QString formatCompact(double value);
    // "87.5%".
    [[nodiscard]] static QString formatAccuracy(double value);
    // The positions of the strip, at most two, in their order of preference.
    [[nodiscard]] static QList<RankEntry> rankEntries(const PlayerCardData &data);

    [[nodiscard]] QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintTopBar(QPainter &p) const;
    void paintTitleRule(QPainter &p) const;
    void paintIdentity(QPainter &p) const;
    void paintStats(QPainter &p) const;
    void paintRanks(QPainter &p) const;
    void paintFooter(QPainter &p) const;

    PlayerCardData m_data;
    QString m_profileAddress;
    QString m_domain;
    QList<RankEntry> m_ranks;
};

} // namespace kelvra
