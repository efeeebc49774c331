/*
 * Builds the controls around the league board: the period switch, the scope chips, the context
 * line, notices, the private league header and the panel of past weeks. Data comes in as a
 * LigaSnapshot or a league, and taps go out through the callbacks in LigaActions, so a control
 * here reports a choice and does not change its own selection. LigaScopeBar is the one with a life
 * after construction: setSnapshot compares a key of what the chips show and calls rebuild when it
 * differs, and rebuild may then scroll the selected chip into view. The other widgets take their
 * content in the constructor. Replaced widgets are removed with deleteLater, since the tap that
 * led to the change may still be running inside one of them.
 */
#include "features/pages/liga/widgets/liga_controls.h"

#include "core/theme/app_theme.h"
#include "features/pages/liga/league_utils.h"
#include "features/pages/liga/liga_text.h"
#include "features/pages/liga/widgets/liga_me_card.h"
#include "core/widgets/today_buttons.h"
#include "core/widgets/today_panel.h"
#include "core/services/ranking/br_states.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// The accent of private leagues: their chips, the add chip and the league header. Blue marks the
// informative notes, the foreign state and the hidden profile.
constexpr QRgb kCtlPurple = 0xFF8B45A3;
constexpr QRgb kCtlBlue = 0xFF29B6F6;
constexpr char32_t kCtlGlobe = 0xE0E8, kCtlPin = 0xE111, kCtlUsers = 0xE1A4, kCtlLock = 0xE10B, kCtlPlus = 0xE13D;
constexpr char32_t kCtlKey = 0xE4A3, kCtlTimer = 0xE1E0, kCtlChevrons = 0xE211, kCtlEyeOff = 0xE0BB, kCtlSettings = 0xE245;
constexpr char32_t kCtlCopy = 0xE09E, kCtlShare = 0xE156;
// A fixed width for the XP figure in the history rows, so the position texts to its left end at
// the same x in each week.
constexpr int kHistoryXpCell = 84;

QColor ctlGold()
{
    return ui::color::Gold.color();
}

ui::TextBlockView *ctlText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 1)
{
    return new ui::TextBlockView(text, {px, weight}, color, lines);
}

// One segment of the period switch.
class LigaSegment : public ui::Pressable {
public:
    LigaSegment(QString label, bool selected, std::function<void()> onTap) : m_label(std::move(label)), m_selected(selected)
    {
        onPressed = std::move(onTap);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_label);
        ui::setAccessibleRole(this, QAccessible::Button);
        // The selection is fixed at construction, so showing another period takes a new segment.
        ui::setAccessibleSelected(this, selected);
        const QFont f = ui::font(ui::TextStyle{13, ui::FontWeight::Bold});
        // Measured in bold even when the segment is not selected and paints in semi-bold, so a
        // label takes the same width in both states and the switch does not change size with the
        // selection. A text 52.6 wide gives 52 plus the two side paddings.
        setFixedSize(int(QFontMetricsF(f).horizontalAdvance(m_label)) + 2 * ui::space::Px14, 30);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            p.setPen(QPen(AppTheme::toolEdge(ctlGold()), 1));
            p.setBrush(AppTheme::toolWash(ctlGold()));
            // A 1 px pen is centred on its path, so the half pixel inset keeps the whole edge
            // inside the widget instead of clipping its outer half.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Pill, ui::radius::Pill);
        }
        p.setFont(ui::font(ui::TextStyle{13, m_selected ? ui::FontWeight::Bold : ui::FontWeight::SemiBold}));
        p.setPen(m_selected ? ctlGold() : ui::color::TextBody.color());
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    bool m_selected;
};

// The pill behind the segments. It paints the ground and leaves size and placement to the layout
// LigaPeriodSwitch puts on it.
class LigaTrack : public QWidget {
public:
    LigaTrack() = default;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Hairline.color(), 1));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Pill, ui::radius::Pill);
    }
};

// An icon and a text as one item for the context line. The box is returned without a parent, and
// the layout it is added to takes it over. The accessible name sits on the box, so the pair reads
// as one text.
QWidget *ctlInfoText(char32_t icon, const QString &text, bool emphasis)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px6);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, 14, ui::color::TextMuted.color()}));
    row->addWidget(ctlText(text, 12, emphasis ? ui::FontWeight::SemiBold : ui::FontWeight::Medium,
                           emphasis ? ui::color::TextPrimary.withAlpha(0.85).color() : ui::color::TextMuted.color()));
    box->setAccessibleName(text);
    return box;
}

} // namespace

// The code is mouse selectable, so it can also be taken by hand, without the copy button. The
// object name lets other code find the label. It is returned without a parent, so the caller has
// to place it in a layout or delete it.
QLabel *ligaCodeLabel(const QString &code, qreal px, qreal spacing)
{
    auto *label = new QLabel(code);
    QFont f = ui::font(ui::TextStyle{px, ui::FontWeight::ExtraBold, spacing});
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setObjectName(QStringLiteral("liga-code"));
    label->setAccessibleName(code);
    return label;
}

namespace {
// A small round icon button with a tooltip.
class LigaIconButton : public ui::Pressable {
public:
    LigaIconButton(char32_t icon, const QString &tooltip, std::function<void()> onTap) : m_icon(icon)
    {
        onPressed = std::move(onTap);
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltip);
        // The button paints an icon and no text, so the tooltip doubles as its accessible name.
        setAccessibleName(tooltip);
        ui::setAccessibleRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isHovered() ? ui::color::Outline.color() : ui::color::Hairline.color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        ui::IconGlyph{m_icon, 16, ui::color::TextPrimary.color()}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_icon;
};

// The entry code with its copy and share buttons. LigaLeagueHeader builds it when the user owns
// the league and a code exists, so the empty fallback for the label is not reached from there.
class LigaCodeBox : public QWidget {
public:
    LigaCodeBox(const PrivateLeague &league, const LigaActions &actions)
    {
        // A plain QWidget paints no ground of its own; with this set, Qt fills it with the
        // palette's Window colour, which is set just below.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ui::color::PageBackground.color());
        setPalette(pal);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Gap, ui::space::Px10, ui::space::Px10, ui::space::Px10);
        auto *col = new QVBoxLayout;
        col->setSpacing(ui::space::Px2);
        col->addWidget(ctlText(QStringLiteral("CÓDIGO DE ENTRADA"), 10, ui::FontWeight::Bold, ui::color::TextMuted.color()));
        col->addWidget(ligaCodeLabel(league.codeLabel().value_or(QString()), 22, 4));
        row->addLayout(col, 1);
        // The callback and the league are captured by value, because the constructor's references
        // may be gone by the time of the tap. The same holds for sharing below.
        row->addWidget(new LigaIconButton(kCtlCopy, QStringLiteral("Copiar código"), [f = actions.onCopyCode, league] {
            if (f)
                f(league);
        }));
        row->addWidget(new LigaIconButton(kCtlShare, QStringLiteral("Compartilhar"), [f = actions.onShareCode, league] {
            if (f)
                f(league);
        }));
    }
};
} // namespace

// Two segments on one track. A tap passes the period to onPeriod, also when that segment is
// already the selected one, and the switch keeps its look until its owner builds a new one.
LigaPeriodSwitch::LigaPeriodSwitch(LigaPeriod period, std::function<void(LigaPeriod)> onPeriod, QWidget *parent) : QWidget(parent)
{
    auto *track = new LigaTrack;
    auto *row = new QHBoxLayout(track);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    // The init capture of p below is needed because p is a structured binding, which a C++17
    // lambda cannot capture by its plain name.
    for (auto [p, label] : {std::pair{LigaPeriod::week, QStringLiteral("Semana")}, std::pair{LigaPeriod::all, QStringLiteral("Geral")}})
        row->addWidget(new LigaSegment(label, p == period, [onPeriod, p = p] {
            if (onPeriod)
                onPeriod(p);
        }));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(track);
    // Fixed both ways, so a wide parent layout does not stretch the track beyond its segments.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The painted pill of a chip.
class LigaChipFace : public QWidget {
public:
    LigaChipFace(QString label, char32_t icon, bool selected, QColor accent, bool chevron)
        : m_label(std::move(label)), m_icon(icon), m_selected(selected), m_accent(accent), m_chevron(chevron)
    {
    }
    // Used for both measuring and painting. If the two used different fonts, a selected chip's
    // bold label would not fit the width worked out for it.
    [[nodiscard]] QFont labelFont() const
    {
        return ui::font(ui::TextStyle{13, m_selected ? ui::FontWeight::Bold : ui::FontWeight::SemiBold});
    }
    // The text is rounded up so that a chip at its own hint never elides its label. A text 60.2
    // wide with icon and chevron gives 61 + 22 + 20 = 103 plus the two side paddings; paintEvent
    // then leaves the label 61. The 22 and 20 must match the offsets used there.
    [[nodiscard]] QSize sizeHint() const override
    {
        const qreal text = QFontMetricsF(labelFont()).horizontalAdvance(m_label);
        const int extra = (m_icon ? 22 : 0) + (m_chevron ? 20 : 0);
        return {int(std::ceil(text)) + extra + 2 * ui::space::Px12, LigaChip::kHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_selected ? AppTheme::readableOnDark(m_accent) : ui::color::TextBody.color();
        p.setPen(QPen(m_selected ? AppTheme::toolEdge(m_accent) : ui::color::Hairline.color(), 1));
        p.setBrush(m_selected ? AppTheme::toolWash(m_accent) : ui::color::Surface.color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Pill, ui::radius::Pill);
        qreal x = ui::space::Px12;
        // An icon of 0 means none, and the label then starts at the padding.
        if (m_icon) {
            ui::IconGlyph{m_icon, 15, ink}.paint(p, QRectF(x, 0, 16, height()));
            x += 22;
        }
        // The right end of the label. The chevron's 20 is taken off first, so a chip squeezed
        // below its hint shortens the text and keeps the chevron whole.
        const qreal right = width() - ui::space::Px12 - (m_chevron ? 20 : 0);
        const QFont f = labelFont();
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(m_label, Qt::ElideRight, right - x));
        if (m_chevron)
            ui::IconGlyph{kCtlChevrons, 13, ink}.paint(p, QRectF(right + 4, 0, 14, height()));
    }

private:
    QString m_label;
    char32_t m_icon;
    bool m_selected;
    QColor m_accent;
    bool m_chevron;
};

// The face does the painting, while TodayPressable around it receives the tap and the label.
// Selection, accent and icon go into the face once, so a change in any of them takes a new chip.
LigaChip::LigaChip(const QString &label, char32_t icon, bool selected, std::function<void()> onTap, const QColor &accent,
                   bool chevron, QWidget *parent)
    : TodayPressable(new LigaChipFace(label, icon, selected, accent, chevron), std::move(onTap), ui::radius::Pill, label, parent),
      m_label(label), m_selected(selected)
{
    setFixedHeight(kHeight);
    // Maximum lets a layout make the chip narrower than its hint but not wider; the face elides
    // the label when that happens.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    ui::setAccessibleSelected(this, selected);
}

// The base gets no tap action; the body sets one that opens the menu, once m_actions, which
// openMenu reads, has been built.
LigaAddLeagueChip::LigaAddLeagueChip(LigaActions actions, QWidget *parent)
    : LigaChip(QStringLiteral("Liga"), kCtlPlus, false, nullptr, QColor::fromRgba(kCtlPurple), false, parent), m_actions(std::move(actions))
{
    setToolTip(QStringLiteral("Ligas privadas"));
    setAction([this] { openMenu(); });
}

void LigaAddLeagueChip::openMenu()
{
    // A second tap replaces the menu of an earlier one, so two are not left open together.
    if (m_menu)
        m_menu->deleteLater();
    auto *menu = new QMenu(this);
    // popup below returns at once, so the menu has to outlive this call and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTip(QStringLiteral("Ligas privadas"));
    menu->setStyleSheet(QStringLiteral("QMenu{background:#242424;border:1px solid #3D3D3D;border-radius:10px;padding:6px;color:white;}"
                                       "QMenu::item{padding:8px 14px;border-radius:6px;}QMenu::item:selected{background:#2E2E2E;}"));
    menu->setFont(ui::font(ui::TextStyle{14, ui::FontWeight::SemiBold}));
    // The callback is copied into the connection, and an unset one makes its entry do nothing. The
    // chip is the context object, so the connection ends with it.
    const auto add = [&](char32_t icon, const QString &label, const std::function<void()> &f) {
        QAction *a = menu->addAction(ui::IconGlyph{icon, 16, ui::color::TextPrimary.color()}.icon(), label);
        connect(a, &QAction::triggered, this, [f] {
            if (f)
                f();
        });
    };
    add(kCtlPlus, QStringLiteral("Criar liga"), m_actions.onCreateLeague);
    add(kCtlKey, QStringLiteral("Entrar com código"), m_actions.onJoinLeague);
    m_menu = menu;
    menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

// Works in two layouts. Scrollable puts the chips on one line that rebuild makes anew each time;
// otherwise they wrap in m_wrap, which is made here once and refilled. m_wrap stays unset in the
// scrollable case, and heightForWidth tells the two apart by it.
LigaScopeBar::LigaScopeBar(LigaSnapshot snapshot, LigaActions actions, bool scrollable, QMargins padding, bool compact, QWidget *parent)
    : QWidget(parent), m_snapshot(std::move(snapshot)), m_actions(std::move(actions)), m_scrollable(scrollable), m_compact(compact)
{
    auto *l = new QVBoxLayout(this);
    // When scrollable, the side padding is left out here and added inside the line as spacers, so
    // chips scroll right up to the edge of the widget instead of being cut off at a margin.
    l->setContentsMargins(scrollable ? QMargins(0, padding.top(), 0, padding.bottom()) : padding);
    if (scrollable) {
        m_padLeft = padding.left();
    } else {
        m_wrap = new QWidget;
        new ui::FlowLayout(ui::space::GapSmall, m_wrap);
        l->addWidget(m_wrap);
    }
    setAccessibleName(QStringLiteral("Quadros"));
    rebuild();
}

bool LigaScopeBar::hasHeightForWidth() const
{
    return !m_scrollable;
}

// The flow is asked about the width inside the margins, and the vertical margins are added back.
// At 600 wide with 16 on each side and 8 above and below, it is asked for 568; if it answers 76,
// the result is 92.
int LigaScopeBar::heightForWidth(int width) const
{
    const QMargins m = layout()->contentsMargins();
    return m_wrap ? m_wrap->layout()->heightForWidth(width - m.left() - m.right()) + m.top() + m.bottom() : sizeHint().height();
}

// Identifies the selection by scope name and league id, with nothing after the colon when no
// league is set. rebuild scrolls to the selected chip when this text changes.
QString LigaScopeBar::selectionText(const LigaSnapshot &s)
{
    return ligaScopeName(s.scope) + QLatin1Char(':') + (s.league ? s.league->id : QString());
}

namespace {
// Everything the chips show: their labels, the tier's icon, the leagues and which is selected.
QString scopeChipsKey(const LigaSnapshot &s)
{
    // Whatever rebuild draws from the snapshot has to be part of this key; a value left out would
    // change without the chips being made again. A missing summary counts as tier 0, as it does in
    // rebuild.
    QString key = ligaScopeName(s.scope) + QLatin1Char('|') + s.stateCode.value_or(QString()) + QLatin1Char('|')
        + s.myState.value_or(QString()) + QLatin1Char('|') + QString::number(s.summary ? s.summary->tier : 0) + QLatin1Char('|')
        + (s.league ? s.league->id : QString());
    // Ids and names go in in list order, so a renamed, added, removed or moved league changes the
    // key.
    for (const PrivateLeague &league : s.leagues)
        key += QLatin1Char('|') + league.id + QLatin1Char(':') + league.name;
    return key;
}
} // namespace

void LigaScopeBar::setSnapshot(LigaSnapshot snapshot)
{
    // Stored even when the chips stay as they are, so a later rebuild works from the latest data.
    m_snapshot = std::move(snapshot);
    // A snapshot that changes none of the chips (a page of rows, new figures) keeps them:
    // rebuilt, they cost "Ver mais" a tenth of its frame.
    if (m_built && scopeChipsKey(m_snapshot) == m_drawnChips)
        return;
    rebuild();
}

// Searches the whole subtree, so it works in both layouts, and it includes the add chip, which is
// itself a LigaChip.
QList<LigaChip *> LigaScopeBar::chips() const
{
    return findChildren<LigaChip *>();
}

// Makes the chips from m_snapshot, notes the selected one, puts them into the line or the flow and
// records what was drawn. The new chips have no parent until they are placed.
void LigaScopeBar::rebuild()
{
    const LigaSnapshot &s = m_snapshot;
    const QColor gold = ctlGold();
    const QColor purple = QColor::fromRgba(kCtlPurple);
    QList<LigaChip *> made;
    const auto scopeChip = [&](const QString &label, char32_t icon, LigaScope scope) {
        made << new LigaChip(label, icon, s.scope == scope, [f = m_actions.onScope, scope] {
            if (f)
                f(scope);
        }, gold, false);
    };
    scopeChip(QStringLiteral("Brasil"), kCtlGlobe, LigaScope::nacional);
    // The state being viewed comes first, then the student's own, then the plain word. Viewing SP
    // with RJ as the own state shows SP.
    scopeChip(s.stateCode ? *s.stateCode : s.myState ? *s.myState : QStringLiteral("Estado"), kCtlPin, LigaScope::estadual);
    scopeChip(QStringLiteral("Minha Liga"), LeagueUtils::look(s.summary ? s.summary->tier : 0).icon, LigaScope::liga);
    scopeChip(QStringLiteral("Seguindo"), kCtlUsers, LigaScope::amigos);
    for (const PrivateLeague &league : s.leagues) {
        // The scope is checked as well as the id, so a league still set in the snapshot is not
        // marked while another scope is shown.
        const bool selected = s.scope == LigaScope::privada && s.league && s.league->id == league.id;
        // The compact bar shows the open private league alone and leaves out the others and the
        // add chip.
        if (m_compact && !selected)
            continue;
        made << new LigaChip(league.name, kCtlLock, selected, [f = m_actions.onSelectLeague, id = league.id] {
            if (f)
                f(id);
        }, purple, false);
    }
    if (!m_compact)
        made << new LigaAddLeagueChip(m_actions);

    // Cleared first, because the old chip is about to be deleted. It stays null when no chip
    // matches, such as a private league that is not in the list, and revealSelected then does
    // nothing.
    m_selected = nullptr;
    for (LigaChip *c : made)
        if (c->isSelected())
            m_selected = c;
    if (m_scrollable) {
        // A new line each time: the old one (perhaps holding the chip being pressed) goes
        // after this event, and the new one starts where the old one was scrolled.
        auto *line = new ui::HorizontalScrollRow;
        auto *lead = new QWidget;
        // The gap after the spacer is part of the padding: with a padding of 20 and a gap of 8,
        // the spacer is 12 wide and the first chip starts at 20. Paddings below the gap give a
        // spacer of 0. The tail is sized the same way, so the left padding serves for both ends.
        lead->setFixedSize(std::max(0, m_padLeft - ui::space::GapSmall), 1);
        line->addItem(lead, ui::space::GapSmall);
        for (LigaChip *c : made) {
            // Pinned to the full hint, because in a line that scrolls a chip should run past the
            // edge and not shrink and elide.
            c->setFixedWidth(c->sizeHint().width());
            line->addItem(c, ui::space::GapSmall);
        }
        auto *tail = new QWidget;
        tail->setFixedSize(std::max(0, m_padLeft - ui::space::GapSmall), 1);
        line->addItem(tail, 0);
        // Read before the old line is swapped out; the deferred call below puts it on the new one.
        const int kept = m_line ? m_line->horizontalScrollBar()->value() : 0;
        if (m_line) {
            // replaceWidget hands back the old layout item, which the caller must delete. That
            // frees the item and not the old line, which is hidden and deleted later on its own.
            delete layout()->replaceWidget(m_line, line);
            line->show();
            m_line->hide();
            m_line->deleteLater();
        } else {
            layout()->addWidget(line);
        }
        m_line = line;
        const QString now = selectionText(s);
        // True on the first build and when the selection changed. A rebuild for another reason,
        // such as a renamed league, leaves the student's scroll position alone.
        const bool reveal = !m_built || now != m_revealed;
        m_revealed = now;
        QPointer<ui::HorizontalScrollRow> guard(line);
        // Deferred to the event loop because the new scroll bar has no proper range until the line
        // is laid out, and a value set now would be clamped to the old range. Another rebuild may
        // delete the line first, hence the guard. The kept value goes in before the reveal, which
        // animates from there.
        QTimer::singleShot(0, this, [this, guard, kept, reveal] {
            if (!guard)
                return;
            guard->horizontalScrollBar()->setValue(kept);
            if (reveal)
                revealSelected();
        });
    } else {
        QLayout *flow = m_wrap->layout();
        // takeAt hands over the item but not its widget, so each is disposed of separately. The
        // widget is hidden at once, so old and new chips are not seen together while its deletion
        // waits.
        while (QLayoutItem *item = flow->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        for (LigaChip *c : made) {
            flow->addWidget(c);
            // A child added to a parent already on screen starts hidden, so it is shown
            // explicitly.
            c->show();
        }
        m_wrap->updateGeometry();
    }
    m_built = true;
    // The next setSnapshot compares against this, so it is taken from the same snapshot the chips
    // were made from.
    m_drawnChips = scopeChipsKey(s);
    updateGeometry();
}

// Scrolls the line so that the selected chip sits in the middle. Does nothing in the wrapping
// layout, without a selected chip or while the bar is not visible.
void LigaScopeBar::revealSelected()
{
    if (!m_line || !m_selected || !isVisible())
        return;
    QScrollBar *bar = m_line->horizontalScrollBar();
    // Mapped to the scrolled content and not to the viewport, so the position does not depend on
    // how far the line is scrolled now.
    const QRect chip(m_selected->mapTo(m_line->widget(), QPoint(0, 0)), m_selected->size());
    // With the chip's centre at 500 and a viewport of 360, the target is 320, or 280 if that is as
    // far as the line goes. A centre at 60 would give -120 and is held at the minimum.
    const int target = qBound(bar->minimum(), chip.center().x() - m_line->viewport()->width() / 2, bar->maximum());
    const int from = bar->value();
    if (target == from)
        return;
    QPointer<QScrollBar> guard(bar);
    // m_reveal runs from 0 to 1 and is mapped onto the way from the current value to the target:
    // from 0 to 280, a value of 0.5 sets 140. The guard covers a rebuild that deletes the line and
    // its bar midway.
    m_reveal.start([this, guard, from, target] {
        if (guard)
            guard->setValue(int(std::lround(from + (target - from) * m_reveal.value())));
    }, 0, 1, ui::duration::Ms250, {.easing = QEasingCurve::OutCubic});
}

// A wrapping line with what applies to the current board: a note or control for the scope, then
// the time left and the number of participants where the snapshot has them.
LigaContextBar::LigaContextBar(const LigaSnapshot &s, const LigaActions &actions, QWidget *parent) : QWidget(parent)
{
    auto *flow = new ui::FlowLayout(ui::space::Gap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    // The scope note or control.
    switch (s.scope) {
    case LigaScope::nacional: flow->addWidget(ctlInfoText(kCtlGlobe, QStringLiteral("Todos os alunos do Brasil"), true)); break;
    case LigaScope::amigos: flow->addWidget(ctlInfoText(kCtlUsers, QStringLiteral("Você e quem você segue"), true)); break;
    case LigaScope::privada:
        flow->addWidget(ctlInfoText(kCtlLock, s.league ? s.league->name : QStringLiteral("Liga privada"), true));
        break;
    case LigaScope::liga: {
        const int tier = ligaShownTier(s);
        const LeagueTierLook look = LeagueUtils::look(tier);
        // Passed as selected so that the chip takes the tier's colour; here the chip opens the
        // ladder and does not switch anything.
        flow->addWidget(new LigaChip(LeagueUtils::tierLabel(tier), look.icon, true, actions.onOpenLadder, look.color, true));
        break;
    }
    case LigaScope::estadual: {
        // The same order as the state chip in LigaScopeBar, viewed state before own state, but
        // with the full name. With neither known, the chip asks for a choice.
        const std::optional<QString> shown = s.stateCode ? s.stateCode : s.myState;
        flow->addWidget(new LigaChip(shown ? brStateName(*shown) : QStringLiteral("Escolher estado"), kCtlPin, true, actions.onPickState,
                                     ctlGold(), true));
        // Needs both states to be known: viewing SP with RJ as the own state shows the note, and a
        // student without a state does not get it.
        if (shown && s.myState && *shown != *s.myState) {
            auto *note = ctlText(QStringLiteral("Você não é deste estado"), 12, ui::FontWeight::SemiBold, QColor::fromRgba(kCtlBlue));
            // As tall as a chip, so the note lines up with the state chip beside it in the flow.
            note->setMinimumHeight(LigaChip::kHeight);
            flow->addWidget(note);
        }
        break;
    }
    }
    // The countdown is worked out once, here, and has no timer behind it, so it moves on when the
    // bar is built again.
    if (s.period == LigaPeriod::week && s.board && s.board->weekEndsAt)
        flow->addWidget(ctlInfoText(kCtlTimer, QStringLiteral("Fecha em ") + ligaCountdown(*s.board->weekEndsAt), false));
    if (s.board && s.board->participants > 0)
        flow->addWidget(ctlInfoText(kCtlUsers,
                                 s.board->participants == 1 ? QStringLiteral("1 no quadro")
                                                            : QString::number(s.board->participants) + QStringLiteral(" no quadro"),
                                 false));
    setAccessibleName(QStringLiteral("Contexto do quadro"));
}

// An icon, a message and one button in a panel tinted with the accent. The message takes the spare
// width, the icon stays at the top beside its first line, and the button is centred on the height.
LigaNotice::LigaNotice(char32_t icon, const QString &message, const QString &actionLabel, std::function<void()> onTap,
                       const QColor &accent, QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, 18, AppTheme::readableOnDark(accent)}), 0, Qt::AlignTop);
    row->addWidget(new ui::TextBlockView(message, {13, ui::FontWeight::Medium, 0, 1.4}, ui::color::TextPrimary.color(), 0), 1);
    row->addWidget(new TodayGhostButton(actionLabel, 0, std::move(onTap)), 0, Qt::AlignVCenter);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(14, 12, 12, 12), std::nullopt, std::nullopt, accent));
    setAccessibleName(message);
}

// Returned without a parent, so the caller has to place it in a layout or delete it.
LigaNotice *LigaNotice::hiddenFromRankings(const LigaActions &actions)
{
    return new LigaNotice(kCtlEyeOff,
                          QStringLiteral("Você está fora dos rankings, então não aparece no placar de ninguém. Dá para mudar nas configurações."),
                          QStringLiteral("Configurar"), actions.onOpenSettings, QColor::fromRgba(kCtlBlue));
}

LigaLeagueHeader::LigaLeagueHeader(const PrivateLeague &league, const LigaActions &actions, QWidget *parent) : QWidget(parent)
{
    const QColor purple = QColor::fromRgba(kCtlPurple);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    row->addWidget(new TodayIconChip(kCtlLock, purple, 40));
    auto *names = new QVBoxLayout;
    names->setSpacing(ui::space::Px2);
    names->addWidget(ctlText(league.name, 16, ui::FontWeight::Bold, ui::color::TextPrimary.color()));
    QString line = QString::number(league.memberCount) + QStringLiteral(" de ") + QString::number(league.maxMembers) + QStringLiteral(" membros");
    if (league.role == QLatin1String("owner"))
        line += QStringLiteral(" · você é o dono");
    names->addWidget(ctlText(line, 12, ui::FontWeight::Medium, ui::color::TextMuted.color()));
    row->addLayout(names, 1);
    // Owner and member share onManageLeague and differ here in the label alone, so the receiver
    // has to tell them apart from the league it is given.
    row->addWidget(new TodayGhostButton(league.isOwner() ? QStringLiteral("Gerenciar") : QStringLiteral("Opções"), kCtlSettings,
                                        [f = actions.onManageLeague, league] {
                                            if (f)
                                                f(league);
                                        }));
    col->addLayout(row);
    // The code is shown to the owner alone, and only when the league has one.
    if (league.isOwner() && league.codeLabel())
        col->addWidget(new LigaCodeBox(league, actions));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(14, 12, 12, 12), std::nullopt, std::nullopt, purple));
    setAccessibleName(league.name);
}

// Takes the first maxRows weeks in the order given, without sorting, and draws one bar for each.
// An empty history builds no panel and hides the widget.
LigaHistoryPanel::LigaHistoryPanel(const std::vector<LeagueWeekResult> &history, int maxRows, QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (history.empty()) {
        hide();
        return;
    }
    // A negative maxRows is raised to 0 before the conversion, since as std::size_t it would
    // become a huge number and let every week through. Eight weeks with maxRows 4 give 4.
    const std::size_t n = std::min(history.size(), std::size_t(std::max(0, maxRows)));
    // The highest XP among the weeks shown, not the whole history, so the best visible week fills
    // its bar.
    qint64 reference = 0;
    for (std::size_t i = 0; i < n; ++i)
        reference = std::max(reference, history[i].xp);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Suas últimas semanas")));
    for (std::size_t i = 0; i < n; ++i) {
        const LeagueWeekResult &w = history[i];
        const bool podium = w.position <= 3;
        auto *week = new QVBoxLayout;
        week->setSpacing(ui::space::Px6);
        auto *row = new QHBoxLayout;
        row->addWidget(ctlText(ligaWeekRange(w.weekStart), 12, ui::FontWeight::Medium, ui::color::TextBody.color()), 1);
        row->addWidget(ctlText(QString::number(w.position) + QStringLiteral("º de ") + QString::number(w.participants), 12,
                               ui::FontWeight::Bold, podium ? ctlGold() : ui::color::TextPrimary.color()));
        auto *xp = ctlText(formatXpExact(w.xp) + QStringLiteral(" XP"), 12, ui::FontWeight::SemiBold, ui::color::TextPrimary.color());
        xp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        xp->setFixedWidth(kHistoryXpCell);
        row->addWidget(xp);
        week->addLayout(row);
        // With a best week of 3000, a week of 1500 fills half. When no shown week has XP the
        // reference is 0, and the check gives empty bars instead of a division by zero.
        week->addWidget(new LigaBar(reference > 0 ? double(w.xp) / double(reference) : 0.0,
                                    podium ? ctlGold() : ui::color::TextMuted.withAlpha(0.5).color(), 3));
        col->addLayout(week);
    }
    l->addWidget(new TodayPanel(body, QMargins(16, 14, 16, 16)));
    setAccessibleName(QStringLiteral("Suas últimas semanas"));
}

} // namespace kelvra

#include "moc_liga_controls.cpp"
