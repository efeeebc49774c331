/*
 * Builds the wide league page once, as a scroll area with a header, a main column and a side
 * column, and then refills it from each new snapshot. The constructor lays out empty LigaSlot
 * holders; rebuild() puts newly made widgets into them, while the scope bar and the board section
 * stay and are handed the snapshot. Clicks and keys go out through the LigaActions callbacks and
 * leave the held snapshot alone. Their effect shows when setSnapshot() is next called.
 */
#include "features/pages/liga/screens/liga_desktop_screen.h"

#include "core/theme/app_theme.h"
#include "features/pages/liga/liga_text.h"
#include "features/pages/liga/widgets/liga_board_section.h"
#include "features/pages/liga/widgets/liga_controls.h"
#include "features/pages/liga/widgets/liga_me_card.h"
#include "core/widgets/liga_slot.h"
#include "core/widgets/today_buttons.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr QRgb kDeskPurple = 0xFF8B45A3;
constexpr char32_t kDeskLock = 0xE10B, kDeskPlus = 0xE13D, kDeskKey = 0xE4A3, kDeskRefresh = 0xE145;
constexpr int kDeskPad = 32;
constexpr int kDeskHistoryRows = 5;

ui::TextBlockView *deskText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 1)
{
    return new ui::TextBlockView(text, {px, weight}, color, lines);
}

QWidget *deskHeader(const LigaSnapshot &s, const LigaActions &a)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    const QString eyebrow = s.period == LigaPeriod::week && s.summary
                                ? QStringLiteral("Semana de ") + ligaWeekRange(s.summary->weekStart)
                                : QStringLiteral("Desde o começo");
    titles->addWidget(deskText(eyebrow, 13, ui::FontWeight::SemiBold, ui::color::TextMuted.color()));
    titles->addWidget(deskText(QStringLiteral("Liga"), 36, ui::FontWeight::ExtraBold, ui::color::TextPrimary.color()));
    // The stretch on the titles pushes the period switch and the refresh button to the right edge.
    row->addLayout(titles, 1);
    auto *period = new LigaPeriodSwitch(s.period, a.onPeriod);
    // The letters in these tooltips are the keys handled in keyPressEvent(), so a key changed
    // there has to be changed here too.
    period->setToolTip(QStringLiteral("Semana (S) · Geral (G)"));
    row->addWidget(period, 0, Qt::AlignVCenter);
    auto *refresh = new TodayGhostButton(QStringLiteral("Atualizar"), kDeskRefresh, a.onRefresh);
    refresh->setToolTip(QStringLiteral("Atualizar (R)"));
    row->addWidget(refresh, 0, Qt::AlignVCenter);
    return w;
}

// One of the student's private leagues in the side panel.
class LigaLeagueTileFace : public QWidget {
public:
    // Reads the league once, into labels, and keeps only the selected flag for painting. A changed
    // name, member count or place therefore needs a new tile, which each rebuild of the page
    // makes.
    LigaLeagueTileFace(const PrivateLeague &league, bool selected) : m_selected(selected)
    {
        const QColor purple = QColor::fromRgba(kDeskPurple);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 12, 10);
        row->setSpacing(ui::space::Gap);
        row->addWidget(new TodayIconChip(kDeskLock, purple, 36));
        auto *col = new QVBoxLayout;
        col->setSpacing(0);
        col->addWidget(deskText(league.name, 14, ui::FontWeight::Bold, ui::color::TextPrimary.color()));
        col->addWidget(deskText(QString::number(league.memberCount) + QStringLiteral(" de ") + QString::number(league.maxMembers) +
                                    QStringLiteral(" membros"),
                                12, ui::FontWeight::Regular, ui::color::TextMuted.color()));
        row->addLayout(col, 1);
        // A league without a week position gets no place label at all. Places 1 to 3 are gold;
        // from 4 on the place has the normal text colour.
        if (league.weekPosition)
            row->addWidget(deskText(QString::number(*league.weekPosition) + QStringLiteral("º"), 16, ui::FontWeight::ExtraBold,
                                    *league.weekPosition <= 3 ? ui::color::Gold.color() : ui::color::TextPrimary.color()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor purple = QColor::fromRgba(kDeskPurple);
        p.setPen(QPen(m_selected ? AppTheme::toolEdge(purple) : ui::color::Hairline.color(), 1));
        p.setBrush(m_selected ? AppTheme::toolWash(purple) : ui::color::PageBackground.color());
        // The half-pixel inset puts the 1-wide pen on pixel centres; on the bare rect the
        // antialiased border would blur over two pixels and be cut off at the widget's edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    }

private:
    bool m_selected;
};
} // namespace

// Shows one snapshot and has no way to update; LigaDesktopScreen::rebuild() makes a new panel each
// time. The create and join buttons are added after either branch, so they are there with or
// without leagues.
LigaLeaguesPanel::LigaLeaguesPanel(const LigaSnapshot &s, const LigaActions &a, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapSmall + 2);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Minhas ligas")));
    if (s.leagues.empty()) {
        col->addWidget(new ui::TextBlockView(
            QStringLiteral("Crie uma liga para a sua turma, escola ou cursinho. Todo mundo entra com um código e disputa o XP da semana."),
            {13, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody.color(), 0));
    } else {
        for (const PrivateLeague &league : s.leagues) {
            // A tile is marked only while the private scope is on, so a league still present in
            // the snapshot under another scope marks none. The league is tested before its id is
            // read.
            const bool selected = s.scope == LigaScope::privada && s.league && s.league->id == league.id;
            auto *tile = new TodayPressable(new LigaLeagueTileFace(league, selected),
                                            [f = a.onSelectLeague, id = league.id] {
                                                if (f)
                                                    f(id);
                                            },
                                            ui::radius::Card, league.name);
            tile->setObjectName(QStringLiteral("liga-league-tile-") + league.id);
            // This property only tells others the state; the tile's look comes from the flag given
            // to its face, so changing the property later redraws nothing.
            tile->setProperty("selected", selected);
            col->addWidget(tile);
        }
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::GapSmall);
    auto *create = new TodayGhostButton(QStringLiteral("Criar liga"), kDeskPlus, a.onCreateLeague);
    auto *join = new TodayGhostButton(QStringLiteral("Entrar"), kDeskKey, a.onJoinLeague);
    // The expanding policy together with equal stretch factors lets the two buttons fill the row
    // in equal parts.
    create->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    join->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(create, 1);
    buttons->addWidget(join, 1);
    col->addSpacing(ui::space::Px4);
    col->addLayout(buttons);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(16, 14, 16, 16)));
    setAccessibleName(QStringLiteral("Minhas ligas"));
}

// Both arguments are moved into members first, so the body must read m_snapshot and m_actions and
// not the emptied parameters. The order inside is fixed as well: every slot, the scope bar and the
// board must exist before rebuild() runs at the end.
LigaDesktopScreen::LigaDesktopScreen(LigaSnapshot snapshot, LigaActions actions, QWidget *parent)
    : QWidget(parent), m_snapshot(std::move(snapshot)), m_actions(std::move(actions)), m_scroll(new QScrollArea(this))
{
    setAccessibleName(QStringLiteral("Liga"));
    // The page is the focus target and the scroll area below refuses focus, so S, G and R arrive
    // at keyPressEvent() when no child control has the focus.
    setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette page = m_scroll->viewport()->palette();
    // The Window role holds the colour and auto fill makes the viewport paint it; both settings
    // are needed for the page background.
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    m_scroll->viewport()->setPalette(page);
    m_scroll->viewport()->setAutoFillBackground(true);
    ui::useKitScrollBars(m_scroll);

    auto *outer = new QWidget;
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(kDeskPad, 28, kDeskPad, kDeskPad);
    auto *inner = new QWidget;
    inner->setMaximumWidth(kMaxWidth);
    centre->addStretch(1);
    // Stretch 100 against 1 on either side gives the content nearly all the width until it reaches
    // kMaxWidth; past that, the outer stretches share the rest equally. On a page 1600 wide, 64 go
    // to padding, 1536 remain, and about 178 are left free on each side of the 1180.
    centre->addWidget(inner, 100);
    centre->addStretch(1);

    auto *page0 = new QVBoxLayout(inner);
    page0->setContentsMargins(0, 0, 0, 0);
    page0->setSpacing(ui::space::GapSection);
    m_header = new LigaSlot;
    page0->addWidget(new LigaEntrance(m_header, 0));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(ui::space::GapSection);
    auto *mainCol = new QVBoxLayout;
    mainCol->setSpacing(ui::space::Gap + 2);
    m_scopeBar = new LigaScopeBar(m_snapshot, m_actions, false, QMargins(), true);
    mainCol->addWidget(new LigaEntrance(m_scopeBar, 1));
    m_context = new LigaSlot;
    mainCol->addWidget(new LigaEntrance(m_context, 2));
    m_notice = new LigaSlot;
    mainCol->addWidget(m_notice);
    m_leagueHeader = new LigaSlot;
    mainCol->addWidget(new LigaEntrance(m_leagueHeader, 2));
    m_board = new LigaBoardSection(m_snapshot, m_actions, true, false);
    mainCol->addWidget(new LigaEntrance(m_board, 3));
    // Takes the spare height below the board, so the sections above it keep their own height and
    // stay at the top.
    mainCol->addStretch(1);
    auto *side = new QWidget;
    side->setFixedWidth(kSideWidth);
    auto *sideCol = new QVBoxLayout(side);
    sideCol->setContentsMargins(0, 0, 0, 0);
    sideCol->setSpacing(ui::space::GapLarge);
    m_me = new LigaSlot;
    sideCol->addWidget(new LigaEntrance(m_me, 2));
    m_history = new LigaSlot;
    sideCol->addWidget(new LigaEntrance(m_history, 3));
    m_leagues = new LigaSlot;
    sideCol->addWidget(new LigaEntrance(m_leagues, 4));
    sideCol->addStretch(1);
    columns->addLayout(mainCol, 1);
    // Aligned to the top, the side column keeps its own height when the board beside it is much
    // longer.
    columns->addWidget(side, 0, Qt::AlignTop);
    page0->addLayout(columns);
    page0->addStretch(1);
    m_scroll->setWidget(outer);
    // Must come last, since it writes through each slot and section pointer set above.
    rebuild();
}

// Replaces the whole snapshot; there is no partial update. The scroll area and its layout are
// kept, so the page does not jump back to the top by being built anew.
void LigaDesktopScreen::setSnapshot(LigaSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    rebuild();
}

// Makes new slot content on every call, even when the snapshot is the same, so state held inside
// those widgets does not carry over. Null is passed for a part that has nothing to show.
void LigaDesktopScreen::rebuild()
{
    const LigaSnapshot &s = m_snapshot;
    m_header->setContent(deskHeader(s, m_actions));
    m_scopeBar->setSnapshot(s);
    m_context->setContent(new LigaContextBar(s, m_actions));
    // The notice depends on the board that is loaded: without a board, nothing is known about the
    // viewer being hidden and no notice appears.
    m_notice->setContent(s.board && s.board->viewerHidden ? LigaNotice::hiddenFromRankings(m_actions) : nullptr);
    m_leagueHeader->setContent(s.scope == LigaScope::privada && s.league ? new LigaLeagueHeader(*s.league, m_actions) : nullptr);
    m_board->setSnapshot(s);
    m_me->setContent(new LigaMeCard(s, m_actions, true));
    // History appears for either period here as long as the summary holds at least one week; the
    // mobile screen limits it to the week period.
    m_history->setContent(s.summary && !s.summary->history.empty() ? new LigaHistoryPanel(s.summary->history, kDeskHistoryRows) : nullptr);
    m_leagues->setContent(new LigaLeaguesPanel(s, m_actions));
}

void LigaDesktopScreen::keyPressEvent(QKeyEvent *event)
{
    // The mask drops the keypad and group-switch flags, which should not block a shortcut. Shift+S
    // or Ctrl+R keep their modifier, fail the test below and go to the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_S:
            // The key is accepted even when no callback is set, so it does not travel on to the
            // parent widgets.
            if (m_actions.onPeriod)
                m_actions.onPeriod(LigaPeriod::week);
            return event->accept();
        case Qt::Key_G:
            if (m_actions.onPeriod)
                m_actions.onPeriod(LigaPeriod::all);
            return event->accept();
        case Qt::Key_R:
            if (m_actions.onRefresh)
                m_actions.onRefresh();
            return event->accept();
        default: break;
        }
    }
    // The base class ignores keys it has no use for, which passes them up to the surrounding frame
    // and its own shortcuts.
    QWidget::keyPressEvent(event);
}

void LigaDesktopScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusTaken)
        return;
    // Set before the focus test, so the one chance is used up even if the focus stays elsewhere;
    // coming back to the tab later never pulls the focus here.
    m_focusTaken = true;
    // Once, and only when nothing of the page's own holds the focus: the frame around it
    // (the home shell) may, for its shortcuts, which still reach it from inside.
    QWidget *focused = QApplication::focusWidget();
    // A child of the page, a dialog or a field elsewhere is not an ancestor of the page and keeps
    // the focus. Only an enclosing widget, or no focus at all, gives way.
    if (!focused || focused->isAncestorOf(this))
        setFocus(Qt::OtherFocusReason);
}

void LigaDesktopScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages this widget's direct child, so the scroll area is sized by hand; without
    // this line it would not follow the window.
    m_scroll->setGeometry(rect());
}

} // namespace kelvra

#include "moc_liga_desktop_screen.cpp"
