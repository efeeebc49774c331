#pragma once
// The first block of a profile page: the cover with the framed avatar, the name, the
// identity line, the badges (title, league, featured olympiads), the bio, the stat strip
// (rank, streak, followers, following) and, by whose profile it is, the level line, the
// follow button or the edit button. It holds no state and calls no service: the page
// builds it from the showcase and hands in every action; a change is a new hero.
//
// Phone (wide off):                          Desktop (wide on, the page's width ≥ 700):
//   ┌ cover 112, bottom corners 28 ───┐       ┌ cover fills the block, corners 24 ─────────┐
//   │ (avatar 96)                     │       │ (avatar 144)  Name ·········· [Seguir]     │
//   │ at 16,64   Name / @user · state │178    │               @user · state                │
//   ├─────────────────────────────────┤       │               [title][liga][OBMEP]         │
//   │ [title][liga][OBMEP]            │       │               bio (2 lines)                │
//   │ bio (no line limit)             │       │               [ strip ≤ 520 ]              │
//   │ [ #3 no SP │ 6 │ 8 │ 5 ]        │       │               [ level line ]  (own)        │
//   │ level line (own) / [ Seguir ]   │       └────────────────────────────────────────────┘
//   └─────────────────────────────────┘
// The phone form has no edit button: "Suas olimpíadas" leads to the edit screen there.

#include "features/user/profile/models/olympiad_ref.h"
#include "features/user/profile/models/profile_showcase.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace kelvra {

class AvatarFrameRing;
class HeroChip;
class HeroLevelLine;
class HeroPillButton;
class HeroStatCell;
class HeroStatStrip;
class HeroWrappedText;
class ProfileCoverView;
class UserNameWidget;

struct ShowcaseHeroActions {
    std::function<void()> follow{};    // another student's profile only
    std::function<void()> followers{};
    std::function<void()> following{};
    std::function<void()> avatar{};    // the own profile only
    std::function<void()> edit{};      // the own profile only
    std::function<void()> ranking{};
    std::function<void(const OlympiadRef &)> olympiad{};
};

struct ShowcaseHeroParams {
    ProfileShowcase showcase{};
    QColor accent{0xFF8B45A3};
    bool wide = false;
    bool followBusy = false;
    ShowcaseHeroActions actions{};
};

// The title chip's colour: the accent without a title, the league metal for "liga", the
// emblem tier's colour (gold without a tier) for any other title.
[[nodiscard]] QColor heroTitleColor(const ShowcaseIdentity &identity, const QColor &accent);
// A rank headline split at its first space: «#3» and «no SP»; no space: all value.
[[nodiscard]] std::pair<QString, QString> splitRankHeadline(const QString &headline);

class ShowcaseHero : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhoneTop = 178;
    static constexpr double kPhoneCover = 112;
    static constexpr double kPhoneFalloff = 0.17;
    static constexpr double kPhoneAvatar = 96;
    static constexpr double kWideCover = 280;
    static constexpr double kWideFalloff = 0.12;
    static constexpr double kWideAvatar = 144;
    static constexpr int kStripMaxWidth = 520;

    static constexpr int kWideFrom = 700;

    explicit ShowcaseHero(ShowcaseHeroParams params, QWidget *parent = nullptr);

    // The wide flag for the width the profile has: the desktop form from 700 px.
    [[nodiscard]] static bool wideAt(int availableWidth) { return availableWidth >= kWideFrom; }

    [[nodiscard]] const ShowcaseHeroParams &params() const { return m_params; }
    [[nodiscard]] bool isWide() const { return m_params.wide; }

    [[nodiscard]] ProfileCoverView *cover() const { return m_cover; }
    [[nodiscard]] AvatarFrameRing *avatar() const { return m_avatar; }
    [[nodiscard]] UserNameWidget *nameView() const { return m_name; }
    // The identity line's texts in order: «@user», then the state when there is one.
    [[nodiscard]] QStringList metaTexts() const { return m_meta; }
    [[nodiscard]] const QList<HeroChip *> &badges() const { return m_badges; }
    [[nodiscard]] HeroWrappedText *bio() const { return m_bio; }
    [[nodiscard]] HeroStatStrip *statStrip() const { return m_strip; }
    [[nodiscard]] QList<HeroStatCell *> statCells() const;
    [[nodiscard]] HeroLevelLine *levelLine() const { return m_levelLine; }
    [[nodiscard]] HeroPillButton *followButton() const { return m_follow; }
    [[nodiscard]] HeroPillButton *editButton() const { return m_edit; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMobile();
    void buildDesktop();
    AvatarFrameRing *makeAvatar(double size, QWidget *parent);
    QWidget *makeName(double size, QWidget *parent);
    QWidget *makeMeta(QWidget *parent);
    QWidget *makeBadges(QWidget *parent);
    HeroStatStrip *makeStatStrip(QWidget *parent);
    HeroPillButton *makeFollowButton(QWidget *parent);
    HeroPillButton *makeEditButton(QWidget *parent);
    HeroWrappedText *makeBio(int maxLines, QWidget *parent);
    void placeWide();

    ShowcaseHeroParams m_params;
    ProfileCoverView *m_cover = nullptr;
    AvatarFrameRing *m_avatar = nullptr;
    UserNameWidget *m_name = nullptr;
    QStringList m_meta;
    QList<HeroChip *> m_badges;
    HeroWrappedText *m_bio = nullptr;
    HeroStatStrip *m_strip = nullptr;
    HeroLevelLine *m_levelLine = nullptr;
    HeroPillButton *m_follow = nullptr;
    HeroPillButton *m_edit = nullptr;
    QWidget *m_top = nullptr;     // the phone's 178-px block
    QWidget *m_identity = nullptr; // the phone's name and identity line over the cover
    QWidget *m_content = nullptr; // the desktop's row in front of the cover
};

} // namespace kelvra
