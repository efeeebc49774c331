/*
 * Supplies the parts that present an ongoing simulation: a filled action button that can show
 * itself busy, a bar with the answered count and percentage, and a line with the room's code and
 * members. The button builds on SimTappable and changes through hover and setBusy, while the bar
 * and the room line take their figures when built, so new figures need new widgets. The button's
 * icon, label and spinner are all placed from contentBox, and the bar's percentage and fill both
 * come from share.
 */
#include "features/screens/simulations/widgets/home/sim_ongoing_parts.h"

#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

const QColor kCtaInk(0xFF1A1A1A);
constexpr double kCtaHoverMix = 0.12;
constexpr qreal kCtaText = 14;
constexpr qreal kCtaIcon = 18;
constexpr qreal kCtaExpandedHeight = 46;
constexpr qreal kCtaHeight = 40;
constexpr qreal kAnsweredText = 12;
constexpr qreal kAnsweredBar = 6;
constexpr qreal kOngoingRoomText = 12;
constexpr qreal kOngoingRoomIcon = 14;
constexpr char32_t kRoomCodeGlyph = 57583;
constexpr char32_t kMembersGlyph = 57764;
constexpr char32_t kHostGlyph = 57814;
constexpr qreal kCodeSpacing = 1.2;

int roundPx(qreal v)
{
    return int(std::lround(v));
}

} // namespace

// onTap is copied into the base class first and moved into m_action afterwards; this second copy
// lets setBusy restore the action after emptying the base's.
OngoingCtaButton::OngoingCtaButton(const Responsive &r, QString label, char32_t icon, QColor color, std::function<void()> onTap,
                                   bool expanded, QWidget *parent)
    : SimTappable(static_cast<QWidget *>(nullptr), onTap, parent),
      m_label(std::move(label)),
      m_icon(icon),
      m_color(std::move(color)),
      m_action(std::move(onTap)),
      m_expanded(expanded),
      m_height(r.space(expanded ? kCtaExpandedHeight : kCtaHeight)),
      m_iconSize(r.icon(kCtaIcon)),
      m_gap(r.space(ui::space::GapSmall)),
      m_padH(r.space(ui::space::GapLarge)),
      m_spinner(new ConfigSpinner(roundPx(r.icon(kCtaIcon)), kCtaInk, this))
{
    setFont(simKitFont(r, kCtaText, ui::FontWeight::Bold));
    setAccessibleName(m_label);
    // Built once and kept hidden, so setBusy has only to show it; its side is the icon's, rounded.
    m_spinner->hide();
    setSizePolicy(expanded ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &SimTappable::hoveredChanged, this, [this](bool hovered) {
        m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms160);
    });
}

void OngoingCtaButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // An empty callback leaves a busy button with nothing to run, so a second tap cannot start the
    // action again; m_action is put back when the work ends.
    setOnTap(busy ? std::function<void()>() : m_action);
    m_spinner->setVisible(busy);
    update();
}

QColor OngoingCtaButton::fillColor() const
{
    // Full hover mixes in 12 % white; at an animation value of 0.5 it is 6 %.
    return ui::blend(m_color, Qt::white, kCtaHoverMix * m_hover.value());
}

QRectF OngoingCtaButton::contentBox() const
{
    // Icon, gap and label are measured as one group and centred: 120 px of content in a 200 px
    // button starts at 40.
    const QFontMetricsF fm(font());
    const qreal w = m_iconSize + m_gap + fm.horizontalAdvance(m_label);
    return {(width() - w) / 2, (height() - m_iconSize) / 2, w, m_iconSize};
}

QSize OngoingCtaButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {roundPx(2 * m_padH + m_iconSize + m_gap + fm.horizontalAdvance(m_label)), roundPx(m_height)};
}

QSize OngoingCtaButton::minimumSizeHint() const
{
    // The minimum equals the hint so that a tight layout does not squeeze the label, which is
    // drawn without an ellipsis.
    return sizeHint();
}

void OngoingCtaButton::resizeEvent(QResizeEvent *event)
{
    SimTappable::resizeEvent(event);
    const QRectF box = contentBox();
    // The spinner is a child widget, so it has to be moved onto the icon's place; with the label
    // fixed, a resize is what shifts that place.
    m_spinner->move(roundPx(box.left()), roundPx(box.top()));
}

// [ (icon|spinner) gap label ] centred on the filled, rounded box
void OngoingCtaButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    const QRectF box = contentBox();
    // While busy the icon's place is left to the spinner, and the label does not move.
    if (!m_busy)
        ui::IconGlyph{m_icon, m_iconSize, kCtaInk}.paint(p, QRectF(box.left(), box.top(), m_iconSize, m_iconSize));
    p.setFont(font());
    p.setPen(kCtaInk);
    p.drawText(QRectF(box.left() + m_iconSize + m_gap, 0, box.width() - m_iconSize - m_gap + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
}

OngoingAnsweredBar::OngoingAnsweredBar(const Responsive &r, qint64 answered, qint64 total, QColor color, QWidget *parent)
    : QWidget(parent),
      m_answered(answered),
      m_total(total),
      m_color(std::move(color)),
      m_countFont(simKitFont(r, kAnsweredText, ui::FontWeight::SemiBold)),
      m_percentFont(simKitFont(r, kAnsweredText, ui::FontWeight::Bold)),
      m_barHeight(r.space(kAnsweredBar)),
      m_gap(r.space(ui::space::Px6))
{
    setAccessibleName(countText() + QStringLiteral(", ") + percentText());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

double OngoingAnsweredBar::share(qint64 answered, qint64 total)
{
    // A total of zero or less counts as no progress, which also avoids dividing by zero.
    if (total <= 0)
        return 0;
    // Clamped so that the fill cannot overrun the track: 22 of 20 gives 1, and -1 of 20 gives 0.
    return std::clamp(double(answered) / double(total), 0.0, 1.0);
}

int OngoingAnsweredBar::percent(qint64 answered, qint64 total)
{
    // Rounded to the nearest whole number: 1 of 3 gives 33 and 2 of 3 gives 67.
    return int(std::lround(share(answered, total) * 100));
}

QString OngoingAnsweredBar::countText() const
{
    return QStringLiteral("%1 de %2 marcadas").arg(m_answered).arg(m_total);
}

QString OngoingAnsweredBar::percentText() const
{
    return QString::number(percent(m_answered, m_total)) + QLatin1Char('%');
}

QSize OngoingAnsweredBar::sizeHint() const
{
    const QFontMetricsF fm(m_countFont);
    // Half as much again as the count's width leaves room for the percentage on the same line.
    return {roundPx(fm.horizontalAdvance(countText()) * 1.5), roundPx(fm.height() + m_gap + m_barHeight)};
}

// "7 de 20 marcadas"                 35%
// [██████████░░░░░░░░░░░░░░░░░░░░░░░░░]
void OngoingAnsweredBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal lineH = height() - m_gap - m_barHeight;
    p.setFont(m_countFont);
    p.setPen(simhome::TextTertiary.color());
    p.drawText(QRectF(0, 0, width(), lineH), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, countText());
    p.setFont(m_percentFont);
    p.setPen(m_color);
    p.drawText(QRectF(0, 0, width(), lineH), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, percentText());
    const QRectF track(0, height() - m_barHeight, width(), m_barHeight);
    const qreal radius = m_barHeight / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(simhome::DialTrack.color());
    p.drawRoundedRect(track, radius, radius);
    const double s = share(m_answered, m_total);
    // Skipped at zero, where the minimum width below would still draw a dot.
    if (s > 0) {
        p.setBrush(m_color);
        // The fill is kept at least as wide as it is high so its round ends fit: 1 of 100 on a 200
        // px track is 2 px, drawn as 6 px when the bar is 6 px high.
        p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(std::max(track.width() * s, m_barHeight), m_barHeight)), radius, radius);
    }
}

OngoingRoomLine::OngoingRoomLine(const Responsive &r, const SimulationListItem &item, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(roundPx(r.space(ui::space::GapTight)));
    const qreal icon = r.icon(kOngoingRoomIcon);
    const auto addIcon = [&](char32_t glyph, QColor color) {
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{glyph, icon, color}, this), 0, Qt::AlignVCenter);
    };
    const auto addText = [&](const QString &text, QFont font, QColor color) {
        auto *label = new SimLineText(text, font, color, this);
        row->addWidget(label, 0, Qt::AlignVCenter);
        return label;
    };
    const QColor grey = simhome::TextSecondary.color();
    const QColor light = simhome::TextTertiary.color();
    const int groupGap = roundPx(r.space(ui::space::Gap));
    addIcon(kRoomCodeGlyph, grey);
    QFont code = simKitFont(r, kOngoingRoomText, ui::FontWeight::Bold);
    // The spacing is part of the font, so SimLineText measures it along with the letters.
    code.setLetterSpacing(QFont::AbsoluteSpacing, kCodeSpacing);
    addText(item.roomCode.value_or(QString()), code, Qt::white);
    row->addSpacing(groupGap);
    addIcon(kMembersGlyph, grey);
    addText(membersText(item), simKitFont(r, kOngoingRoomText, ui::FontWeight::Regular), light);
    if (item.isHost) {
        row->addSpacing(groupGap);
        addIcon(kHostGlyph, simhome::Gold.color());
        addText(QStringLiteral("você criou"), simKitFont(r, kOngoingRoomText, ui::FontWeight::Regular), light);
    }
    // Takes the spare width, so the groups stay together at the left.
    row->addStretch(1);
}

QString OngoingRoomLine::membersText(const SimulationListItem &item)
{
    // Absent counts read as 0, so a room with neither shows "0 de 0".
    return QStringLiteral("%1 de %2").arg(item.roomMembersCount.value_or(0)).arg(item.roomMaxMembers.value_or(0));
}

} // namespace kelvra

#include "moc_sim_ongoing_parts.cpp"
