/*
 * Paints one session of the history as a tappable card with activity, times, duration, tags and
 * the start of the notes. setEntry() loads the data; the text helpers and tagPlacement() derive
 * from it what both heightForWidth() and paintEvent() use, so the reserved height and the drawing
 * must change together. Pointer events move two animated values, hover and press, whose ticks
 * repaint the card. A left press released inside the card runs the callback.
 */
#include "features/screens/timer/history/widgets/session_list_item.h"

#include "core/utils/responsive.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "features/screens/timer/history/widgets/history_paint.h"
#include "core/services/user_activity_service.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kSliPad = 14;
constexpr qreal kSliTile = 40;
constexpr qreal kSliTagRow = 24;
constexpr qreal kSliNoteRow = 18;
constexpr qreal kSliGap = 8;
constexpr QRgb kSliBadgeBlue = 0xFF29B6F6;
} // namespace

SessionListItem::SessionListItem(TimerSessionEntry entry, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEntry(std::move(entry), std::move(onTap));
}

// Serves the constructor as well as later changes of the entry. The entry and its activity must be
// stored before refreshName() reads them, and updateGeometry() is needed because other tags or
// notes change the height.
void SessionListItem::setEntry(TimerSessionEntry entry, std::function<void()> onTap)
{
    m_entry = std::move(entry);
    m_onTap = std::move(onTap);
    m_activity = UserActivityService::instance().resolve(m_entry.activityType);
    refreshName();
    updateGeometry();
    update();
}

void SessionListItem::refreshName()
{
    setAccessibleName(m_activity.label + QStringLiteral(", ") + timeText() + QStringLiteral(", ") + durationText());
}

QString SessionListItem::durationText() const
{
    return histpaint::compactMinutes(m_entry.durationSeconds / 60);
}

QString SessionListItem::timeText() const
{
    return histpaint::span(m_entry, QStringLiteral(" → "));
}

// The leading tags up to kMaxTags; moreTagsText() counts the rest, so the two must use the same
// limit.
QStringList SessionListItem::tagChips() const
{
    QStringList chips;
    for (int i = 0; i < std::min<int>(kMaxTags, int(m_entry.tags.size())); ++i)
        chips << QLatin1Char('#') + m_entry.tags.at(i);
    return chips;
}

QString SessionListItem::moreTagsText() const
{
    const int more = int(m_entry.tags.size()) - kMaxTags;
    // With two tags over the limit this reads «+2»; an empty string tells the callers to reserve
    // and draw nothing.
    return more > 0 ? QLatin1Char('+') + QString::number(more) : QString();
}

// Lays the chips out in wrapping rows, measured from the tag block's own corner, so paintEvent()
// has to shift them to their place. The counter of further tags flows on like one more chip.
SessionListItem::TagPlacement SessionListItem::tagPlacement(int width) const
{
    TagPlacement out;
    if (m_entry.tags.isEmpty())
        return out;
    const Responsive r(this);
    const qreal room = std::max<qreal>(0, width - 2 * r.space(kSliPad));
    const qreal chipH = r.space(kSliTagRow);
    const qreal gap = r.space(6);
    qreal x = 0, y = 0;
    const auto place = [&](qreal w) {
        // Wraps only when the row already holds something, so a chip wider than the room doesn't
        // leave an empty row above it. With a room of 200, gaps of 6 and chips of 90, 80 and 70,
        // the third would end at 252 and moves to the next row.
        if (x > 0 && x + w > room) {
            x = 0;
            y += chipH + gap;
        }
        // An oversized chip is cut to the room, while x advances by its full width, which sends
        // the next one to a new row.
        const QRectF at(x, y, std::min(w, room), chipH);
        x += w + gap;
        return at;
    };
    for (const QString &chip : tagChips())
        out.chips << place(histpaint::textWidth(chip, r.text(11), ui::FontWeight::SemiBold) + r.space(16));
    if (const QString more = moreTagsText(); !more.isEmpty())
        out.more = place(histpaint::textWidth(more, r.text(11), ui::FontWeight::Regular) + r.space(4));
    // The last row's top plus one chip: two rows of 24 with a gap of 6 give 54.
    out.height = y + chipH;
    return out;
}

bool SessionListItem::showsBadge() const
{
    return m_entry.mode == TimerMode::pomodoro && m_entry.pomodoroSessionNumber.has_value();
}

bool SessionListItem::showsNotes() const
{
    return m_entry.notes && !m_entry.notes->isEmpty();
}

// Adds up the same blocks that paintEvent() steps through with y. Unscaled, the bare card is 28 +
// 40 = 68 high, one row of tags makes it 100 and notes 126.
int SessionListItem::heightForWidth(int width) const
{
    const Responsive r(this);
    qreal h = 2 * r.space(kSliPad) + r.space(kSliTile);
    if (!m_entry.tags.isEmpty())
        h += r.space(kSliGap) + tagPlacement(width).height;
    if (showsNotes())
        h += r.space(kSliGap) + r.space(kSliNoteRow);
    // Rounded up so that a fraction of a pixel doesn't cut the last block.
    return int(std::ceil(h));
}

QSize SessionListItem::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void SessionListItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const QColor ac = QColor::fromRgba(m_activity.color);
    const qreal hover = m_hover.value();
    // Runs from 1 at rest to kPressedScale when fully pressed.
    const qreal scale = 1 - (1 - kPressedScale) * m_press.value();
    if (scale != 1) {
        // Moving the origin to the centre and back makes the card shrink around its middle instead
        // of its top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale, scale);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = ui::color::Hairline.color();
    fill.setAlphaF(1 - 0.15 * hover);
    QColor edge = ac;
    edge.setAlphaF(0.25 + 0.30 * hover);
    // The glow is drawn before the card, so the fill and outline lie over its inner part.
    if (hover > 0) {
        QColor glow = ac;
        glow.setAlphaF(0.10 * hover);
        p.setPen(QPen(glow, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(-1, -1, 1, 1), ui::radius::Card + 1, ui::radius::Card + 1);
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, ui::radius::Card, ui::radius::Card);

    const qreal pad = r.space(kSliPad);
    const qreal tile = r.space(kSliTile);
    QRectF tileRect(pad, pad, tile, tile);
    QColor tileFill = ac;
    tileFill.setAlphaF(0.12 + 0.08 * hover);
    p.setPen(Qt::NoPen);
    p.setBrush(tileFill);
    p.drawRoundedRect(tileRect, ui::radius::Control + 2, ui::radius::Control + 2);
    ui::IconGlyph::of(ActivityItem::iconFromName(m_activity.iconName), r.icon(20), ac).paint(p, tileRect.adjusted(10, 10, -10, -10));

    // The duration pill and the trailing arrow at the right end.
    const QString dur = durationText();
    const qreal durPx = r.text(13);
    const qreal pillW = histpaint::textWidth(dur, durPx, ui::FontWeight::Bold) + r.space(20);
    const qreal arrowW = r.space(22);
    // The arrow's room is kept free even while the arrow is hidden, so the pill doesn't jump on
    // hover. Unscaled and 320 wide, the pill ends at 320 - 14 - 22 = 284.
    QRectF pill(width() - pad - arrowW - pillW, pad + (tile - r.space(26)) / 2, pillW, r.space(26));
    QColor pillFill = ac;
    pillFill.setAlphaF(0.10 + 0.08 * hover);
    QColor pillEdge = ac;
    pillEdge.setAlphaF(0.25);
    p.setPen(QPen(pillEdge, 1));
    p.setBrush(pillFill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    histpaint::line(p, pill, dur, durPx, ui::FontWeight::Bold, ac, Qt::AlignHCenter);
    if (hover > 0) {
        QColor arrow = ac;
        arrow.setAlphaF(0.6 * hover);
        const qreal a = r.icon(16);
        ui::IconGlyph{focusglyph::ArrowRight, a, arrow}.paint(p, QRectF(width() - pad - a, pad + (tile - a) / 2, a, a));
    }

    const qreal textX = pad + tile + r.space(12);
    // Names and times get what lies between the tile and the pill, less a gap, and are elided
    // there, so a long activity name can't run under the duration.
    const qreal textW = pill.left() - r.space(8) - textX;
    histpaint::line(p, QRectF(textX, pad, textW, tile / 2), m_activity.label, r.text(14), ui::FontWeight::SemiBold,
                    ui::color::TextPrimary.color());
    const qreal small = r.icon(12);
    QRectF timeLine(textX, pad + tile / 2, textW, tile / 2);
    ui::IconGlyph{focusglyph::Clock, small, ui::color::TextBody}.paint(p, QRectF(timeLine.left(), timeLine.center().y() - small / 2, small, small));
    // The width actually drawn is kept, because the badge is placed right after the time text.
    const qreal tw = histpaint::line(p, timeLine.adjusted(small + 4, 0, 0, 0), timeText(), r.text(12), ui::FontWeight::Regular,
                                     ui::color::TextBody.color());
    if (showsBadge()) {
        const QString badge = QLatin1Char('#') + QString::number(*m_entry.pomodoroSessionNumber);
        const qreal bw = histpaint::textWidth(badge, r.text(11), ui::FontWeight::SemiBold) + small + r.space(12);
        QRectF b(timeLine.left() + small + 4 + tw + r.space(8), timeLine.center().y() - r.space(9), bw, r.space(18));
        // In a narrow card the badge is left out whole rather than drawn over the pill.
        if (b.right() <= timeLine.right()) {
            const QColor blue = QColor::fromRgba(kSliBadgeBlue);
            QColor bf = blue;
            bf.setAlphaF(0.14);
            p.setPen(Qt::NoPen);
            p.setBrush(bf);
            p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
            ui::IconGlyph{focusglyph::Timer, small - 2, blue}.paint(p, QRectF(b.left() + 5, b.center().y() - (small - 2) / 2, small - 2, small - 2));
            histpaint::line(p, b.adjusted(small + 5, 0, -4, 0), badge, r.text(11), ui::FontWeight::SemiBold, blue);
        }
    }

    // From here y walks down the optional blocks, in the order and with the gaps that
    // heightForWidth() counted.
    qreal y = pad + tile;
    if (!m_entry.tags.isEmpty()) {
        y += r.space(kSliGap);
        const QColor gold = ui::color::Gold.color();
        const TagPlacement placed = tagPlacement(width());
        const QStringList chips = tagChips();
        for (qsizetype i = 0; i < chips.size(); ++i) {
            // Positions and texts match by index, since tagPlacement() went through the same
            // tagChips() list.
            const QRectF c = placed.chips.at(i).translated(pad, y);
            QColor cf = gold;
            cf.setAlphaF(0.08);
            QColor ce = gold;
            ce.setAlphaF(0.25);
            p.setPen(QPen(ce, 1));
            p.setBrush(cf);
            p.drawRoundedRect(c, c.height() / 2, c.height() / 2);
            histpaint::line(p, c, chips.at(i), r.text(11), ui::FontWeight::SemiBold, gold, Qt::AlignHCenter);
        }
        if (const QString more = moreTagsText(); !more.isEmpty()) {
            // Drawn directly because histpaint::line() offers no italic.
            QFont f = ui::font(ui::TextStyle{r.text(11), ui::FontWeight::Regular});
            f.setItalic(true);
            p.setFont(f);
            p.setPen(ui::color::TextMuted.color());
            p.drawText(placed.more.translated(pad, y), Qt::AlignVCenter | Qt::AlignLeft, more);
        }
        y += placed.height;
    }
    if (showsNotes()) {
        y += r.space(kSliGap);
        const qreal nh = r.space(kSliNoteRow);
        ui::IconGlyph{focusglyph::FileText, small, ui::color::TextMuted}.paint(p, QRectF(pad, y + (nh - small) / 2, small, small));
        // Only the text before the first line break is shown, elided if it is too long for the
        // row.
        const QString firstLine = m_entry.notes->section(QLatin1Char('\n'), 0, 0);
        histpaint::line(p, QRectF(pad + small + 6, y, width() - 2 * pad - small - 6, nh), firstLine, r.text(12),
                        ui::FontWeight::Regular, ui::color::TextMuted.color());
    }
}

void SessionListItem::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    m_hover.animateTo([this] { update(); }, 1, ui::duration::Ms150);
}

void SessionListItem::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_hover.animateTo([this] { update(); }, 0, ui::duration::Ms150);
}

void SessionListItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_press.animateTo([this] { update(); }, 1, ui::duration::Ms100, {.easing = QEasingCurve::Linear});
}

// Leaving the card while pressed cancels the tap for good: moving back in doesn't arm it again, as
// only a new press sets m_pressed.
void SessionListItem::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && !rect().contains(event->position().toPoint())) {
        m_pressed = false;
        m_press.animateTo([this] { update(); }, 0, ui::duration::Ms100, {.easing = QEasingCurve::Linear});
    }
}

void SessionListItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before m_pressed is cleared on the next line.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    m_press.animateTo([this] { update(); }, 0, ui::duration::Ms100, {.easing = QEasingCurve::Linear});
    if (tap && m_onTap) {
        // The callback may replace m_onTap through setEntry() or destroy this item, so a local
        // copy is called, and no member is touched after it.
        auto onTap = m_onTap;
        onTap();
    }
}

} // namespace kelvra

#include "moc_session_list_item.cpp"
