/*
 * Turns a league snapshot into the ranking board. ligaBoardPlan decides between skeleton, empty
 * state and board, and splits a board into podium, rows and an extra own row;
 * LigaBoardSection::rebuild then brings the widgets in line with that plan. It runs on
 * construction, on a new snapshot and when a resize adds or removes the tier column, and it reuses
 * rows whose entry is unchanged. A row is a pressable around a face that paints most of its texts
 * itself, in boxes computed when it is resized. Taps leave through the callbacks in LigaActions.
 */
#include "features/pages/liga/widgets/liga_board_section.h"

#include "core/theme/app_theme.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/liga_medal.h"
#include "core/widgets/skeleton_box.h"
#include "features/pages/liga/league_utils.h"
#include "features/pages/liga/liga_text.h"
#include "core/widgets/today_buttons.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <map>
#include <set>

namespace kelvra {

namespace {
constexpr QRgb kBoardPurple = 0xFF8B45A3;
constexpr QRgb kBoardSilver = 0xFFC0C0C0;
constexpr QRgb kBoardBronze = 0xFFCD7F32;
constexpr QRgb kBoardStreak = 0xFFFF9600;
constexpr qreal kBoardPanelRadius = 20;
// Narrowest section, in table form, that still shows the tier column. The fixed columns then take
// 52 + 118 + 92 + 120 = 382 and the avatar 38, which leaves 180 for the name, the gaps and the
// menu.
constexpr int kBoardTierMin = 600;
// The header's cells and the row faces read the same widths, so a change here moves both.
constexpr int kColPosTable = 52, kColPosPhone = 36, kColTier = 118, kColStreak = 92, kColXp = 120;
constexpr int kColMenu = 36, kColSpacer = 8;
constexpr int kRowTable = 64, kRowPhone = 68;
constexpr int kOwnBar = 3;
constexpr double kOwnTint = 0.07;
constexpr int kSkeletonRows = 8;
constexpr char32_t kBoardFlame = 0xE0D2, kGlyphMenu = 0xE0B6, kGlyphMore = 0xE06D, kGlyphRetry = 0xE145;
constexpr char32_t kGlyphWifiOff = 0xE1AF, kGlyphPin = 0xE111, kGlyphLock = 0xE10B, kGlyphUsers = 0xE1A4, kGlyphTrophy = 0xE373;

QColor boardGold()
{
    return ui::color::Gold.color();
}

ui::TextBlockView *boardText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 1)
{
    return new ui::TextBlockView(text, {px, weight}, color, lines);
}

QWidget *boardCell(QWidget *child, int width, Qt::Alignment align)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *l = new QHBoxLayout(cell);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child, 0, align);
    return cell;
}

// The rounded dark card the table, the skeleton and the empty states sit in.
class LigaBoardPanel : public QWidget {
public:
    explicit LigaBoardPanel(QWidget *child)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, ui::space::Px4, 0, ui::space::Px4);
        l->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoardPanelRadius, kBoardPanelRadius);
    }
};

// A row's painted ground: the own row's gold tint and left bar, the divider under it.
class LigaRowGround : public QWidget {
public:
    LigaRowGround(bool own, bool divider) : m_own(own), m_divider(divider) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_own) {
            p.fillRect(rect(), ui::color::Gold.withAlpha(kOwnTint).color());
            p.fillRect(QRect(0, 0, kOwnBar, height()), boardGold());
        }
        if (m_divider)
            p.fillRect(QRect(0, height() - 1, width(), 1), ui::color::Hairline.color());
    }

private:
    bool m_own, m_divider;
};

// Marks the student's own row. The word is painted, so it is also given as the accessible name;
// the fixed size lets the row's layout reserve the tag's room before it sizes the name.
class LigaYouTag : public QWidget {
public:
    LigaYouTag()
    {
        setFixedSize(40, 20);
        setAccessibleName(QStringLiteral("você"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::toolEdge(boardGold()), 1));
        p.setBrush(AppTheme::toolWash(boardGold()));
        // Inset by half the pen's width so that the outline is not cut by the widget's edge: on
        // the 40 wide tag it runs from 0.5 to 39.5 and covers the first and last pixel columns.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Pill, ui::radius::Pill);
        p.setFont(ui::font(ui::TextStyle{11, ui::FontWeight::Bold}));
        p.setPen(boardGold());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("você"));
    }
};

// Stands above the own row when that row comes from outside the loaded entries: a caption between
// two rules.
class LigaYourPosition : public QWidget {
public:
    LigaYourPosition()
    {
        setFixedHeight(32);
        setAccessibleName(QStringLiteral("Sua posição"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont f = ui::font(ui::TextStyle{12, ui::FontWeight::SemiBold});
        p.setFont(f);
        const QString text = QStringLiteral("Sua posição");
        // The caption's width includes a gap on either side. In a width of 400 with tw at 100,
        // left is 150: one rule ends at 150, the other starts at 250.
        const int tw = QFontMetrics(f).horizontalAdvance(text) + 2 * ui::space::Gap;
        const int mid = height() / 2;
        const int left = (width() - tw) / 2;
        p.fillRect(QRect(ui::space::GapLarge, mid, left - ui::space::GapLarge, 1), ui::color::Outline.color());
        p.fillRect(QRect(left + tw, mid, width() - left - tw - ui::space::GapLarge, 1), ui::color::Outline.color());
        p.setPen(ui::color::TextMuted.color());
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

// The small icon button of a row's member menu.
class LigaMenuButton : public ui::Pressable {
public:
    explicit LigaMenuButton(std::function<void()> onMenu)
    {
        onPressed = std::move(onMenu);
        setFixedSize(kColMenu, kColMenu);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Opções do membro"));
        setAccessibleName(QStringLiteral("Opções do membro"));
        ui::setAccessibleRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::color::Hairline.color());
            p.drawEllipse(QRectF(rect()));
        }
        ui::IconGlyph{kGlyphMenu, 18, ui::color::TextBody.color()}.paint(p, QRectF(rect()));
    }
};

// A small gold ring, the load-more control's waiting mark.
class LigaRing : public QWidget {
public:
    LigaRing()
    {
        setFixedSize(22, 22);
        setAccessibleName(QStringLiteral("Carregando"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(boardGold(), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, from three o'clock and counterclockwise. This
        // one starts at 90 degrees, the top, and sweeps 270 clockwise, leaving the upper left
        // quarter open. The inset of 2 holds the 2.5 pen, which reaches 1.25 outwards.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
    }
};

QWidget *boardAvatar(const RankingEntry &e, int size, std::optional<QColor> ring)
{
    UserAvatarParams params;
    params.userId = e.userId;
    params.name = e.displayName();
    params.size = size;
    // A missing or empty configuration leaves the parameter at its default instead of passing on
    // an empty object.
    if (e.avatarConfig.is_object() && !e.avatarConfig.empty())
        params.avatarConfig = e.avatarConfig;
    params.showRing = true;
    params.ringWidth = 2;
    params.ringColor = std::move(ring);
    return new UserAvatarWidget(params);
}

QWidget *boardName(const RankingEntry &e, qreal px, const QColor &color, Qt::Alignment align)
{
    UserNameParams params;
    params.name = e.displayName();
    params.nameStyle = e.nameStyle;
    params.textStyle = {px, ui::FontWeight::Bold};
    params.color = color;
    params.align = align;
    return new UserNameWidget(params);
}

// Places its children left to right at fixed heights; stands for a row's body.
QWidget *boardRowBody(QHBoxLayout *&row, int height)
{
    auto *body = new QWidget;
    body->setMinimumHeight(height);
    // The body may grow past the height, which is a minimum; the layout is handed back through
    // row, so the caller adds the cells itself.
    row = new QHBoxLayout(body);
    row->setContentsMargins(ui::space::Gap, ui::space::Px8, ui::space::Px8, ui::space::Px8);
    row->setSpacing(ui::space::Px10);
    return body;
}
} // namespace

// Decides what the board shows without touching a widget. The order counts: loading hides a board
// that is still in the snapshot, and a failed load shows as empty just when there are no entries,
// since failed is not read here.
LigaBoardPlan ligaBoardPlan(const LigaSnapshot &s)
{
    LigaBoardPlan plan;
    if (s.loading) {
        plan.kind = LigaBoardPlan::Kind::skeleton;
        return plan;
    }
    if (!s.board || s.board->entries.empty()) {
        plan.kind = LigaBoardPlan::Kind::empty;
        return plan;
    }
    plan.kind = LigaBoardPlan::Kind::board;
    const RankingData &b = *s.board;
    std::size_t first = 0;
    // Three entries are needed for a podium. Ten entries give three cards and seven rows; two give
    // no podium and two rows; exactly three give no rows.
    if (b.entries.size() >= 3) {
        plan.podium.assign(b.entries.begin(), b.entries.begin() + 3);
        first = 3;
    }
    plan.rows.assign(b.entries.begin() + std::ptrdiff_t(first), b.entries.end());
    // The own entry is added separately while it is not among the loaded ones; once a later page
    // contains it, the extra row disappears and the student is not shown twice.
    if (b.currentUser && !b.currentUserInEntries())
        plan.extraOwn = b.currentUser;
    // Owner mode opens the member menus, so it needs both the private scope and a league that this
    // student owns.
    plan.ownerMode = s.scope == LigaScope::privada && s.league && s.league->isOwner();
    plan.loaded = int(b.entries.size());
    // The count includes the podium but not the extra own row. With 50 loaded of 120 more is
    // offered, at 120 no longer; a private league's board offers none.
    plan.loadMore = plan.loaded < b.participants && s.scope != LigaScope::privada;
    return plan;
}

// The first matching case wins. A failure comes first, because the later texts say that nobody
// scored, which a failed load cannot tell.
LigaEmptyCase ligaEmptyCase(const LigaSnapshot &s)
{
    using A = LigaEmptyCase::Action;
    if (s.failed)
        return {QStringLiteral("Não deu para carregar o quadro"), QStringLiteral("Confira a conexão e tente de novo."), kGlyphWifiOff,
                ui::color::TextMuted.color(), A::retry, QStringLiteral("Tentar de novo")};
    // Asked for when neither a picked nor an own state is known; with one of them an empty state
    // board falls through to the period's text.
    if (s.scope == LigaScope::estadual && !s.stateCode && !s.myState)
        return {QStringLiteral("Escolha um estado"), QStringLiteral("Você ainda não cadastrou o seu. Escolha um para ver o placar."),
                kGlyphPin, boardGold(), A::pickState, QStringLiteral("Escolher estado")};
    if (s.scope == LigaScope::privada)
        return {QStringLiteral("Ninguém pontuou ainda"),
                QStringLiteral("Assim que alguém da liga responder uma questão, o placar abre."), kGlyphLock,
                QColor::fromRgba(kBoardPurple), A::none, {}};
    if (s.scope == LigaScope::amigos)
        return {QStringLiteral("Ninguém por aqui ainda"),
                QStringLiteral("Siga colegas pelo perfil deles e acompanhe o XP de todo mundo num lugar só."), kGlyphUsers, boardGold(),
                A::following, QStringLiteral("Ver quem eu sigo")};
    if (s.period == LigaPeriod::all)
        return {QStringLiteral("Nenhum aluno no ranking ainda"), {}, kGlyphTrophy, boardGold(), A::none, {}};
    return {QStringLiteral("Ninguém pontuou esta semana ainda"),
            QStringLiteral("O placar abre com a primeira questão respondida. Seja o primeiro."), kGlyphTrophy, boardGold(), A::practice,
            QStringLiteral("Responder questões")};
}

QColor ligaMedalColor(int position)
{
    return position == 1 ? boardGold() : position == 2 ? QColor::fromRgba(kBoardSilver) : QColor::fromRgba(kBoardBronze);
}

LigaTierLabel::LigaTierLabel(int tier, QWidget *parent) : QWidget(parent)
{
    const LeagueTierLook look = LeagueUtils::look(tier);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(ui::space::GapTight);
    l->addWidget(new ui::IconGlyphView(ui::IconGlyph{look.icon, 14, look.color}));
    l->addWidget(boardText(look.name, 12, ui::FontWeight::SemiBold, AppTheme::readableOnDark(look.color)));
    setAccessibleName(LeagueUtils::tierLabel(tier));
}

// Builds the table's heading from the cell widths the rows use. week switches the last title;
// tierColumn has to be the value given to the rows, or the titles stand over the wrong columns.
LigaTableHeader::LigaTableHeader(bool week, bool owner, bool tierColumn, QWidget *parent) : QWidget(parent)
{
    QHBoxLayout *row = nullptr;
    auto *body = boardRowBody(row, 36);
    const auto head = [](const QString &t) { return boardText(t.toUpper(), 11, ui::FontWeight::Bold, ui::color::TextMuted.color()); };
    auto *pos = head(QStringLiteral("#"));
    pos->setAlignment(Qt::AlignHCenter);
    row->addWidget(boardCell(pos, kColPosTable, Qt::AlignCenter));
    row->addWidget(head(QStringLiteral("Aluno")), 1);
    if (tierColumn)
        row->addWidget(boardCell(head(QStringLiteral("Liga")), kColTier, Qt::AlignLeft | Qt::AlignVCenter));
    row->addWidget(boardCell(head(QStringLiteral("Ofensiva")), kColStreak, Qt::AlignLeft | Qt::AlignVCenter));
    row->addWidget(boardCell(head(week ? QStringLiteral("XP da semana") : QStringLiteral("XP total")), kColXp,
                             Qt::AlignRight | Qt::AlignVCenter));
    row->addSpacing(owner ? kColMenu : kColSpacer);
    auto *ground = new LigaRowGround(false, true);
    auto *stack = new QVBoxLayout(ground);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(body);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(ground);
}

// One label for the whole row, because its painted texts are not separate elements a screen reader
// could find.
QString LigaRow::accessibleLabel(const RankingEntry &e)
{
    return QString::number(e.position) + QStringLiteral("º ") + e.displayName() + QStringLiteral(", ") + e.xpExactLabel();
}

namespace {
// One row's face: the ground, position, second line, tier, streak and XP painted from the
// entry; only the avatar, the styled name, the "você" tag and the member menu are widgets.
// A board holds hundreds of rows, and a widget per cell made every change, page and scroll
// pay for thousands of them.
class LigaRowFace : public QWidget {
public:
    // The tier column exists in the table form alone, whatever the caller passes. The texts are
    // prepared here once; a changed entry gets a new face, so they are not updated later.
    LigaRowFace(const RankingEntry &entry, bool table, bool tierColumn, std::function<void()> onMenu)
        : m_entry(entry), m_table(table), m_tierColumn(table && tierColumn)
    {
        const bool own = entry.isCurrentUser;
        setFixedHeight(table ? kRowTable : kRowPhone);
        m_avatar = boardAvatar(entry, avatarSize(), own ? std::optional<QColor>(boardGold()) : std::nullopt);
        m_avatar->setParent(this);
        m_name = boardName(entry, 14, own ? boardGold() : ui::color::TextPrimary.color(), Qt::AlignLeft | Qt::AlignVCenter);
        m_name->setParent(this);
        if (own) {
            m_tag = new LigaYouTag;
            m_tag->setParent(this);
        }
        if (onMenu) {
            m_menu = new LigaMenuButton(std::move(onMenu));
            m_menu->setParent(this);
        }
        // Username "aluno1" and state "SP" give "@aluno1 · SP". Without a username the line stays
        // empty, state included.
        if (!entry.username.isEmpty()) {
            m_second = QLatin1Char('@') + entry.username;
            if (entry.stateCode && !entry.stateCode->isEmpty())
                m_second += QStringLiteral(" · ") + *entry.stateCode;
        }
        m_xp = entry.xpExactLabel();
        // A streak of 0 leaves m_streak empty, which later means no flame and, on the phone, no
        // line kept for it.
        if (entry.currentStreak >= 1)
            m_streak = ligaStreakLabel(entry.currentStreak);
    }

    [[nodiscard]] QWidget *menu() const { return m_menu; }
    [[nodiscard]] bool showsTier() const { return m_tierColumn; }
    // The width of 0 leaves the width to the parent; the height is the fixed one set in the
    // constructor.
    [[nodiscard]] QSize sizeHint() const override { return {0, height()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool own = m_entry.isCurrentUser;
        if (own) {
            p.fillRect(rect(), ui::color::Gold.withAlpha(kOwnTint).color());
            p.fillRect(QRect(0, 0, kOwnBar, height()), boardGold());
        }
        p.fillRect(QRect(0, height() - 1, width(), 1), ui::color::Hairline.color());
        p.setRenderHint(QPainter::Antialiasing);

        const QRectF pos(ui::space::Gap, 0, posWidth(), height());
        // Medals can appear here too: with two entries there is no podium, and positions 1 and 2
        // are plain rows.
        if (m_entry.position >= 1 && m_entry.position <= 3) {
            const qreal side = m_table ? 28 : 26;
            // The medal is centred by hand: in the table 28 within 52 leaves 12 on either side, on
            // the phone 26 within 36 leaves 5.
            paintLigaMedal(p, QRectF(pos.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_entry.position);
        } else {
            drawText(p, pos, Qt::AlignCenter, QString::number(m_entry.position) + QStringLiteral("º"), {13, ui::FontWeight::Bold},
                     ui::color::TextMuted.color());
        }

        drawText(p, m_secondBox, Qt::AlignLeft | Qt::AlignVCenter, m_second, kSecondStyle, ui::color::TextMuted.color());
        const QColor xpColour = own ? boardGold() : ui::color::TextPrimary.color();
        drawText(p, m_xpBox, Qt::AlignRight | Qt::AlignVCenter, m_xp, kXpStyle, xpColour);
        // The emptiness test is needed here because paintGlyphText would still draw the flame for
        // an empty text.
        if (!m_streak.isEmpty())
            paintStreak(p, m_streakBox, m_table ? Qt::AlignLeft : Qt::AlignRight);
        if (m_tierColumn) {
            const LeagueTierLook look = LeagueUtils::look(m_entry.tier);
            paintGlyphText(p, m_tierBox, Qt::AlignLeft, ui::IconGlyph{look.icon, 14, look.color}, look.name,
                           AppTheme::readableOnDark(look.color));
        }
    }

private:
    // place() measures with these styles and paintEvent draws with them; a style changed in one of
    // the two alone would cut texts or leave gaps.
    static constexpr ui::TextStyle kSecondStyle{12, ui::FontWeight::Regular};
    static constexpr ui::TextStyle kXpStyle{14, ui::FontWeight::ExtraBold};
    static constexpr ui::TextStyle kSmallStyle{12, ui::FontWeight::SemiBold};

    [[nodiscard]] int posWidth() const { return m_table ? kColPosTable : kColPosPhone; }
    [[nodiscard]] int avatarSize() const { return m_table ? 38 : 36; }

    static void drawText(QPainter &p, const QRectF &box, Qt::Alignment align, const QString &text, ui::TextStyle style,
                         const QColor &colour)
    {
        if (text.isEmpty() || box.width() <= 0)
            return;
        const QFont f = ui::font(style);
        p.setFont(f);
        p.setPen(colour);
        // Elision gets the width cut to a whole number: a box of 80.6 lets 80 through, and a
        // longer text ends in an ellipsis.
        p.drawText(box, int(align), QFontMetrics(f).elidedText(text, Qt::ElideRight, int(box.width())));
    }

    // A glyph then its text, as one group aligned left or right in the box.
    static void paintGlyphText(QPainter &p, const QRectF &box, Qt::Alignment align, const ui::IconGlyph &glyph,
                               const QString &text, const QColor &colour)
    {
        const QFont f = ui::font(kSmallStyle);
        // The text gives way, not the glyph: it gets at most the box less the glyph and the gap.
        // In a box of 92 with a glyph of 13 and a gap of 4, that is 75.
        const qreal textWidth = std::min<qreal>(QFontMetrics(f).horizontalAdvance(text),
                                                box.width() - glyph.size - ui::space::GapTight);
        const qreal groupWidth = glyph.size + ui::space::GapTight + textWidth;
        const qreal left = align & Qt::AlignRight ? box.right() - groupWidth : box.left();
        glyph.paint(p, QRectF(left, box.center().y() - glyph.size / 2, glyph.size, glyph.size));
        // One pixel more than measured, so that elidedText does not shorten a text that just fits.
        drawText(p, QRectF(left + glyph.size + ui::space::GapTight, box.top(), textWidth + 1, box.height()),
                 Qt::AlignLeft | Qt::AlignVCenter, text, kSmallStyle, colour);
    }

    void paintStreak(QPainter &p, const QRectF &box, Qt::Alignment align) const
    {
        const QColor orange = QColor::fromRgba(kBoardStreak);
        paintGlyphText(p, box, align, ui::IconGlyph{kBoardFlame, 13, orange}, m_streak, orange);
    }

    // Columns as the table's header lays them out: position, avatar, the name block taking
    // what is left, then the tier, streak and XP columns and the menu (or a spacer).
    void place()
    {
        // Two cursors close in on the name: left moves past the position and avatar, right moves
        // back past the menu and the number columns, and what lies between them is the name block.
        const int spacing = ui::space::Px10;
        const int h = height();
        int left = ui::space::Gap + posWidth() + spacing;
        const int avatar = avatarSize();
        m_avatar->setGeometry(left, (h - avatar) / 2, avatar, avatar);
        left += avatar + spacing;

        int right = width() - ui::space::Px8;
        // Without a menu a table row still gives up the spacer's width, while a phone row lets the
        // XP use that space.
        if (m_menu) {
            m_menu->move(right - kColMenu, (h - kColMenu) / 2);
            right -= kColMenu + spacing;
        } else if (m_table) {
            right -= kColSpacer + spacing;
        }
        const QFontMetrics xpMetrics(ui::font(kXpStyle));
        const QFontMetrics smallMetrics(ui::font(kSmallStyle));
        if (m_table) {
            // With right at 700 and a spacing of 10, XP takes 580 to 700, the streak 478 to 570
            // and the tier 350 to 468, and right ends at 340.
            m_xpBox = QRectF(right - kColXp, 0, kColXp, h);
            right -= kColXp + spacing;
            m_streakBox = QRectF(right - kColStreak, 0, kColStreak, h);
            right -= kColStreak + spacing;
            if (m_tierColumn) {
                m_tierBox = QRectF(right - kColTier, 0, kColTier, h);
                right -= kColTier + spacing;
            }
        } else {
            // XP over the streak, both flush right.
            const int streakWidth = m_streak.isEmpty() ? 0 : 13 + ui::space::GapTight + smallMetrics.horizontalAdvance(m_streak);
            // One pixel over the measure: the advance is rounded, and elision compares it with the box.
            const int column = std::max(xpMetrics.horizontalAdvance(m_xp), streakWidth) + 1;
            // The block is centred as a whole; without a streak it is the XP line alone, so XP
            // moves to the middle of the row.
            const int block = xpMetrics.height() + (m_streak.isEmpty() ? 0 : ui::space::Px2 + smallMetrics.height());
            const int top = (h - block) / 2;
            m_xpBox = QRectF(right - column, top, column, xpMetrics.height());
            m_streakBox = QRectF(right - column, top + xpMetrics.height() + ui::space::Px2, column, smallMetrics.height());
            right -= column + spacing;
        }

        // The name line (the name, then the tag right after it) over the second line.
        const int identity = std::max(0, right - left);
        const QSize nameHint = m_name->sizeHint();
        // The tag's room is set aside before the name's, so a long name is shortened and the tag
        // stays whole.
        const int tagWidth = m_tag ? m_tag->width() + ui::space::Px6 : 0;
        const int lineHeight = std::max(nameHint.height(), m_tag ? m_tag->height() : 0);
        const int secondHeight = QFontMetrics(ui::font(kSecondStyle)).height();
        const int top = (h - (lineHeight + ui::space::Px2 + secondHeight)) / 2;
        // With 150 to share and a tag taking 46, the name gets at most 104: a hint of 80 keeps 80
        // and the tag follows it, a hint of 130 is cut to 104 and the tag ends at the block's
        // edge.
        const int nameWidth = std::clamp(nameHint.width(), 0, std::max(0, identity - tagWidth));
        m_name->setGeometry(left, top + (lineHeight - nameHint.height()) / 2, nameWidth, nameHint.height());
        if (m_tag)
            m_tag->move(left + nameWidth + ui::space::Px6, top + (lineHeight - m_tag->height()) / 2);
        m_secondBox = QRectF(left, top + lineHeight + ui::space::Px2, identity, secondHeight);
    }

    RankingEntry m_entry;
    bool m_table, m_tierColumn;
    // The tag and the menu stay null when the row has none, which place() tests; Qt's parent link
    // deletes them with the face.
    QWidget *m_avatar = nullptr, *m_name = nullptr, *m_tag = nullptr, *m_menu = nullptr;
    QString m_second, m_xp, m_streak;
    QRectF m_secondBox, m_xpBox, m_streakBox, m_tierBox;
};
} // namespace

LigaRow::LigaRow(const RankingEntry &entry, bool table, std::function<void()> onTap, std::function<void()> onMenu, bool tierColumn,
                 QWidget *parent)
    : QWidget(parent), m_entry(entry)
{
    auto *face = new LigaRowFace(entry, table, tierColumn, std::move(onMenu));
    m_menu = face->menu();
    m_showsTier = face->showsTier();
    m_pressable = new TodayPressable(face, std::move(onTap), 0, accessibleLabel(entry), this);
    if (!m_pressable->isTappable()) {
        // Not a button, but still one element with its label.
        m_pressable->setAccessibleName(accessibleLabel(entry));
    }
    // No layout of its own: the face is of a fixed height, placed at the top at the row's
    // width. A layout activated for each new row when it is shown, and again when the
    // column places it, cost "Ver mais" about a fifth of its frame.
    m_height = face->minimumHeight();
    // The user id makes the row findable; LigaBoardSection replaces this name on the marked own
    // row.
    setObjectName(QStringLiteral("liga-row-") + entry.userId);
}

QSize LigaRow::sizeHint() const
{
    return {0, m_height};
}

QSize LigaRow::minimumSizeHint() const
{
    return {0, m_height};
}

void LigaRow::resizeEvent(QResizeEvent *)
{
    // A row given more height than the face needs keeps the face at the top; with less, the
    // pressable is held to what there is.
    m_pressable->setGeometry(0, 0, width(), std::min(height(), m_height));
}

namespace {
// A podium card, taller in the middle through larger padding, medal and avatar. The position's
// colour marks the strip, the ring and the XP, but the student's own card has a gold ring and
// edge.
class LigaPodiumFace : public QWidget {
public:
    LigaPodiumFace(const RankingEntry &e, bool table, bool centre) : m_color(ligaMedalColor(e.position)), m_own(e.isCurrentUser)
    {
        auto *col = new QVBoxLayout(this);
        const int vpad = centre ? ui::space::Px24 : ui::space::Px14;
        col->setContentsMargins(ui::space::Px8, vpad, ui::space::Px8, vpad - ui::space::Px4);
        col->setSpacing(ui::space::Px6);
        col->addWidget(new LigaMedal(e.position, centre ? 32 : 26), 0, Qt::AlignHCenter);
        const int avatar = table ? (centre ? 68 : 56) : (centre ? 56 : 46);
        col->addWidget(boardAvatar(e, avatar, m_own ? boardGold() : m_color), 0, Qt::AlignHCenter);
        col->addWidget(boardName(e, table ? 14 : 13, ui::color::TextPrimary.color(), Qt::AlignHCenter | Qt::AlignVCenter));
        auto *xp = boardText(e.xpExactLabel(), table ? 14 : 13, ui::FontWeight::ExtraBold, AppTheme::readableOnDark(m_color));
        xp->setAlignment(Qt::AlignHCenter);
        col->addWidget(xp);
        if (table)
            col->addWidget(new LigaTierLabel(e.tier), 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, ui::radius::Px16, ui::radius::Px16);
        p.fillPath(shape, ui::color::Surface.color());
        // The clip makes the 3 pixel strip follow the rounded top corners. It is lifted before the
        // outline, which would otherwise lose the half of its pen that lies outside the path.
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, width(), 3), m_color);
        p.restore();
        p.setPen(QPen(m_own ? AppTheme::toolEdge(boardGold()) : ui::color::Hairline.color(), 1));
        p.drawPath(shape);
    }

private:
    QColor m_color;
    bool m_own;
};
} // namespace

LigaPodium::LigaPodium(const std::vector<RankingEntry> &top, bool table, std::function<void(RankingEntry)> onOpenProfile,
                       QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(table ? ui::space::Gap : ui::space::Px8);
    // Indices 0 to 2 are read below, so a shorter list leaves the widget empty.
    if (top.size() < 3)
        return;
    // Left to right the cards are second, first, third, which puts the winner in the middle.
    for (std::size_t i : {std::size_t(1), std::size_t(0), std::size_t(2)}) {
        const RankingEntry &e = top[i];
        std::function<void()> tap;
        if (!e.username.isEmpty() && onOpenProfile)
            tap = [onOpenProfile, e] { onOpenProfile(e); };
        auto *card = new TodayPressable(new LigaPodiumFace(e, table, i == 0), std::move(tap), ui::radius::Px16,
                                        QString::number(e.position) + QStringLiteral("º, ") + e.displayName());
        card->setObjectName(QStringLiteral("liga-podium-") + QString::number(e.position));
        // Equal stretch gives the cards equal shares of the width; bottom alignment lets the
        // taller middle card rise above the others.
        row->addWidget(card, 1, Qt::AlignBottom);
    }
}

// The placeholder rows take their height from the same constants as real ones, so the row pitch
// stays the same when the entries arrive.
LigaSkeleton::LigaSkeleton(bool table, int rows, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Carregando o quadro"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < rows; ++i) {
        QHBoxLayout *row = nullptr;
        auto *body = boardRowBody(row, table ? kRowTable : kRowPhone);
        row->addWidget(new SkeletonBox(22, 14, ui::radius::Px4));
        row->addWidget(new SkeletonBox(36, 36, 18));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(ui::space::Px6);
        lines->addWidget(new SkeletonBox(120, 12, ui::radius::Px4));
        lines->addWidget(new SkeletonBox(80, 10, ui::radius::Px4));
        row->addLayout(lines);
        row->addStretch(1);
        row->addWidget(new SkeletonBox(table ? 90 : 60, 14, ui::radius::Px4));
        col->addWidget(body);
    }
}

LigaEmpty::LigaEmpty(const LigaSnapshot &snapshot, const LigaActions &actions, QWidget *parent)
    : QWidget(parent), m_case(ligaEmptyCase(snapshot))
{
    using A = LigaEmptyCase::Action;
    QWidget *action = nullptr;
    switch (m_case.action) {
    case A::none: break;
    case A::retry: action = new TodayGhostButton(m_case.actionLabel, kGlyphRetry, actions.onRefresh); break;
    case A::pickState: action = new TodayGhostButton(m_case.actionLabel, 0, actions.onPickState); break;
    case A::following: action = new TodayGhostButton(m_case.actionLabel, 0, actions.onOpenFollowing); break;
    case A::practice: action = new TodayPrimaryButton(m_case.actionLabel, 0, actions.onOpenPractice, false); break;
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new AppEmptyState(m_case.title, m_case.message, m_case.icon, m_case.color, action,
                                   QMargins(ui::space::Px24, ui::space::Px32, ui::space::Px24, ui::space::Px32)));
    setAccessibleName(m_case.title);
}

LigaLoadMore::LigaLoadMore(int loaded, int participants, bool loadingMore, std::function<void()> onLoadMore, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, ui::space::Gap, 0, ui::space::Px4);
    col->setSpacing(ui::space::GapSmall);
    auto *count = boardText(QStringLiteral("Mostrando ") + QString::number(loaded) + QStringLiteral(" de ") + QString::number(participants),
                            12, ui::FontWeight::Medium, ui::color::TextMuted.color());
    count->setAlignment(Qt::AlignHCenter);
    col->addWidget(count);
    // The ring takes the button's place while a page is on its way, so it cannot be asked for
    // twice from here.
    if (loadingMore)
        col->addWidget(new LigaRing, 0, Qt::AlignHCenter);
    else
        col->addWidget(new TodayGhostButton(QStringLiteral("Ver mais"), kGlyphMore, std::move(onLoadMore)), 0, Qt::AlignHCenter);
}

LigaBoardSection::LigaBoardSection(LigaSnapshot snapshot, LigaActions actions, bool table, bool markOwnRow, QWidget *parent)
    : QWidget(parent), m_snapshot(std::move(snapshot)), m_actions(std::move(actions)), m_table(table), m_markOwnRow(markOwnRow)
{
    // The policy makes parent layouts ask heightForWidth, which passes the question on to the
    // content.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void LigaBoardSection::setSnapshot(LigaSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    rebuild();
}

int LigaBoardSection::heightForWidth(int width) const
{
    return m_content ? (m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height()) : 0;
}

QSize LigaBoardSection::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize();
}

void LigaBoardSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A rebuild follows just when 600 is crossed: 590 to 610 adds the tier column, 610 to 700
    // changes nothing but geometry. The phone form stays out of it.
    const bool tierColumn = m_table && event->size().width() >= kBoardTierMin;
    if (tierColumn != m_tierColumn)
        rebuild();
}

namespace {
// Takes every item out of a layout, leaving its widgets where they are; returns them.
std::vector<QWidget *> takeLayoutWidgets(QLayout *layout)
{
    std::vector<QWidget *> out;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            out.push_back(w);
        // Deleting the item frees the layout's wrapper, not the widget, which keeps its parent.
        // Spacing items carry no widget and end here.
        delete item;
    }
    return out;
}

void showLaidOut(QLayout *layout)
{
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget())
            w->show();
}

void discard(QWidget *w)
{
    // Hidden at once but deleted later, because a rebuild can start from a press on the very
    // widget being dropped, such as the load-more button.
    w->hide();
    w->deleteLater();
}
} // namespace

void LigaBoardSection::rebuild()
{
    const bool tierColumn = m_table && width() >= kBoardTierMin;
    // Read before the new plan replaces it: rows built for the other mode lack the member menu or
    // carry one too many.
    const bool ownerMode = m_plan.ownerMode;
    m_plan = ligaBoardPlan(m_snapshot);
    // The content and the rows' table stay; the rows drawn the same way are kept by user id,
    // so "Ver mais" builds only the page it adds and a refresh only the rows that changed.
    // Kept rows never change parent: moving a widget walks the whole window's focus chain.
    std::map<QString, LigaRow *> kept;
    std::set<QWidget *> placed;
    // The rows leave the layout but stay children of m_rows, so they can be put back in a new
    // order.
    std::vector<QWidget *> oldRows = m_rows ? takeLayoutWidgets(m_rows->layout()) : std::vector<QWidget *>{};
    // A different column set or mode changes how rows are drawn, so then none is kept, even for an
    // equal entry.
    if (tierColumn == m_tierColumn && m_plan.ownerMode == ownerMode) {
        // The cast passes over the header and the position divider, which are made anew.
        for (QWidget *w : oldRows)
            if (auto *row = qobject_cast<LigaRow *>(w))
                kept.emplace(row->entry().userId, row);
    }
    m_tierColumn = tierColumn;
    // The old pointer may name a row about to be discarded. addRow sets it again; it stays null
    // when the student is on the podium or not on the board.
    m_ownRow = nullptr;
    if (!m_content) {
        m_content = new QWidget;
        auto *col = new QVBoxLayout(m_content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        layout()->addWidget(m_content);
    }
    auto *col = static_cast<QVBoxLayout *>(m_content->layout());
    // The podium, skeleton, empty state and load-more control are built afresh each time; just the
    // rows' panel survives.
    for (QWidget *w : takeLayoutWidgets(col))
        if (w != m_rowsPanel)
            discard(w);

    const bool hasRows = m_plan.kind == LigaBoardPlan::Kind::board && (!m_plan.rows.empty() || m_plan.extraOwn);
    switch (m_plan.kind) {
    case LigaBoardPlan::Kind::skeleton: col->addWidget(new LigaBoardPanel(new LigaSkeleton(m_table, kSkeletonRows))); break;
    case LigaBoardPlan::Kind::empty: col->addWidget(new LigaBoardPanel(new LigaEmpty(m_snapshot, m_actions))); break;
    case LigaBoardPlan::Kind::board: {
        if (!m_plan.podium.empty()) {
            col->addWidget(new LigaPodium(m_plan.podium, m_table, m_actions.onOpenProfile));
            if (hasRows)
                col->addSpacing(ui::space::Gap);
        }
        if (hasRows) {
            if (!m_rowsPanel) {
                m_rows = new QWidget;
                auto *rows = new QVBoxLayout(m_rows);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(0);
                m_rowsPanel = new LigaBoardPanel(m_rows);
            }
            auto *rows = static_cast<QVBoxLayout *>(m_rows->layout());
            // A new row is made at its final width, so that it lays out its face once, at
            // that width, and the column only moves it (made at Qt's 100 px, it laid the face
            // out twice, the name's text included).
            const int rowWidth = m_rows->testAttribute(Qt::WA_WState_Visible) ? m_rows->width() : 0;
            if (m_table)
                rows->addWidget(new LigaTableHeader(m_snapshot.period == LigaPeriod::week, m_plan.ownerMode, m_tierColumn));
            const auto addRow = [&](const RankingEntry &e) {
                LigaRow *row = nullptr;
                // Rows match on user id and then on the entry's whole JSON, so a student whose XP
                // alone changed gets a new row. Erasing the match means a second entry with the
                // same id builds its own row instead of placing this one twice.
                if (const auto it = kept.find(e.userId); it != kept.end() && it->second->entry().toJson() == e.toJson()) {
                    row = it->second;
                    kept.erase(it);
                } else {
                    std::function<void()> tap, menu;
                    if (!e.username.isEmpty() && m_actions.onOpenProfile)
                        tap = [f = m_actions.onOpenProfile, e] { f(e); };
                    if (m_plan.ownerMode && !e.isCurrentUser && m_actions.onMemberMenu)
                        menu = [f = m_actions.onMemberMenu, e] { f(e); };
                    row = new LigaRow(e, m_table, std::move(tap), std::move(menu), m_tierColumn, m_rows);
                    // Replaces the name made from the user id, so the own row can be found by one
                    // fixed name.
                    if (e.isCurrentUser && m_markOwnRow)
                        row->setObjectName(QString::fromLatin1(kOwnRowName));
                    if (rowWidth > 0)
                        row->resize(rowWidth, row->sizeHint().height());
                }
                if (e.isCurrentUser)
                    m_ownRow = row;
                placed.insert(row);
                rows->addWidget(row);
                row->show();
            };
            // Showing a widget lays out its visible parent: with the rows' layout on, each
            // row shown placed every row above it again, so a page of rows cost the square of
            // its length. Off while the rows go in; the column is laid out once, after.
            rows->setEnabled(false);
            for (const RankingEntry &e : m_plan.rows)
                addRow(e);
            if (m_plan.extraOwn) {
                rows->addWidget(new LigaYourPosition);
                addRow(*m_plan.extraOwn);
            }
            rows->setEnabled(true);
            // The sizes cached before the rows went in are dropped, so that the next activation
            // measures the column with them.
            rows->invalidate();
            col->addWidget(m_rowsPanel);
        }
        // Reading m_snapshot.board is valid here, because the plan reaches kind board with a board
        // present.
        if (m_plan.loadMore)
            col->addWidget(new LigaLoadMore(m_plan.loaded, m_snapshot.board->participants, m_snapshot.loadingMore, m_actions.onLoadMore));
        break;
    }
    }
    // What was not placed again goes: the rows that changed or left, the old header and divider.
    for (QWidget *w : oldRows)
        if (!placed.count(w))
            discard(w);
    // m_rows is a child of the panel and goes with it, so both pointers are cleared and the next
    // board with rows builds a new pair.
    if (!hasRows && m_rowsPanel) {
        discard(m_rowsPanel);
        m_rowsPanel = nullptr;
        m_rows = nullptr;
    }
    // A widget added to the layout of a shown parent is shown by Qt only on a queued call;
    // a frame painted before it would miss the podium, the header or the rows' panel.
    showLaidOut(col);
    if (m_rows)
        showLaidOut(m_rows->layout());
    m_content->show();
    // The size hint comes from the content, so the parent layout has to be told to ask again.
    updateGeometry();
}

} // namespace kelvra

#include "moc_liga_board_section.cpp"
