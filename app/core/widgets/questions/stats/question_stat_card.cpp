/*
 * Draws one detail card and fills a grid with such cards. The height given to layouts and the
 * painted picture are worked out separately from the same fonts, paddings and statValueLines, so a
 * change to one needs the same change in the other. The item's colour tints border, icon and
 * value, while the background and label colours are read from the notifier at each paint.
 */
#include "core/widgets/questions/stats/question_stat_card.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/column_grid.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kStatCardPad = ui::space::Px12;
constexpr qreal kStatCardIcon = 14;
constexpr qreal kStatCardLabel = 11;
constexpr qreal kStatCardValue = 15;
constexpr qreal kStatCardBorder = 0.25;
constexpr int kStatCardValueLines = 2;

QFont statLabelFont()
{
    return ui::font(ui::TextStyle{kStatCardLabel, ui::FontWeight::SemiBold});
}

QFont statValueFont()
{
    return ui::font(ui::TextStyle{kStatCardValue, ui::FontWeight::Bold});
}

// The value's lines at a width, at most two, the last cut with an ellipsis.
QStringList statValueLines(const QString &value, qreal width)
{
    const QFontMetricsF fm(statValueFont());
    QStringList lines;
    QString rest = value;
    while (!rest.isEmpty() && lines.size() < kStatCardValueLines) {
        // The last allowed line takes all the remaining text and elides it; an earlier one ends
        // the loop only when everything left fits.
        if (lines.size() == kStatCardValueLines - 1 || fm.horizontalAdvance(rest) <= width) {
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Shortens the prefix until it fits but keeps at least one character, so the loop advances
        // even at a tiny width.
        qsizetype cut = rest.size();
        while (cut > 1 && fm.horizontalAdvance(rest.left(cut)) > width)
            --cut;
        // Prefers the last space in the fitting part: if "Olimpíada Bras" fits, the line is
        // "Olimpíada" and "Brasileira" moves on. Without a space the word itself is split, and a
        // space at index 0 is ignored because it would leave an empty line.
        const qsizetype space = rest.left(cut).lastIndexOf(QLatin1Char(' '));
        if (space > 0)
            cut = space;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}
} // namespace

// Label and value are painted by hand, so they are also given as accessible texts. The fixed
// vertical policy keeps layouts from stretching the card.
QuestionStatCard::QuestionStatCard(QuestionStatItem item, QWidget *parent) : QuestionsThemedView(parent), m_item(std::move(item))
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_item.label);
    setAccessibleDescription(m_item.value);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// An empty value still counts as one line, and rounding up keeps a fraction of a pixel from being
// cut off.
int QuestionStatCard::heightForWidth(int width) const
{
    const qreal inner = std::max(1, width - kStatCardPad * 2);
    const qsizetype lines = std::max<qsizetype>(1, statValueLines(m_item.value, inner).size());
    const qreal h = kStatCardPad * 2 + std::max(kStatCardIcon, QFontMetricsF(statLabelFont()).height()) + ui::space::Px6 +
                    lines * QFontMetricsF(statValueFont()).height();
    return int(std::ceil(h));
}

QSize QuestionStatCard::sizeHint() const
{
    // Measures at the current width, so the hint follows the wrapping; 160 stands in only while
    // the width is 0.
    const int w = width() > 0 ? width() : 160;
    return {w, heightForWidth(w)};
}

void QuestionStatCard::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward keeps a one-pixel border sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(m_item.color, kStatCardBorder), ui::space::Hairline));
    p.setBrush(n.surfaceLight());
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    const QFont labelFont = statLabelFont();
    const qreal lineH = std::max(kStatCardIcon, QFontMetricsF(labelFont).height());
    const qreal x = kStatCardPad;
    const qreal inner = width() - kStatCardPad * 2;
    // Centred in the row: with a label 18 high, the icon starts 2 below the row's top.
    ui::IconGlyph{m_item.icon, kStatCardIcon, m_item.color}.paint(
        p, QRectF(x, kStatCardPad + (lineH - kStatCardIcon) / 2, kStatCardIcon, kStatCardIcon));
    p.setFont(labelFont);
    p.setPen(n.textTertiary());
    const qreal lx = x + kStatCardIcon + ui::space::Px6;
    // Put in capitals before eliding, so the text measured is the text drawn.
    p.drawText(QRectF(lx, kStatCardPad, inner - (lx - x), lineH), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(labelFont).elidedText(m_item.label.toUpper(), Qt::ElideRight, inner - (lx - x)));
    const QFont valueFont = statValueFont();
    const qreal vh = QFontMetricsF(valueFont).height();
    p.setFont(valueFont);
    p.setPen(m_item.color);
    qreal y = kStatCardPad + lineH + ui::space::Px6;
    for (const QString &line : statValueLines(m_item.value, inner)) {
        p.drawText(QRectF(x, y, inner, vh), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += vh;
    }
}

ColumnGrid *questionStatGrid(const QList<QuestionStatItem> &items, int columns, QWidget *parent)
{
    // The column function ignores the width it receives, so the count holds at every size.
    auto *grid = new ColumnGrid([columns](qreal) { return columns; }, kQuestionStatGap, parent);
    for (const QuestionStatItem &item : items)
        grid->addCell(new QuestionStatCard(item, grid));
    return grid;
}

} // namespace kelvra

#include "moc_question_stat_card.cpp"
