/*
 * Lays out tool cards of fixed height in equal columns and makes their text fit. A pill reports a
 * height that depends on its width, the card's column takes that height into account, and on each
 * resize the card shortens its description until the column fits. The grid builds the cards, pads
 * the last row with blank cells and keeps the cards in tool order. That order is what lets it
 * later swap single cards by index without a new grid.
 */
#include "features/pages/practice/widgets/practice_tool_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kToolArrowGlyph = 0xE04D; // arrow-up-right
constexpr int kPracticePillPadX = 8;
constexpr int kPillPadY = 4;
constexpr int kToolChipCompact = 38;
constexpr int kToolChipRegular = 44;
constexpr qreal kToolTitleCompact = 15;
constexpr qreal kToolTitleRegular = 17;
constexpr qreal kToolDescText = 13;
constexpr qreal kToolStatText = 11;
constexpr qreal kToolSealText = 10;
constexpr int kToolArrowSize = 16;
constexpr int kToolPad = 16;
} // namespace

PracticePill::PracticePill(QString text, qreal size, QColor ink, QColor fill, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_size(size), m_ink(ink), m_fill(fill)
{
    setAccessibleName(m_text);
    // Maximum keeps the pill from growing past its one-line width while still letting it shrink;
    // the height-for-width flag makes layouts ask heightForWidth, without which a second line
    // would get no room.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize PracticePill::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{m_size, ui::FontWeight::Bold}));
    // The one-line size, rounded up: a text 100.4 wide gives 101 + 16 = 117.
    return {int(std::ceil(fm.horizontalAdvance(m_text))) + 2 * kPracticePillPadX, int(std::ceil(fm.height())) + 2 * kPillPadY};
}

QSize PracticePill::minimumSizeHint() const
{
    // Just the side padding, so a narrow column may squeeze the pill below its text width and
    // bring on the second line.
    return {2 * kPracticePillPadX, sizeHint().height()};
}

// A text wider than the pill's room takes a second line (the tool card gives up a line of
// its description for it) instead of losing its end: "2 simulados esta semana" on a phone.
bool PracticePill::wraps(int width) const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{m_size, ui::FontWeight::Bold}));
    // With a text of 100.4 and a hint of 117, a width of 117 leaves 101.5 and stays on one line,
    // while a width of 90 leaves 74.5 and wraps. The half pixel gives slack for rounding.
    return fm.horizontalAdvance(m_text) > std::min(width, sizeHint().width()) - 2.0 * kPracticePillPadX + 0.5;
}

int PracticePill::heightForWidth(int width) const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{m_size, ui::FontWeight::Bold}));
    // For a font 14 high this gives 14 + 8 = 22 on one line and 28 + 8 = 36 on two. The count
    // stops at two, however long the text is.
    return int(std::ceil(fm.height() * (wraps(width) ? 2 : 1))) + 2 * kPillPadY;
}

void PracticePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    // Half the one-line height, not half the actual height, so a two-line pill keeps the same
    // corners instead of turning into a large oval.
    const qreal r = sizeHint().height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
    const QFont f = ui::font(ui::TextStyle{m_size, ui::FontWeight::Bold});
    p.setFont(f);
    p.setPen(m_ink);
    const QRect room = rect().adjusted(kPracticePillPadX, kPillPadY, -kPracticePillPadX, -kPillPadY);
    // The same test that heightForWidth uses, so the text is drawn on two lines exactly when the
    // height asked for allowed for them.
    if (wraps(width())) {
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
        return;
    }
    const QString shown = QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, room.width());
    p.drawText(room, Qt::AlignCenter, shown);
}

PracticeToolCard::PracticeToolCard(PracticeTool tool, std::function<void(const QString &)> onTap, bool compact, QWidget *parent)
    : QWidget(parent), m_tool(std::move(tool))
{
    setObjectName(QStringLiteral("practice-tool-") + m_tool.id);
    const QColor accent = QColor::fromRgba(m_tool.accent);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapSmall);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapSmall);
    top->addWidget(new TodayIconChip(m_tool.icon, accent, compact ? kToolChipCompact : kToolChipRegular));
    top->addStretch(1);
    // The seal takes the arrow's place in the corner; a card shows one or the other.
    if (m_tool.seal) {
        const QColor orange = QColor::fromRgba(kSealOrange);
        auto *seal = new PracticePill(*m_tool.seal, kToolSealText, orange, AppTheme::toolWash(orange));
        seal->setObjectName(QStringLiteral("practice-seal"));
        top->addWidget(seal, 0, Qt::AlignTop);
    } else {
        auto *arrow = new ui::IconGlyphView(ui::IconGlyph{kToolArrowGlyph, kToolArrowSize, ui::color::TextMuted.color()});
        arrow->setFixedSize(kToolArrowSize, kToolArrowSize);
        top->addWidget(arrow, 0, Qt::AlignTop);
    }
    col->addLayout(top);
    col->addSpacing(ui::space::GapTight);
    col->addWidget(new ui::TextBlockView(m_tool.title, {compact ? kToolTitleCompact : kToolTitleRegular, ui::FontWeight::Bold},
                                         ui::color::TextPrimary.color(), 1));
    // The upper limit that fitDescription starts from. Compact cards allow more lines, as their
    // text has less width to run in.
    m_lineCap = compact ? 6 : 4;
    m_description = new ui::TextBlockView(m_tool.description, {kToolDescText, ui::FontWeight::Regular},
                                          ui::color::TextBody.color(), m_lineCap);
    col->addWidget(m_description);
    // Takes up the free height, so the statistic pill rests at the bottom of the card.
    col->addStretch(1);
    if (m_tool.statLine) {
        auto *stat = new PracticePill(*m_tool.statLine, kToolStatText, AppTheme::readableOnDark(accent), AppTheme::toolWash(accent));
        stat->setObjectName(QStringLiteral("practice-stat"));
        col->addWidget(stat); // unaligned: the column measures its height at the width it gets
    }
    m_content = content;
    auto *panel = new TodayPanel(content, QMargins(kToolPad, kToolPad, kToolPad, kToolPad));
    std::function<void()> tap;
    // The route is copied, and a missing callback leaves the tap empty. The seal plays no part
    // here: a sealed card gets the same tap as the others.
    if (onTap)
        tap = [onTap, route = m_tool.route] { onTap(route); };
    auto *press = new TodayPressable(panel, std::move(tap), ui::radius::Px16, m_tool.title);
    m_surface = press;
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(press);
    setFixedHeight(compact ? kCompactHeight : kRegularHeight);
    // The width hint is ignored so that the grid's equal stretches set the width; the height is
    // the fixed one from the line above.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    if (m_tool.seal) {
        // Set on the card itself, so the effect fades the whole card with its children, the seal
        // included.
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(kSealedOpacity);
        setGraphicsEffect(fade);
    }
}

void PracticeToolCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitDescription();
}

void PracticeToolCard::fitDescription()
{
    // Recomputes the content area from the card's own size, so the padding here must match the
    // panel margins given in the constructor.
    const int innerWidth = width() - 2 * kToolPad;
    const int room = height() - 2 * kToolPad;
    // Before the card has a usable size there is nothing to measure against; a later resize runs
    // this again.
    if (innerWidth <= 0 || room <= 0 || !m_content->layout())
        return;
    int lines = m_lineCap;
    // Starts again from the cap each time, so a card that has grown wider gets its lines back.
    m_description->setMaxLines(lines);
    // Drops one line at a time: if 4 and 3 lines are too tall and 2 fit, it stops at 2. One line
    // is always kept, even when the column is still too tall.
    while (lines > 1 && m_content->layout()->totalHeightForWidth(innerWidth) > room)
        m_description->setMaxLines(--lines);
}

PracticeToolGrid::PracticeToolGrid(const QList<PracticeTool> &tools, int columns, std::function<void(const QString &)> onTap,
                                   bool compact, QWidget *parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_compact(compact), m_onTap(std::move(onTap))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kGap);
    grid->setVerticalSpacing(kGap);
    // Rounds up: 7 tools in 3 columns give (7 + 2) / 3 = 3 rows, so 9 cells, the last 2 of them
    // blank. An empty list gives no rows.
    const int rows = (int(tools.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < rows * m_columns; ++i) {
        QWidget *cell = nullptr;
        if (i < tools.size()) {
            auto *card = new PracticeToolCard(tools.at(i), m_onTap, compact);
            m_cards << card;
            cell = card;
        } else {
            cell = new QWidget;
            cell->setObjectName(QStringLiteral("practice-empty-cell"));
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            ++m_empty;
        }
        grid->addWidget(cell, i / m_columns, i % m_columns);
    }
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
}

QList<PracticeToolCard *> PracticeToolGrid::cards() const
{
    return m_cards;
}

// Replaces just the cards whose tool differs, compared position by position, so a mere change of
// order also rebuilds the cards that moved. Each new card reuses the stored callback and size
// mode.
bool PracticeToolGrid::setTools(const QList<PracticeTool> &tools)
{
    // A different count would change the rows and blank cells, so it is refused before anything is
    // touched and the caller builds a new layout.
    if (tools.size() != m_cards.size())
        return false;
    auto *grid = static_cast<QGridLayout *>(layout());
    for (qsizetype i = 0; i < tools.size(); ++i) {
        if (m_cards.at(i)->tool() == tools.at(i))
            continue;
        auto *card = new PracticeToolCard(tools.at(i), m_onTap, m_compact);
        // replaceWidget hands back the old layout item, which now belongs to the caller, and
        // leaves the old widget alive; hence two deletes, one for the item and one for the card.
        delete grid->replaceWidget(m_cards.at(i), card);
        delete m_cards.at(i);
        // Overwrites the pointer just deleted, keeping the list in step with the grid for the next
        // call.
        m_cards[i] = card;
        // A child given to a parent already on screen starts hidden, so it is shown explicitly.
        card->show();
    }
    return true;
}

} // namespace kelvra

#include "moc_practice_tool_card.cpp"
