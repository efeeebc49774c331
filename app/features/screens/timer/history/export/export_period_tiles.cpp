/*
 * Paints the tiles of a period chooser with QPainter and turns mouse releases into the caller's
 * action. The option list supplies the content of the calendar tiles, and each of them draws one
 * option in the geometry its form picks. The custom-range tile uses the same paddings, icon box
 * and text helper as a row, so the two line up when stacked. Hover and busy changes drive an
 * animation whose callback calls update(), and the paint handler then reads the animation's
 * current value.
 */
#include "features/screens/timer/history/export/export_period_tiles.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr char32_t kPeriodArrowGlyph = 0xE06F;  // chevron-right
constexpr char32_t kCustomGlyph = 0xE162; // sliders-vertical
constexpr QRgb kPeriodTileGold = 0xFFECC855;
constexpr QRgb kPeriodTilePurple = 0xFF8B45A3;
constexpr qreal kPeriodTileRadius = 14;
constexpr qreal kPeriodIconBox = 42;
constexpr qreal kPeriodTilePad = 14;

// Draws a bold title with its description below, as one block centred vertically in box. A
// descriptionLines of 1 gives a single elided line; other values go through the two-line wrap
// below.
void paintTileText(QPainter &p, const QRectF &box, const QString &title, const QString &description, int descriptionLines)
{
    const QFont titleFont = ui::font(ui::TextStyle{15, ui::FontWeight::Bold});
    const QFont bodyFont = ui::font(ui::TextStyle{12, ui::FontWeight::Regular});
    const QFontMetricsF tm(titleFont), bm(bodyFont);
    const qreal bodyHeight = bm.height() * descriptionLines;
    // The 2 is the gap between title and description. With a 60 px box, an 18 px title and two 15
    // px lines, the block is 50 px high and starts 5 px down. Both lines count even when the text
    // fills only one, so titles of neighbouring cards stay level.
    const qreal top = box.top() + (box.height() - tm.height() - 2 - bodyHeight) / 2;
    p.setFont(titleFont);
    p.setPen(QColor(ui::color::TextPrimary));
    p.drawText(QRectF(box.left(), top, box.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(title, Qt::ElideRight, box.width()));
    p.setFont(bodyFont);
    p.setPen(QColor(ui::color::TextBody));
    const QRectF bodyBox(box.left(), top + tm.height() + 2, box.width(), bodyHeight);
    if (descriptionLines == 1) {
        p.drawText(bodyBox, Qt::AlignLeft | Qt::AlignVCenter, bm.elidedText(description, Qt::ElideRight, box.width()));
        return;
    }
    // Two lines at most: the rest of the words, cut with an ellipsis.
    QString first, rest;
    const QStringList words = description.split(QLatin1Char(' '));
    int i = 0;
    // Words are added to the first line until the next one would pass the box width. The first
    // word is taken even when it is too wide, otherwise the line would stay empty; it is elided
    // when drawn.
    for (; i < words.size(); ++i) {
        const QString next = first.isEmpty() ? words[i] : first + QLatin1Char(' ') + words[i];
        if (bm.horizontalAdvance(next) > box.width() && !first.isEmpty())
            break;
        first = next;
    }
    // The index stopped at the first word that did not fit. If every word fitted it equals the
    // list size, rest is empty and no second line is drawn.
    rest = words.mid(i).join(QLatin1Char(' '));
    p.drawText(QRectF(bodyBox.left(), bodyBox.top(), bodyBox.width(), bm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               bm.elidedText(first, Qt::ElideRight, box.width()));
    if (!rest.isEmpty())
        p.drawText(QRectF(bodyBox.left(), bodyBox.top() + bm.height(), bodyBox.width(), bm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, bm.elidedText(rest, Qt::ElideRight, box.width()));
}

void paintIconBox(QPainter &p, const QRectF &box, char32_t glyph, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(color, 0.18));
    p.drawRoundedRect(box, 10, 10);
    // Insetting the 42 px box by 11 on each side leaves exactly the 20 px the glyph is drawn at.
    ui::IconGlyph{glyph, 20, color}.paint(p, box.adjusted(11, 11, -11, -11));
}
} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<PeriodOption> &exportPeriodOptions()
{
    static const QList<PeriodOption> options{
        {ExportPeriod::today, 0xE178, QStringLiteral("Hoje"), QStringLiteral("Atividade de hoje: hora a hora + distribuição"),
         QColor(0xFFECC855)},
        {ExportPeriod::thisWeek, 0xE2B9, QStringLiteral("Esta Semana"), QStringLiteral("Os 7 dias desta semana + distribuição"),
         QColor(0xFF29B6F6)},
        {ExportPeriod::thisMonth, 0xE2BD, QStringLiteral("Este Mês"), QStringLiteral("Evolução diária do mês + distribuição"),
         QColor(0xFF4CAF50)},
        {ExportPeriod::thisYear, 0xE373, QStringLiteral("Este Ano"), QStringLiteral("Todos os meses do ano + distribuição"),
         QColor(0xFFFFA726)},
    };
    return options;
}

PeriodOptionTile::PeriodOptionTile(PeriodOption option, Form form, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_option(std::move(option)), m_form(form), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // Read from the member, because the option parameter has already been moved from.
    setAccessibleName(m_option.title);
    setAccessibleDescription(m_option.description);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(form == Form::card ? kCardHeight : kRowHeight);
}

QSize PeriodOptionTile::sizeHint() const
{
    return {280, m_form == Form::card ? kCardHeight : kRowHeight};
}

void PeriodOptionTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hover = true;
    m_hoverLevel.animateTo([this] { update(); }, 1, ui::duration::Hover);
}

void PeriodOptionTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    m_hoverLevel.animateTo([this] { update(); }, 0, ui::duration::Hover);
}

void PeriodOptionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Accepting the event keeps Qt from passing it on to the parent widget. A release outside the
    // tile does nothing, so a press can be called off by dragging away.
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void PeriodOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_option.color;
    // Rows are painted at level 0, so hovering changes the look of cards only.
    const qreal hover = m_form == Form::card ? m_hoverLevel.value() : 0;
    // The half-pixel inset puts the middle of the 1 px border on pixel centres, which keeps it
    // sharp and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // At full hover the fill goes from 8% to 16% opacity and the border from 25% to 60%.
    p.setBrush(ui::withAlpha(c, 0.08 + 0.08 * hover));
    p.setPen(QPen(ui::withAlpha(c, 0.25 + 0.35 * hover), 1));
    p.drawRoundedRect(frame, kPeriodTileRadius, kPeriodTileRadius);
    if (m_form == Form::row) {
        const QRectF icon(kPeriodTilePad, (height() - kPeriodIconBox) / 2, kPeriodIconBox, kPeriodIconBox);
        paintIconBox(p, icon, m_option.icon, c);
        const qreal textLeft = icon.right() + 12;
        // The 30 kept free on the right holds the 18 px arrow and a 12 px gap. In a 280 px row the
        // text runs from 68 to 236 and the arrow starts at 248.
        paintTileText(p, QRectF(textLeft, 0, width() - textLeft - kPeriodTilePad - 30, height()), m_option.title, m_option.description, 1);
        ui::IconGlyph{kPeriodArrowGlyph, 18, c}.paint(p, QRectF(width() - kPeriodTilePad - 18, (height() - 18) / 2, 18, 18));
        return;
    }
    const QRectF icon(kPeriodTilePad, kPeriodTilePad, kPeriodIconBox, kPeriodIconBox);
    paintIconBox(p, icon, m_option.icon, c);
    const qreal textTop = icon.bottom() + 6;
    // At the card height of 132 the icon ends at 56 and the text box runs from 62 to 122. The
    // extra 4 lets the text reach slightly into the bottom padding.
    paintTileText(p, QRectF(kPeriodTilePad, textTop, width() - 2 * kPeriodTilePad, height() - textTop - kPeriodTilePad + 4), m_option.title,
                  m_option.description, 2);
}

CustomRangeTile::CustomRangeTile(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(kTitle);
    setAccessibleDescription(QStringLiteral("Escolha qualquer intervalo de datas"));
    ui::setAccessibleRole(this, QAccessible::Button);
    setMinimumHeight(kHeight);
}

QSize CustomRangeTile::sizeHint() const
{
    return {280, kHeight};
}

void CustomRangeTile::setBusy(bool busy)
{
    // Setting the same state again must not restart the running turn.
    if (m_busy == busy)
        return;
    m_busy = busy;
    // One linear turn from 0 to 1 each second, repeated until stop(); the value is handed to the
    // busy arc when painting.
    if (busy)
        m_turn.start([this] { update(); }, 0, 1, std::chrono::milliseconds(1000), {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_turn.stop();
    // Swaps arrow and ring at once, without waiting for an animation tick.
    update();
}

void CustomRangeTile::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The busy check comes after accept(), so a tap on a busy tile is swallowed rather than handed
    // to the parent.
    if (m_busy)
        return;
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void CustomRangeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(kPeriodTileGold);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::withAlpha(gold, 0.08));
    p.setPen(QPen(ui::withAlpha(gold, 0.35), 1));
    p.drawRoundedRect(frame, kPeriodTileRadius, kPeriodTileRadius);
    const QRectF icon(kPeriodTilePad, (height() - kPeriodIconBox) / 2, kPeriodIconBox, kPeriodIconBox);
    // The gradient uses widget coordinates, so its corners must be those of the icon box it fills.
    QLinearGradient fill(icon.topLeft(), icon.bottomRight());
    fill.setColorAt(0, ui::withAlpha(gold, 0.35));
    fill.setColorAt(1, ui::withAlpha(QColor(kPeriodTilePurple), 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(icon, 10, 10);
    ui::IconGlyph{kCustomGlyph, 20, gold}.paint(p, icon.adjusted(11, 11, -11, -11));
    const qreal textLeft = icon.right() + 12;
    paintTileText(p, QRectF(textLeft, 0, width() - textLeft - kPeriodTilePad - 30, height()), kTitle,
                  QStringLiteral("Escolha qualquer intervalo de datas"), 1);
    // Ring and arrow share this rectangle, so nothing shifts when the busy state changes.
    const QRectF end(width() - kPeriodTilePad - 18, (height() - 18) / 2, 18, 18);
    if (m_busy)
        ui::paintBusyArc(p, end, gold, 2, m_turn.value());
    else
        ui::IconGlyph{kPeriodArrowGlyph, 18, gold}.paint(p, end);
}

} // namespace kelvra

#include "moc_export_period_tiles.cpp"
