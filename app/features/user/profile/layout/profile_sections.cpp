/*
 * Decides which profile sections exist for the current viewer and puts them in order for phone or
 * desktop. Each builder reads the controller's showcase and returns a new widget, or nullptr when
 * the section has no place on this page; mobile() and desktop() call the builders, and pair() and
 * stack() join the results and pass over the nulls. Ownership steers most of the choices: some
 * sections are for the owner alone, and others carry a mark when the owner has hidden them from
 * visitors. Callbacks capture copies of the actions or a guarded controller, so the widgets do not
 * need this object after it is gone.
 */
#include "features/user/profile/layout/profile_sections.h"

#include "core/theme/app_theme.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/render_matched_height_row.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/player_card/player_card_entry_banner.h"
#include "features/user/profile/widgets/analysis/performance_section.h"
#include "features/user/profile/widgets/boards/achievements_board.h"
#include "features/user/profile/widgets/boards/emblem_shelf.h"
#include "features/user/profile/widgets/boards/glory_board.h"
#include "features/user/profile/widgets/boards/olympics_board.h"
#include "features/user/profile/widgets/boards/records_board.h"
#include "features/user/profile/widgets/boards/showcase_boards.h"
#include "features/user/profile/widgets/header/showcase_hero.h"
#include "features/user/profile/widgets/profile_empty_path.h"
#include "features/user/profile/widgets/profile_section_title.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kSectionsTitleGap = 12;
constexpr int kSectionsActivityGap = 10;
constexpr char32_t kMemberSinceGlyph = 0xE087;
constexpr qreal kMemberSinceIcon = 14;
constexpr int kMemberSinceGap = 6;
constexpr int kMemberSincePad = 8;

// A heading row (title and, when asked, the only-you badge), then 12 px, then the body.
QWidget *sectionsTitled(ProfileSectionTitle *title, bool onlyYou, QWidget *body)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(ui::space::GapSmall);
    head->addWidget(title, 1);
    if (onlyYou)
        head->addWidget(new OnlyYouBadge, 0, Qt::AlignBottom);
    column->addLayout(head);
    column->addSpacing(kSectionsTitleGap);
    column->addWidget(body);
    return box;
}

// A name the widget has already set for itself is kept, and null passes straight through, so a
// builder's result can be wrapped without a test.
QWidget *sectionsNamed(QWidget *w, const char *name)
{
    if (w && w->objectName().isEmpty())
        w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

ProfileSections::ProfileSections(ProfileController *controller, bool wide, ProfileSectionActions actions)
    : m_ctrl(controller), m_wide(wide), m_actions(std::move(actions))
{
}

// Dereferences the showcase without a test, and nearly every builder goes through here. The caller
// must make sure one is loaded, as ProfileLayout::rebuild does.
const ProfileShowcase &ProfileSections::showcase() const
{
    return *m_ctrl->showcase();
}

bool ProfileSections::owner() const
{
    return showcase().isOwner;
}

const ShowcaseVisibility &ProfileSections::vis() const
{
    return showcase().visibility;
}

QColor ProfileSections::accent() const
{
    return AppTheme::resolveAccent(showcase().identity.accentColor.value_or(QString()));
}

QString ProfileSections::username() const
{
    return showcase().identity.username;
}

// A missing stats or focus block counts as no activity. With 0 XP, no stats and 0 focus seconds
// the profile is empty; a single answered question is enough to end that. The result switches the
// owner between the starter path and the next step card, and also holds back the week pulse.
bool ProfileSections::isEmptyProfile() const
{
    const ProfileShowcase &s = showcase();
    return s.identity.xp == 0 && (!s.stats || s.stats->questions == 0) && (!s.focus || s.focus->totalSeconds == 0);
}

void ProfileSections::push(const QString &location) const
{
    if (m_actions.push)
        m_actions.push(location);
}

// The owner goes to the general achievements page, a visitor to the one of the profile in view:
// for the username "user1" that is "/profile/user1/conquistas".
QString ProfileSections::seeAllRoute() const
{
    return owner() ? QStringLiteral("/achievements") : QStringLiteral("/profile/") + username() + QStringLiteral("/conquistas");
}

// A slice without an id falls back to the unfiltered question list, and the enem kind ignores the
// id. Being static, it can be called from the callback in performance() without holding this
// object. The last return covers a value outside the enumerators.
QString ProfileSections::practiceRoute(const PerformanceSlice &slice)
{
    switch (slice.kind) {
    case PerformanceKind::olympiad:
        return slice.id ? QStringLiteral("/questions?olympiad=") + *slice.id : QStringLiteral("/questions");
    case PerformanceKind::enem:
        return QStringLiteral("/enem");
    case PerformanceKind::subject:
        return slice.id ? QStringLiteral("/questions?subject=") + *slice.id : QStringLiteral("/questions");
    }
    return QStringLiteral("/questions");
}

QWidget *ProfileSections::hero() const
{
    const QString user = username();
    // Makes a click handler for a fixed route. It copies the actions, since the handler runs long
    // after this object has gone, and an unset push makes the click do nothing.
    const auto go = [a = m_actions](QString location) {
        return [a, location] {
            if (a.push)
                a.push(location);
        };
    };
    ShowcaseHeroParams p;
    p.showcase = showcase();
    p.accent = accent();
    p.wide = m_wide;
    p.followBusy = m_ctrl->followBusy();
    const QString base = QStringLiteral("/profile/") + user;
    // Follow is set for visitors only, avatar and edit for the owner only. The handlers that do
    // not apply are left unset in the parameters given to the hero.
    if (!owner()) {
        QPointer<ProfileController> ctrl = m_ctrl;
        p.actions.follow = [ctrl] {
            if (ctrl)
                fireAndForget(ctrl->toggleFollow(), "profile follow");
        };
    } else {
        p.actions.avatar = go(base + QStringLiteral("/avatar"));
        p.actions.edit = go(base + QStringLiteral("/edit"));
    }
    p.actions.followers = go(base + QStringLiteral("/seguidores"));
    p.actions.following = go(base + QStringLiteral("/seguindo"));
    p.actions.ranking = go(QStringLiteral("/ranking"));
    p.actions.olympiad = [a = m_actions](const OlympiadRef &o) {
        if (a.push)
            a.push(QStringLiteral("/olimpiadas/") + o.slug);
    };
    return new ShowcaseHero(std::move(p));
}

// Shares its condition with nextStep(): an owner gets exactly one of the two, a visitor neither.
QWidget *ProfileSections::emptyPath() const
{
    return owner() && isEmptyProfile() ? new ProfileEmptyPath(accent()) : nullptr;
}

QWidget *ProfileSections::nextStep() const
{
    if (!owner() || isEmptyProfile())
        return nullptr;
    const ProfileNextStep step = ProfileNextStep::decide(m_ctrl->breakdown(), showcase());
    // The first test matters when the step has no mission: an absent code could otherwise compare
    // equal to an absent claim and mark the card as busy.
    const bool busy = step.missionCode && m_ctrl->claimingCode() == step.missionCode;
    QPointer<ProfileController> ctrl = m_ctrl;
    auto push = m_actions.push;
    // A mission code takes precedence over a route: a step with both claims the mission and does
    // not navigate. A step with neither does nothing when clicked.
    std::function<void()> action = [ctrl, push, step] {
        if (step.missionCode) {
            if (ctrl)
                fireAndForget(ctrl->claimMission(*step.missionCode), "profile next step claim");
        } else if (step.route && push) {
            push(*step.route);
        }
    };
    return new NextStepCard(step, m_wide, std::move(action), busy);
}

QWidget *ProfileSections::playerCard() const
{
    return owner() ? sectionsNamed(new PlayerCardEntryBanner(int(showcase().identity.level), m_wide), "PlayerCardEntryBanner")
                   : nullptr;
}

// A visitor gets no shelf when no emblem is on show. The owner still gets the empty one, because
// the pick action is offered there.
QWidget *ProfileSections::shelf() const
{
    const auto &block = showcase().achievements;
    if (!block || (!owner() && block->showcase.isEmpty()))
        return nullptr;
    std::function<void()> pick;
    if (owner() && m_actions.pickEmblems) {
        // The block is a reference into the controller's showcase; the callback takes its own copy
        // so that it does not depend on that data staying in place.
        const ShowcaseAchievements copy = *block;
        pick = [pickEmblems = m_actions.pickEmblems, copy] { pickEmblems(copy); };
    }
    const QString seeAll = seeAllRoute();
    // The third argument marks a section that the owner sees but has hidden from others. It needs
    // both owner() and the switched-off setting, so it is false for visitors whatever the setting
    // is. The other boards use the same pattern.
    return new EmblemShelf(*block, owner(), owner() && !vis().achievements, accent(), std::move(pick),
                           [push = m_actions.push, seeAll] {
                               if (push)
                                   push(seeAll);
                           });
}

// Needs an owner, week data and a profile with some activity. Even then pulse() may yield no
// value, and the section is left out.
QWidget *ProfileSections::weekPulse() const
{
    if (!owner() || !showcase().week || isEmptyProfile())
        return nullptr;
    const auto pulse = showcase().pulse();
    return pulse ? new WeekPulseBoard(*pulse, accent(), m_wide) : nullptr;
}

// Only the owner sees missions, which is why the heading below is built without the only-you
// badge.
QWidget *ProfileSections::missions() const
{
    const auto &m = showcase().missions;
    if (!owner() || !m || m->isEmpty())
        return nullptr;
    QPointer<ProfileController> ctrl = m_ctrl;
    auto *title = new ProfileSectionTitle(QStringLiteral("Missões"), QStringLiteral("O que fecha esta semana"), accent(),
                                          new MissionsSummary(*m));
    auto *board = new WeeklyMissionsBoard(*m, m_ctrl->claimingCode(), accent(), m_wide, [ctrl](const QString &code) {
        if (ctrl)
            fireAndForget(ctrl->claimMission(code), "profile claim");
    });
    return sectionsNamed(sectionsTitled(title, false, board), "MissionsSection");
}

QWidget *ProfileSections::glory() const
{
    const ProfileShowcase &s = showcase();
    if (!GloryBoard::hasContent(s.rank, s.focus))
        return nullptr;
    // The board joins rankings and records, so the hidden mark needs both settings off. With
    // rankings visible and records hidden it stays false.
    return new GloryBoard(s.rank, s.focus, owner(), owner() && !vis().rankings && !vis().records,
                          [push = m_actions.push] {
                              if (push)
                                  push(QStringLiteral("/ranking"));
                          });
}

QWidget *ProfileSections::olympics() const
{
    const ProfileShowcase &s = showcase();
    if (!OlympicsBoard::hasContent(s.olympics, owner()))
        return nullptr;
    OlympicsBoardActions actions;
    // The four edit handlers are set together or not at all: one missing action leaves the board
    // without any of them. The add handlers call the same editors as the edit handlers, with no
    // existing entry.
    if (owner() && m_actions.editMedal && m_actions.editGoal) {
        const auto medal = m_actions.editMedal;
        const auto goal = m_actions.editGoal;
        actions.addMedal = [medal] { medal(std::nullopt); };
        actions.editMedal = [medal](const OlympicMedal &m) { medal(m); };
        actions.addGoal = [goal] { goal(std::nullopt); };
        actions.editGoal = [goal](const ProfileGoal &g) { goal(g); };
    }
    // Unlike the other boards, this one receives the two hidden flags without owner() mixed in;
    // ownership is passed beside them as a separate argument.
    return new OlympicsBoard(s.olympics, owner(), !vis().medals, !vis().goals, accent(), std::move(actions));
}

QWidget *ProfileSections::records() const
{
    const ProfileShowcase &s = showcase();
    if ((!s.records && !s.focus && !s.stats) || !RecordsBoard::hasContent(s.records, s.focus, s.stats))
        return nullptr;
    return new RecordsBoard(s.records, s.focus, s.stats, owner(), owner() && !vis().records, accent());
}

// Progress alone is enough to show the board: with 0 unlocked but one achievement in the near list
// it is still built. It is left out only when both are lacking.
QWidget *ProfileSections::achievements() const
{
    const auto &block = showcase().achievements;
    if (!block || (block->unlocked <= 0 && block->near.isEmpty()))
        return nullptr;
    const QString seeAll = seeAllRoute();
    return new AchievementsBoard(*block, owner(), owner() && !vis().achievements, accent(), [push = m_actions.push, seeAll] {
        if (push)
            push(seeAll);
    });
}

QWidget *ProfileSections::performance() const
{
    const auto &b = m_ctrl->breakdown();
    if (!b || !b->visible || !b->hasAnyData())
        return nullptr;
    PerformanceSectionParams p;
    p.breakdown = *b;
    p.accent = accent();
    p.isOwner = owner();
    // Visitors get no practice handler, so the routes of practiceRoute are reached only from the
    // owner's own page.
    if (owner())
        p.onPractice = [push = m_actions.push](const PerformanceSlice &slice) {
            if (push)
                push(practiceRoute(slice));
        };
    auto *title = new ProfileSectionTitle(QStringLiteral("Desempenho"),
                                          owner() ? QStringLiteral("Onde você acerta e onde não")
                                                  : QStringLiteral("Onde acerta e onde não"),
                                          accent());
    // Here one hidden setting is enough for the badge: stats visible and performance hidden still
    // shows it, whereas glory() asks for both of its settings to be off.
    return sectionsNamed(sectionsTitled(title, owner() && (!vis().stats || !vis().performance), new PerformanceSection(std::move(p))),
                         "PerformanceBlock");
}

// The heatmap is the condition for the whole section, so without it the XP chart is not shown
// either, even when a comparison exists. With both, the wide form sets them side by side with
// weights 3 and 2, and the phone form stacks them 10 px apart.
QWidget *ProfileSections::activity() const
{
    const ProfileShowcase &s = showcase();
    if (!s.heatmap)
        return nullptr;
    QWidget *content = new ProfileActivityHeatmap(*s.heatmap);
    const auto &cmp = m_ctrl->xpComparison();
    if (cmp && cmp->showChart()) {
        // The owner's chart is given an empty name; a visitor's gets the username of the profile.
        auto *chart = new ProfileXpChart(*cmp, owner() ? QString() : username(), m_wide, accent());
        if (m_wide) {
            content = pair(content, chart, 3, 2);
        } else {
            auto *col = new QWidget;
            auto *v = new QVBoxLayout(col);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(kSectionsActivityGap);
            v->addWidget(content);
            v->addWidget(chart);
            content = col;
        }
    }
    auto *title = new ProfileSectionTitle(QStringLiteral("Atividade"), QStringLiteral("Os dias em que apareceu"), accent());
    return sectionsNamed(sectionsTitled(title, owner() && !vis().heatmap, content), "ActivitySection");
}

QWidget *ProfileSections::memberSince() const
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("MemberSince"));
    const QString since = showcase().identity.memberSince();
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, kMemberSincePad, 0, kMemberSincePad);
    row->setSpacing(kMemberSinceGap);
    // Without a date the box is still returned, holding only its 8 px of padding above and below,
    // so this builder never yields null and the page always ends with this entry.
    if (since.isEmpty())
        return box;
    const QString text = QStringLiteral("No Kelvra desde ") + since;
    box->setAccessibleName(text);
    row->addStretch(1);
    auto *icon = new ui::IconGlyphView({kMemberSinceGlyph, kMemberSinceIcon, ui::color::TextMuted});
    icon->setFixedSize(int(kMemberSinceIcon), int(kMemberSinceIcon));
    row->addWidget(icon);
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ProfileType::caption().font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextMuted.color());
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

// Joins two sections into one row of matched height. If one is null the other is returned as it is
// and takes the full width, and two nulls give null, so callers can pass builder results directly.
QWidget *ProfileSections::pair(QWidget *a, QWidget *b, int flexA, int flexB)
{
    if (!a)
        return b;
    if (!b)
        return a;
    auto *row = new MatchedHeightRow({a, b}, {flexA, flexB}, kGap);
    row->setObjectName(QStringLiteral("ProfilePair"));
    return row;
}

// Drops the nulls first. Nothing left gives null, a single widget is returned without a wrapper,
// and only two or more are put in a column. The null result lets pair() treat an empty stack like
// any other missing section.
QWidget *ProfileSections::stack(const QList<QWidget *> &elements)
{
    QList<QWidget *> present;
    for (QWidget *w : elements)
        if (w)
            present << w;
    if (present.isEmpty())
        return nullptr;
    if (present.size() == 1)
        return present.front();
    auto *col = new QWidget;
    col->setObjectName(QStringLiteral("ProfileStack"));
    auto *v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(kGap);
    for (QWidget *w : present)
        v->addWidget(w);
    return col;
}

// The list order is the page order from top to bottom. For a visitor the starter path, next step,
// player card, week pulse and missions are all null, so at most eight entries remain, from the
// shelf to the member line.
ProfileSections::Arrangement ProfileSections::mobile() const
{
    Arrangement a;
    a.hero = hero();
    for (QWidget *w : {emptyPath(), nextStep(), playerCard(), shelf(), weekPulse(), missions(), glory(), olympics(), records(),
                       achievements(), performance(), activity(), memberSince()})
        if (w)
            a.entries << w;
    return a;
}

ProfileSections::Arrangement ProfileSections::desktop() const
{
    Arrangement a;
    a.hero = hero();
    // The owner's week pulse and missions share one column beside the glory board. If both are
    // missing, stack() gives null and pair() returns the glory board alone, the same result a
    // visitor gets directly.
    QWidget *gloryRow = owner() ? pair(stack({weekPulse(), missions()}), glory()) : glory();
    // Each pair counts as one entry. For an owner with an empty profile nextStep() is null, so the
    // player card fills its row under the starter path. Records come before olympics here and
    // performance before achievements, which differs from the phone order.
    for (QWidget *w : {emptyPath(), pair(nextStep(), playerCard()), shelf(), gloryRow, pair(records(), olympics()),
                       pair(performance(), achievements(), 5, 3), activity(), memberSince()})
        if (w)
            a.entries << w;
    return a;
}

} // namespace kelvra
