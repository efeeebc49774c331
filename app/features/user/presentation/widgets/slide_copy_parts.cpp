/*
 * Draws three mouse-transparent widgets: a pill with an optional icon, a check mark beside wrapped
 * text, and a row of equal columns with a value above its label. Sizing and painting use the same
 * paddings and gaps, so a change to one of them has to hold for both. The pill takes a fixed size
 * from its font metrics, while the other two give a height for whatever width the layout offers.
 * Bullet hands its text to a child widget and draws only the mark; Facts lays out and paints its
 * own text blocks.
 */
#include "features/user/presentation/widgets/slide_copy_parts.h"

#include "features/user/presentation/stages/stage_text.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra::copy_part {

namespace {
constexpr qreal kTagPadX = 11;
constexpr qreal kTagPadY = 6;
constexpr qreal kTagIcon = 13;
constexpr qreal kTagIconGap = 7;
constexpr qreal kTagFillAlpha = 0.12;
constexpr qreal kTagBorderAlpha = 0.35;
constexpr ui::TextStyle kTagText{11, ui::FontWeight::SemiBold, 0.3};
constexpr char32_t kBulletCheck = 0xE06C; // check
constexpr qreal kBulletCheckSize = 14;
constexpr int kBulletGap = 9;
constexpr qreal kBulletLineHeight = 1.45;
constexpr qreal kFactLabelLineHeight = 1.35;
constexpr int kFactValueGap = 3;
} // namespace

Tag::Tag(const QString &text, std::optional<char32_t> icon, QColor accent, QWidget *parent)
    : QWidget(parent), m_text(text), m_icon(icon), m_accent(accent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Tag::sizeHint() const
{
    const QFontMetricsF m(ui::font(kTagText));
    const qreal icon = m_icon ? kTagIcon + kTagIconGap : 0;
    // With an icon the fixed part is 2 × 11 + 13 + 7 = 42, to which the text's width is added;
    // without one it is 22. Rounding up keeps a fraction of a pixel from cutting the last letter.
    return {int(std::ceil(2 * kTagPadX + icon + m.horizontalAdvance(m_text))),
            int(std::ceil(2 * kTagPadY + std::max(m.height(), kTagIcon)))};
}

void Tag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-pixel border is stroked centred on its path, so the half-pixel inset keeps its whole
    // width inside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_accent;
    fill.setAlphaF(kTagFillAlpha);
    QColor border = m_accent;
    border.setAlphaF(kTagBorderAlpha);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    qreal x = kTagPadX;
    if (m_icon) {
        ui::IconGlyph{*m_icon, kTagIcon, m_accent}.paint(p, QRectF(x, 0, kTagIcon, height()));
        x += kTagIcon + kTagIconGap;
    }
    p.setFont(ui::font(kTagText));
    p.setPen(m_accent);
    // The text box runs to the widget's edge, right padding included, so a slight difference in
    // measured width does not clip the text.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

Bullet::Bullet(const QString &text, qreal size, qreal checkDrop, QWidget *parent)
    : QWidget(parent),
      m_text(new StageText(text, {size, ui::FontWeight::Regular, 0, kBulletLineHeight}, ui::color::TextBody, this)),
      m_checkDrop(checkDrop)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int Bullet::heightForWidth(int width) const
{
    // The first operand is the bottom of the check mark: with a drop of 3 the bullet is at least
    // 17 high, even beside a shorter line. The text is measured at what the mark leaves, so a
    // width of 200 gives it 200 − 14 − 9 = 177, and never less than 1.
    return std::max(int(std::ceil(m_checkDrop + kBulletCheckSize)),
                    m_text->heightForWidth(std::max(1, width - int(kBulletCheckSize) - kBulletGap)));
}

QSize Bullet::sizeHint() const
{
    const QSize text = m_text->sizeHint();
    // The 23 added for the mark and gap are taken off again in heightForWidth(), so the text is
    // measured at exactly its own preferred width.
    return {text.width() + int(kBulletCheckSize) + kBulletGap, heightForWidth(text.width() + int(kBulletCheckSize) + kBulletGap)};
}

void Bullet::resizeEvent(QResizeEvent *)
{
    const int x = int(kBulletCheckSize) + kBulletGap;
    // The text gets its own height, not the widget's, so spare height stays empty below it and the
    // first line keeps its place beside the mark.
    m_text->setGeometry(x, 0, width() - x, m_text->heightForWidth(width() - x));
}

void Bullet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ui::IconGlyph{kBulletCheck, kBulletCheckSize, ui::color::Gold}.paint(p, QRectF(0, m_checkDrop, kBulletCheckSize,
                                                                                    kBulletCheckSize));
}

Facts::Facts(const QList<PresentationFact> &facts, qreal valueSize, qreal labelSize, int topSpace, int spacing,
             QWidget *parent)
    : QWidget(parent), m_facts(facts), m_topSpace(topSpace), m_spacing(spacing)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QStringList names;
    // Values and labels are filled in step, one of each per fact; the measuring and painting loops
    // use one index for both and rely on equal lengths.
    for (const PresentationFact &f : m_facts) {
        m_values.emplace_back(f.value, ui::TextStyle{valueSize, ui::FontWeight::Bold});
        m_labels.emplace_back(f.label, ui::TextStyle{labelSize, ui::FontWeight::Regular, 0, kFactLabelLineHeight});
        names << f.value + QLatin1Char(' ') + f.label;
    }
    setAccessibleName(names.join(QStringLiteral(", ")));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal Facts::columnWidth(qreal width) const
{
    const int n = std::max<int>(1, int(m_facts.size()));
    // The gaps between columns come off first: 3 facts in a width of 320 with a spacing of 16 give
    // (320 − 32) / 3 = 96 each. Counting at least one column avoids a division by zero when there
    // are no facts, and the floor of 1 covers widths smaller than the gaps.
    return std::max<qreal>(1, (width - (n - 1) * m_spacing) / n);
}

int Facts::heightForWidth(int width) const
{
    const qreal column = columnWidth(width);
    qreal tallest = 0;
    // layout() returns a block's height at the column width, and the tallest value and label pair
    // sets the height of the whole strip. With no facts only the hairline and the top space
    // remain.
    for (size_t i = 0; i < m_values.size(); ++i)
        tallest = std::max(tallest, m_values[i].layout(column) + kFactValueGap + m_labels[i].layout(column));
    return int(std::ceil(ui::space::Hairline + m_topSpace + tallest));
}

QSize Facts::sizeHint() const
{
    return {ui::space::Px40 * 8, heightForWidth(ui::space::Px40 * 8)};
}

void Facts::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), ui::space::Hairline), QColor(ui::color::Hairline));
    const qreal column = columnWidth(width());
    for (size_t i = 0; i < m_values.size(); ++i) {
        const qreal x = i * (column + m_spacing);
        const qreal top = ui::space::Hairline + m_topSpace;
        // paint() is given no width, so each block has to be laid out at the current column first:
        // heightForWidth() may have left it wrapped for another width.
        const qreal valueH = m_values[i].layout(column);
        m_values[i].paint(p, {x, top}, ui::color::Gold);
        m_labels[i].layout(column);
        m_labels[i].paint(p, {x, top + valueH + kFactValueGap}, ui::color::TextBody);
    }
}

} // namespace kelvra::copy_part

#include "moc_slide_copy_parts.cpp"
