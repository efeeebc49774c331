/*
 * Fills an empty conversation with a greeting and a set of tappable prompts, in one centred,
 * scrollable column. Each tile measures and paints itself, and a tap hands its prompt to the
 * callback given at construction. applyWidth compares the window's width with one threshold and,
 * when the answer changes, rebuildColumn throws the column's content away and makes it again with
 * the new sizes and number of tile columns. The constructor sets up the scroll area and the page
 * once; only the column's content is rebuilt.
 */
#include "features/screens/ai/widgets/chat_empty_state.h"

#include "core/utils/study_day.h"
#include "features/screens/ai/widgets/ai_card_parts.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/async/clock.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kEmptyBadge = 44;
constexpr qreal kEmptyBadgeGlyph = 22;
constexpr int kEmptySideNarrow = ui::space::Px16;
constexpr int kEmptySideWide = ui::space::Px24;
constexpr int kEmptyVerticalNarrow = ui::space::Px28;
constexpr int kEmptyVerticalWide = ui::space::Px48;
constexpr int kEmptyBadgeBelow = 18;
constexpr int kEmptyTitleBelow = ui::space::Px8;
constexpr int kEmptyLineBelow = 30;
constexpr int kEmptyCaptionBelow = ui::space::Px12;
constexpr int kEmptyTilesNarrowGap = ui::space::Px10;
constexpr int kEmptyTilesWideGap = ui::space::Px12;
constexpr qreal kEmptyTitleNarrow = 24;
constexpr qreal kEmptyTitleWide = 28;
const ui::TextStyle kEmptyLine{14, ui::FontWeight::Regular, 0, 1.45};
const ui::TextStyle kEmptyCaption{11, ui::FontWeight::Bold, 1.4};
constexpr ui::Rgba kEmptyTint = ui::color::Accent.withAlpha(0.18);

constexpr int kSuggestionPad = ui::space::Px16;
constexpr qreal kSuggestionRadius = 16;
constexpr int kSuggestionIconBox = 38;
constexpr qreal kTileIconGlyph = 18;
constexpr int kTileIconGap = ui::space::Px14;
constexpr int kTileArrowGap = ui::space::Px8;
constexpr qreal kTileArrow = 16;
const ui::TextStyle kTileLabel{14, ui::FontWeight::Bold, 0, 1.35};
constexpr ui::Rgba kTileFill = ui::color::Surface.withAlpha(0.72);
constexpr ui::Rgba kTileBorder = ui::color::Outline.withAlpha(0.70);
constexpr ui::Rgba kTileHoverBorder = ui::color::Accent.withAlpha(0.55);
} // namespace

// Built on the first call and shared afterwards. The order here is the order of the tiles; the
// label is what a tile shows, the prompt what a tap sends. The array's size is part of the return
// type, so a fifth entry changes the signature too.
const std::array<ChatSuggestion, 4> &chatSuggestions()
{
    static const std::array<ChatSuggestion, 4> list{{
        {"Como estou nesta semana?",
         "Como está meu desempenho nesta semana e quais prioridades devo atacar agora?", ai_icon::WeekProgress},
        {"Plano de estudo pra hoje",
         "Monte um plano rápido de estudo para hoje com foco no que mais preciso melhorar.", ai_icon::DayPlan},
        {"Onde estou errando mais?", "Onde estou perdendo mais pontos e como corrijo isso?", ai_icon::Mistakes},
        {"Minha consistência de foco", "Como anda minha consistência de foco e o que devo ajustar na rotina?",
         ai_icon::FocusRoutine},
    }};
    return list;
}

// Adds only the first word of the name: "  Foo  Bar" gives the greeting followed by ", Foo.". A
// missing or blank name leaves just the greeting and its full stop.
QString chatGreeting(const QDateTime &now, const std::optional<QString> &name)
{
    QString title = StudyDay::greeting(now);
    if (name) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList words = name->trimmed().split(blanks, Qt::SkipEmptyParts);
        if (!words.isEmpty())
            title += QStringLiteral(", ") + words.first();
    }
    return title + u'.';
}

// ---- tile ----

ChatSuggestionTile::ChatSuggestionTile(const ChatSuggestion &suggestion, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_suggestion(suggestion), m_label(QString::fromUtf8(suggestion.label), kTileLabel)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // The height-for-width flag tells layouts to ask heightForWidth, since a wrapped label can
    // make the tile taller.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QString::fromUtf8(suggestion.label));
    onPressed = std::move(onTap);
}

qreal ChatSuggestionTile::labelWidth(int width) const
{
    // What is left between the icon box and the arrow once paddings and gaps are taken off; at
    // least 1, so a very narrow tile never asks for a zero or negative text width.
    return std::max<qreal>(1, width - 2 * kSuggestionPad - kSuggestionIconBox - kTileIconGap - kTileArrowGap - kTileArrow);
}

int ChatSuggestionTile::heightForWidth(int width) const
{
    const qreal text = m_label.layout(labelWidth(width));
    // The icon box sets the least height: a label 19 high still gives 38, while one of 56.7 gives
    // 57, each plus the padding above and below.
    return int(std::ceil(std::max<qreal>(kSuggestionIconBox, text))) + 2 * kSuggestionPad;
}

QSize ChatSuggestionTile::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void ChatSuggestionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px border wholly inside the widget; drawn on the edge
    // itself, half of it would be cut off.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(isHovered() ? kTileHoverBorder : kTileBorder), 1));
    p.setBrush(QColor(kTileFill));
    p.drawRoundedRect(card, kSuggestionRadius, kSuggestionRadius);
    // Icon box, label and arrow are all centred on this line: in a tile 70 high it is 35, so the
    // box starts at 35 − 19 = 16 and the arrow at 35 − 8 = 27.
    const qreal mid = height() / 2.0;
    const QRectF box(kSuggestionPad, mid - kSuggestionIconBox / 2.0, kSuggestionIconBox, kSuggestionIconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kEmptyTint));
    p.drawRoundedRect(box, ui::radius::Card - 2, ui::radius::Card - 2);
    ui::IconGlyph::of(m_suggestion.glyph, kTileIconGlyph, ui::color::AccentLight).paint(p, box);
    const qreal textLeft = kSuggestionPad + kSuggestionIconBox + kTileIconGap;
    // Laid out again for the real width, since a heightForWidth call may have left the label
    // wrapped for another one.
    const qreal textHeight = m_label.layout(labelWidth(width()));
    m_label.paint(p, QPointF(textLeft, mid - textHeight / 2), ui::color::TextPrimary);
    const QRectF arrow(width() - kSuggestionPad - kTileArrow, mid - kTileArrow / 2, kTileArrow, kTileArrow);
    ui::IconGlyph::of(ai_icon::Arrow, kTileArrow, ui::color::TextMuted).paint(p, arrow);
}

// ---- empty state ----

ChatEmptyState::ChatEmptyState(std::function<void(const QString &)> onSuggestion, std::optional<QString> profileName,
                               QWidget *parent)
    : QWidget(parent), m_onSuggestion(std::move(onSuggestion)), m_scroll(new QScrollArea(this)), m_page(new QWidget),
      m_column(new QWidget(m_page)), m_pageBox(new QVBoxLayout(m_page)),
      m_title(chatGreeting(Clock::now(), profileName))
{
    setObjectName(QStringLiteral("ChatEmptyState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's size, which lets the stretches above and below centre a
    // short column; a taller one scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chat's page colour under the column (the scroll area's own would be the base one).
    for (QWidget *w : {static_cast<QWidget *>(m_scroll->viewport()), m_page}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, ui::color::PageBackground);
        w->setPalette(pal);
        w->setBackgroundRole(QPalette::Window);
        w->setAutoFillBackground(true);
    }
    ui::enableBouncingScroll(m_scroll);
    ui::useKitScrollBars(m_scroll);

    m_pageBox->setSpacing(0);
    m_pageBox->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    // The column takes the width first, having the only non-zero stretch; past its maximum the
    // rest goes to the two sides and centres it.
    centre->addStretch(0);
    QSizePolicy columnPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    columnPolicy.setHeightForWidth(true);
    columnPolicy.setHorizontalStretch(1);
    m_column->setSizePolicy(columnPolicy);
    m_column->setMaximumWidth(kMaxColumn);
    centre->addWidget(m_column, 1);
    centre->addStretch(0);
    m_pageBox->addLayout(centre);
    m_pageBox->addStretch(1);
    // rebuildColumn expects this layout to exist, so it has to come before applyWidth.
    new QVBoxLayout(m_column);
    m_scroll->setWidget(m_page);
    applyWidth();
}

void ChatEmptyState::applyWidth()
{
    const QWidget *w = window();
    // The window's width decides, so a narrow panel in a wide window still counts as wide. The
    // view's own width is used only when it is itself the window.
    const int width = w && w != this ? w->width() : this->width();
    const bool wide = width >= kWideFrom;
    // m_built lets the first call through even when m_wide already matches; later calls on the
    // same side of the threshold change nothing. A width of exactly kWideFrom is wide.
    if (m_built && wide == m_wide)
        return;
    m_wide = wide;
    m_built = true;
    const int side = wide ? kEmptySideWide : kEmptySideNarrow;
    const int vertical = wide ? kEmptyVerticalWide : kEmptyVerticalNarrow;
    m_pageBox->setContentsMargins(side, vertical, side, vertical);
    rebuildColumn();
}

void ChatEmptyState::rebuildColumn()
{
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        // Deleting a layout does not delete its widgets, so the grid's tiles are removed by hand.
        // One level is enough, as the grid is the only nested layout and holds only tiles.
        if (QLayout *inner = item->layout()) {
            while (QLayoutItem *child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        delete item->widget();
        delete item;
    }
    // The list still points to the tiles just deleted.
    m_tiles.clear();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *badge = new AiIconBox(ai_icon::Sparkle, kEmptyBadge, kEmptyBadgeGlyph, ui::color::AccentLight, kEmptyTint, m_column);
    badge->setFixedSize(kEmptyBadge, kEmptyBadge);
    column->addWidget(badge, 0, Qt::AlignLeft);
    column->addSpacing(kEmptyBadgeBelow);
    auto *title = new ui::TextBlockView(m_title, ui::TextStyle{m_wide ? kEmptyTitleWide : kEmptyTitleNarrow, ui::FontWeight::Bold},
                                        ui::color::TextPrimary, 0, m_column);
    title->setObjectName(QStringLiteral("ChatEmptyTitle"));
    column->addWidget(title);
    column->addSpacing(kEmptyTitleBelow);
    column->addWidget(new ui::TextBlockView(QStringLiteral("Vamos transformar seu estudo em um próximo passo claro."), kEmptyLine,
                                            ui::color::TextBody, 0, m_column));
    column->addSpacing(kEmptyLineBelow);
    column->addWidget(new ui::TextBlockView(QStringLiteral("COMEÇAR POR"), kEmptyCaption, ui::color::TextMuted, 1, m_column));
    column->addSpacing(kEmptyCaptionBelow);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    const int gap = m_wide ? kEmptyTilesWideGap : kEmptyTilesNarrowGap;
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    const int columns = m_wide ? 2 : 1;
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    int index = 0;
    for (const ChatSuggestion &s : chatSuggestions()) {
        const QString prompt = QString::fromUtf8(s.prompt);
        auto *tile = new ChatSuggestionTile(s, [this, prompt] {
            if (m_onSuggestion)
                m_onSuggestion(prompt);
        }, m_column);
        // Fills row by row: index 3 lands in row 1, column 1 with two columns, and in row 3,
        // column 0 with one.
        grid->addWidget(tile, index / columns, index % columns);
        m_tiles << tile;
        ++index;
    }
    column->addLayout(grid);
}

void ChatEmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

bool ChatEmptyState::event(QEvent *event)
{
    // A new parent can mean another window without any resize of the view.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        applyWidth();
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_chat_empty_state.cpp"
