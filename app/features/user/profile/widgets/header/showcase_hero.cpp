/*
 * Builds the profile header in a phone or a desktop form, picked once in the constructor, and
 * reports the height it needs for a given width. buildMobile and buildDesktop arrange the parts,
 * and the make methods they share create each part from m_params and record it in a member for the
 * getters. A part that does not apply, such as the follow button on the owner's page, leaves its
 * pointer null. The cover lies behind other widgets and so belongs to no layout: resizeEvent
 * places it by hand, along with whatever stands in front of it.
 */
#include "features/user/profile/widgets/header/showcase_hero.h"

#include "core/theme/app_theme.h"
#include "core/user/league/league_skin.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/widgets/profile_type.h"
#include "core/models/emblem_tier.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "core/widgets/profile_level_ring.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/showcase_hero_parts.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kHeroFollowingGlyph = 0xE06C;
constexpr char32_t kHeroFollowGlyph = 0xE13D;
constexpr char32_t kHeroStreakGlyph = 0xE0D2;
constexpr char32_t kHeroRankGlyph = 0xE373;
constexpr char32_t kHeroStateGlyph = 0xE111;
constexpr char32_t kHeroEditGlyph = 0xE1F9;
constexpr char32_t kHeroTitleGlyph = 0xE1D6;
constexpr ui::Rgba kHeroStreakLit{0xFFFF9600};
constexpr ui::Rgba kHeroStreakIdle = ui::color::TextMuted;
constexpr ui::Rgba kHeroRankGold = ui::color::Gold;
constexpr ui::Rgba kHeroMutedTag = ui::color::TextMuted;
constexpr ui::Rgba kHeroFollowingFill = ui::color::Hairline;
constexpr double kHeroEditFill = 0.55;
constexpr double kHeroEditBorder = 0.45;
// An exclusive bound: position 3 is still gold, position 4 is not.
constexpr qint64 kHeroGoldBelow = 4;
// The phone avatar starts at x 16 and is 96 wide, so it ends at 112 and leaves 14 px before the
// text at 126. From y 64 it reaches 160, across the cover's lower edge at 112 and still inside the
// 178 px block.
constexpr int kHeroPhoneAvatarLeft = 16;
constexpr int kHeroPhoneAvatarTop = 64;
constexpr int kHeroPhoneTextLeft = 126;
constexpr int kHeroPhoneTextTop = 120;
constexpr int kHeroPhoneTextRight = 16;
constexpr qreal kHeroPhoneCoverCorner = ui::radius::Px28;
constexpr qreal kHeroWideCorner = ui::radius::Px24;
constexpr int kHeroWidePadding = ui::space::Px32;
constexpr int kHeroWideAvatarGap = ui::space::Px32;
constexpr double kHeroPhoneName = 24;
constexpr double kHeroWideName = 36;
constexpr int kHeroNameMetaGap = ui::space::Px5;
constexpr int kHeroMetaGap = ui::space::Px10;
constexpr qreal kHeroStateIcon = 13;
constexpr int kHeroStateIconGap = ui::space::GapTight;
constexpr int kHeroBadgeGap = ui::space::GapSmall;
constexpr int kHeroBioGap = ui::space::Gap;
constexpr int kHeroBlockGap = ui::space::GapLarge;
constexpr int kHeroWideMetaGap = ui::space::Px6;
constexpr int kHeroWideButtonGap = ui::space::GapLarge;
constexpr int kHeroWideLevelGap = ui::space::Gap;
constexpr int kHeroWideBioLines = 2;
constexpr double kHeroBodySize = 14;

// Plain text matters here because the username and state come from profile data and must show as
// typed, markup characters included.
QLabel *heroLabel(const QString &text, const ProfileTextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    label->setAccessibleName(text);
    return label;
}

} // namespace

QColor heroTitleColor(const ShowcaseIdentity &identity, const QColor &accent)
{
    if (!identity.title)
        return accent;
    // Checked before the tier, so a league title takes the league's colour even when it also
    // carries a tier.
    if (identity.title->isLeague())
        return LeagueSkin::of(identity.league()).primary;
    if (identity.title->tier)
        return tierColor(*identity.title->tier);
    return ui::color::Gold.color();
}

std::pair<QString, QString> splitRankHeadline(const QString &headline)
{
    // For «#3 no SP» the space is at index 2: left(2) gives «#3» and mid(3) gives «no SP». Later
    // spaces stay in the second part.
    const qsizetype space = headline.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {headline, QString()};
    return {headline.left(space), headline.mid(space + 1)};
}

// The params are moved into m_params first, so everything after that, the build methods included,
// must read m_params and not the emptied argument. Both build methods set m_cover and the other
// widgets that resizeEvent uses without a null check, so they have to run before the first resize.
ShowcaseHero::ShowcaseHero(ShowcaseHeroParams params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_params.showcase.identity.displayName());
    if (m_params.wide)
        buildDesktop();
    else
        buildMobile();
}

AvatarFrameRing *ShowcaseHero::makeAvatar(double size, QWidget *parent)
{
    const ShowcaseIdentity &id = m_params.showcase.identity;
    AvatarFrameRingParams p;
    p.userId = id.userId;
    p.name = id.displayName();
    p.avatarConfig = id.avatarConfig;
    p.xp = id.xp;
    p.level = id.level;
    p.size = size;
    p.accent = m_params.accent;
    p.frame = id.frame;
    p.tone = id.frameTone;
    // The tap is passed on only for the owner; on another student's profile it stays empty even if
    // the page supplied an avatar action.
    if (m_params.showcase.isOwner)
        p.onTap = m_params.actions.avatar;
    m_avatar = new AvatarFrameRing(p, parent);
    return m_avatar;
}

QWidget *ShowcaseHero::makeName(double size, QWidget *parent)
{
    const ShowcaseIdentity &id = m_params.showcase.identity;
    UserNameParams n;
    n.name = id.displayName();
    n.nameStyle = id.nameStyle;
    // The third value grows with the font size: -0.84 at the phone's 24 and -1.26 at the desktop's
    // 36.
    n.textStyle = ui::TextStyle{size, ui::FontWeight::Bold, -0.035 * size, 1.0};
    n.color = ui::color::TextPrimary.color();
    n.align = Qt::AlignLeft | Qt::AlignVCenter;
    n.maxLines = 1;
    m_name = new UserNameWidget(n, parent);
    // A zero minimum with the Ignored policy lets a long name shrink to the room it is given
    // instead of widening the whole header. The height is one line of the same font, rounded up so
    // that a fractional height does not cut the glyphs.
    m_name->setMinimumWidth(0);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_name->setFixedHeight(int(std::ceil(QFontMetricsF(ui::font(n.textStyle)).height())));
    return m_name;
}

QWidget *ShowcaseHero::makeMeta(QWidget *parent)
{
    const ShowcaseIdentity &id = m_params.showcase.identity;
    auto *box = new QWidget(parent);
    auto *flow = new ui::FlowLayout(kHeroMetaGap, box);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString user = QStringLiteral("@") + id.username;
    flow->addWidget(heroLabel(user, ProfileType::body(kHeroBodySize), box));
    // Assigned rather than appended, so the list starts with the username and the state, if there
    // is one, follows it.
    m_meta = {user};
    if (id.state) {
        // The pin and the state text share one widget, so the flow layout treats them as a single
        // item and cannot part them.
        auto *state = new QWidget(box);
        auto *row = new QHBoxLayout(state);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kHeroStateIconGap);
        auto *pin = new ui::IconGlyphView(ui::IconGlyph{kHeroStateGlyph, kHeroStateIcon, ui::color::TextMuted.color()}, state);
        pin->setFixedSize(int(kHeroStateIcon), int(kHeroStateIcon));
        row->addWidget(pin);
        row->addWidget(heroLabel(*id.state, ProfileType::body(kHeroBodySize), state));
        flow->addWidget(state);
        m_meta << *id.state;
    }
    return box;
}

// Adds the chips in a fixed order: title if there is one, league in every case, then the featured
// olympiads. m_badges keeps that same order for badges().
QWidget *ShowcaseHero::makeBadges(QWidget *parent)
{
    const ProfileShowcase &s = m_params.showcase;
    const ShowcaseIdentity &id = s.identity;
    auto *box = new QWidget(parent);
    auto *flow = new ui::FlowLayout(kHeroBadgeGap, box);
    flow->setContentsMargins(0, 0, 0, 0);
    auto add = [&](HeroChip *chip) {
        flow->addWidget(chip);
        m_badges << chip;
    };
    if (const auto title = id.titleLabel())
        add(new HeroChip(HeroChip::Kind::title, kHeroTitleGlyph, *title, heroTitleColor(id, m_params.accent), {}, box));
    const LeagueSkin &skin = LeagueSkin::of(id.league());
    add(new HeroChip(HeroChip::Kind::league, skin.icon, QStringLiteral("Liga ") + skin.name, skin.primary, {}, box));
    for (const OlympiadRef &olympiad : s.olympics.featured) {
        // Stays empty when the page gave no olympiad action. Otherwise the lambda holds its own
        // copies of the action and the olympiad, because it runs long after this loop has ended,
        // and it turns the one-argument action into the argument-free tap the chip takes.
        std::function<void()> tap;
        if (m_params.actions.olympiad)
            tap = [action = m_params.actions.olympiad, olympiad] { action(olympiad); };
        add(new HeroChip(HeroChip::Kind::olympiad, std::nullopt, olympiad.shortName, AppTheme::olympiadAccent(olympiad.shortName),
                         tap, box));
    }
    // An owner with no featured olympiads gets a chip that opens the edit screen in their place,
    // provided there is an edit action. It has the olympiad kind too, so that kind in badges()
    // does not prove that an olympiad is featured. Visitors see nothing here.
    if (s.olympics.featured.isEmpty() && s.isOwner && m_params.actions.edit)
        add(new HeroChip(HeroChip::Kind::olympiad, kHeroFollowGlyph, QStringLiteral("Suas olimpíadas"), kHeroMutedTag.color(),
                         m_params.actions.edit, box));
    return box;
}

// Collects two to four cells in the order rank, streak, followers, following. The last two are
// added unconditionally, so the strip is not empty even for a new profile with zero counts.
HeroStatStrip *ShowcaseHero::makeStatStrip(QWidget *parent)
{
    const ProfileShowcase &s = m_params.showcase;
    const ShowcaseHeroActions &a = m_params.actions;
    QList<HeroStatCell *> cells;
    if (s.rank) {
        // A rank without a headline, or with an empty one, adds no cell, so the split below has
        // text to work on.
        if (const auto headline = s.rank->headline(); headline && !headline->text.isEmpty()) {
            const auto [value, label] = splitRankHeadline(headline->text);
            const QColor colour = headline->position < kHeroGoldBelow ? kHeroRankGold.color() : ui::color::TextPrimary.color();
            cells << new HeroStatCell(value, label, kHeroRankGlyph, colour, a.ranking);
        }
    }
    // A streak that has ended or stands at zero is left out. A living one is lit only if the
    // student has studied today, and it has no tap action.
    if (s.streak && s.streak->isAlive() && s.streak->current > 0)
        cells << new HeroStatCell(QString::number(s.streak->current), QStringLiteral("ofensiva"), kHeroStreakGlyph,
                                  (s.streak->studiedToday() ? kHeroStreakLit : kHeroStreakIdle).color());
    const qint64 followers = s.identity.followers;
    // Only exactly 1 takes the singular; 0 reads «0 seguidores».
    cells << new HeroStatCell(QString::number(followers), followers == 1 ? QStringLiteral("seguidor") : QStringLiteral("seguidores"),
                              std::nullopt, ui::color::TextPrimary.color(), a.followers);
    cells << new HeroStatCell(QString::number(s.identity.following), QStringLiteral("seguindo"), std::nullopt,
                              ui::color::TextPrimary.color(), a.following);
    m_strip = new HeroStatStrip(cells, parent);
    return m_strip;
}

// Called only for someone else's profile. Label, icon and fill all follow isFollowing as it was
// when the hero was built; nothing here changes them after a tap, so the page shows the new state
// by building a new hero.
HeroPillButton *ShowcaseHero::makeFollowButton(QWidget *parent)
{
    const bool following = m_params.showcase.identity.isFollowing;
    HeroPillButton::Look look;
    look.icon = following ? kHeroFollowingGlyph : kHeroFollowGlyph;
    look.iconSize = 17;
    look.label = following ? QStringLiteral("Seguindo") : QStringLiteral("Seguir");
    look.background = following ? kHeroFollowingFill.color() : m_params.accent;
    m_follow = new HeroPillButton(look, m_params.followBusy, m_params.actions.follow, parent);
    return m_follow;
}

HeroPillButton *ShowcaseHero::makeEditButton(QWidget *parent)
{
    HeroPillButton::Look look;
    look.icon = kHeroEditGlyph;
    look.iconSize = 16;
    look.label = QStringLiteral("Editar perfil");
    // The fill is partly transparent so that the cover behind the button shows through.
    look.background = ui::withAlpha(ui::color::PageBackground.color(), kHeroEditFill);
    look.border = ui::withAlpha(m_params.accent, kHeroEditBorder);
    m_edit = new HeroPillButton(look, false, m_params.actions.edit, parent);
    return m_edit;
}

// The bio must be set, since it is read without a check; both build methods test it first. A
// maxLines of 0 means no limit, which the phone form uses, while the desktop form passes 2.
HeroWrappedText *ShowcaseHero::makeBio(int maxLines, QWidget *parent)
{
    const ProfileTextStyle body = ProfileType::body(kHeroBodySize);
    m_bio = new HeroWrappedText(*m_params.showcase.identity.bio, body.font(), body.color, body.lineHeightPixels(), maxLines, parent);
    return m_bio;
}

void ShowcaseHero::buildMobile()
{
    const ProfileShowcase &s = m_params.showcase;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // This block has no layout of its own, because its children overlap; resizeEvent gives them
    // their places. Siblings stack in creation order, so the cover is made first and the avatar
    // and the text come out on top of it.
    m_top = new QWidget(this);
    m_top->setFixedHeight(kPhoneTop);
    ProfileCoverView::Settings cover{s.identity.coverTheme, m_params.accent, kPhoneCover, kPhoneFalloff,
                                     CoverCorners{0, 0, kHeroPhoneCoverCorner, kHeroPhoneCoverCorner}};
    m_cover = new ProfileCoverView(cover, m_top);
    makeAvatar(kPhoneAvatar, m_top);
    m_identity = new QWidget(m_top);
    auto *identity = new QVBoxLayout(m_identity);
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(kHeroNameMetaGap);
    identity->addWidget(makeName(kHeroPhoneName, m_identity));
    identity->addWidget(makeMeta(m_identity));
    // The stretch takes up what is left of the block's height and keeps the name and identity line
    // together at the top.
    identity->addStretch(1);
    column->addWidget(m_top);

    column->addWidget(makeBadges(this));
    if (s.identity.bio) {
        // The gap is added only along with the bio, so a profile without one does not get two gaps
        // in a row.
        column->addSpacing(kHeroBioGap);
        column->addWidget(makeBio(0, this));
    }
    column->addSpacing(kHeroBlockGap);
    column->addWidget(makeStatStrip(this));
    column->addSpacing(kHeroBlockGap);
    if (s.isOwner) {
        m_levelLine = new HeroLevelLine(s.identity.level, s.identity.xp, m_params.accent, this);
        column->addWidget(m_levelLine);
    } else {
        HeroPillButton *follow = makeFollowButton(this);
        // Lets the button fill the full width of the phone column; the desktop form leaves the
        // button's own policy alone.
        follow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(follow);
    }
}

void ShowcaseHero::buildDesktop()
{
    const ProfileShowcase &s = m_params.showcase;
    ProfileCoverView::Settings cover{s.identity.coverTheme, m_params.accent, kWideCover, kWideFalloff,
                                     CoverCorners{kHeroWideCorner, kHeroWideCorner, kHeroWideCorner, kHeroWideCorner}};
    m_cover = new ProfileCoverView(cover, this);
    // The hero itself has no layout in this form. The row lives in m_content so that it can lie
    // over the cover, and both are placed by placeWide.
    m_content = new QWidget(this);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(kHeroWidePadding, kHeroWidePadding, kHeroWidePadding, kHeroWidePadding);
    row->setSpacing(kHeroWideAvatarGap);
    row->addWidget(makeAvatar(kWideAvatar, m_content), 0, Qt::AlignVCenter);

    auto *textBox = new QWidget(m_content);
    auto *text = new QVBoxLayout(textBox);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    auto *nameRow = new QHBoxLayout();
    nameRow->setSpacing(kHeroWideButtonGap);
    // The stretch gives the name all the width the button does not need, which pushes the button
    // to the right edge.
    nameRow->addWidget(makeName(kHeroWideName, textBox), 1);
    // An owner without an edit action gets no button, and the name then has the whole row.
    if (!s.isOwner)
        nameRow->addWidget(makeFollowButton(textBox), 0, Qt::AlignVCenter);
    else if (m_params.actions.edit)
        nameRow->addWidget(makeEditButton(textBox), 0, Qt::AlignVCenter);
    text->addLayout(nameRow);
    text->addSpacing(kHeroWideMetaGap);
    text->addWidget(makeMeta(textBox));
    text->addSpacing(kHeroBioGap);
    text->addWidget(makeBadges(textBox));
    if (s.identity.bio) {
        text->addSpacing(kHeroBioGap);
        text->addWidget(makeBio(kHeroWideBioLines, textBox));
    }
    text->addSpacing(kHeroBlockGap);
    // The strip and the level line share this box so that one maximum width of 520 holds for both
    // and their edges line up.
    auto *stats = new QWidget(textBox);
    stats->setMaximumWidth(kStripMaxWidth);
    auto *statsColumn = new QVBoxLayout(stats);
    statsColumn->setContentsMargins(0, 0, 0, 0);
    statsColumn->setSpacing(0);
    statsColumn->addWidget(makeStatStrip(stats));
    if (s.isOwner) {
        statsColumn->addSpacing(kHeroWideLevelGap);
        m_levelLine = new HeroLevelLine(s.identity.level, s.identity.xp, m_params.accent, stats);
        statsColumn->addWidget(m_levelLine);
    }
    text->addWidget(stats);
    row->addWidget(textBox, 1, Qt::AlignVCenter);
    // Keeps the cover behind m_content whatever order the two are created in.
    m_cover->lower();
}

QList<HeroStatCell *> ShowcaseHero::statCells() const
{
    return m_strip ? m_strip->cells() : QList<HeroStatCell *>{};
}

// The phone form asks its own layout, where the top block counts as a fixed 178 px. The desktop
// form has no layout on the hero, so it asks the one in m_content, padding included, and goes no
// lower than the cover's 280: a content height of 240 gives 280, one of 310 gives 310.
int ShowcaseHero::heightForWidth(int width) const
{
    if (!m_params.wide)
        return layout()->totalHeightForWidth(width);
    const int content = m_content->layout()->totalHeightForWidth(width);
    return std::max(int(kWideCover), content);
}

// Height depends on width, so the hint assumes a typical width for each form and works out the
// height from it.
QSize ShowcaseHero::sizeHint() const
{
    const int w = m_params.wide ? 1024 : 390;
    return {w, heightForWidth(w)};
}

void ShowcaseHero::resizeEvent(QResizeEvent *)
{
    if (m_params.wide) {
        placeWide();
        return;
    }
    const int w = width();
    m_cover->setGeometry(0, 0, w, int(kPhoneCover));
    // The ring widget extends past the avatar by kOverflow, so it is moved up and left by that
    // much to bring the avatar itself to 16, 64.
    m_avatar->move(kHeroPhoneAvatarLeft - ProfileLevelRing::kOverflow, kHeroPhoneAvatarTop - ProfileLevelRing::kOverflow);
    // At a width of 390 the text gets 390 - 126 - 16 = 248 px and a height of 178 - 120 = 58.
    // Below 142 px the difference would be negative, so it is held at zero.
    m_identity->setGeometry(kHeroPhoneTextLeft, kHeroPhoneTextTop, std::max(0, w - kHeroPhoneTextLeft - kHeroPhoneTextRight),
                            kPhoneTop - kHeroPhoneTextTop);
}

// Stretches the cover over the whole hero and centres the content row on it vertically.
void ShowcaseHero::placeWide()
{
    const int w = width();
    const int h = height();
    ProfileCoverView::Settings cover = m_cover->settings();
    // The cover keeps its height in its settings as well as in its geometry, so both must follow
    // the hero. The settings are replaced only when the height has really changed, not on a resize
    // that alters the width alone.
    if (cover.height != h) {
        cover.height = h;
        m_cover->setSettings(cover);
    }
    m_cover->setGeometry(0, 0, w, h);
    // Capped at the hero's height so that the offset below cannot be negative. With a height of
    // 280 and content of 240 the row starts at y 20; content that needs more than the hero has
    // starts at 0 and gets the full height.
    const int content = std::min(h, m_content->layout()->totalHeightForWidth(w));
    m_content->setGeometry(0, (h - content) / 2, w, content);
}

} // namespace kelvra

#include "moc_showcase_hero.cpp"
