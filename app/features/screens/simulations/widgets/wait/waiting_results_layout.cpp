/*
 * Builds the screen shown while a room's results are held back, as a phone column or a wider
 * desktop column, out of small self-painted widgets. The constructor runs one of two builders and
 * then connects the three buttons to the given actions. The title, subtitle and counts stay blank
 * until apply() pushes a view snapshot into the widgets, which it can do again for each new state.
 * The builders create different cards, so apply() tests the card pointers to see which ones exist.
 * Wording and number formats come from the stateless functions in waiting_text.
 */
#include "features/screens/simulations/widgets/wait/waiting_results_layout.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/widgets/config_spinner.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/motion.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kWaitPhoneColumn = 480;
constexpr int kWaitDesktopColumn = 700;
constexpr int kWaitPhoneCircle = 96;
constexpr int kWaitDesktopCircle = 80;
constexpr int kWaitBarHeight = 6;
constexpr int kWaitAvatarSide = 38;
constexpr int kWaitMemberNameWidth = 64;
constexpr int kWaitSmallSpinner = 16;
constexpr int kWaitButtonIcon = 18;
constexpr int kWaitCheckHeight = 48;
constexpr int kWaitOutlinedHeight = 46;
constexpr int kWaitTextHeight = 44;
constexpr int kWaitDesktopButtonHeight = 44;
constexpr qreal kWaitCircleTint = 0.12;
constexpr qreal kWaitCircleBorder = 0.45;
constexpr qreal kWaitBannerTint = 0.12;
constexpr qreal kWaitBannerBorder = 0.45;
constexpr qreal kWaitDisabledOpacity = 0.6;
constexpr qreal kWaitPulseLow = 0.6;
constexpr qreal kWaitPulseHigh = 1.0;
// The time of one direction; a full cycle down and back takes 2800 ms.
constexpr std::chrono::milliseconds kWaitPulseHalf{1400};
constexpr qreal kWaitInfoValuePx = 26;
constexpr qreal kWaitMonoSpacing = 1.5;

QColor waitingAccent()
{
    return ui::color::Accent.color();
}

// The view is returned without a parent; the layout it is added to gives it one and so settles its
// ownership.
ui::TextBlockView *waitingText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 0)
{
    auto *view = new ui::TextBlockView(text, ui::TextStyle{px, weight}, color, lines);
    return view;
}

// Equal stretches on both sides keep the spinner and caption centred as a pair. Adding them to the
// row's layout makes the row their parent.
QWidget *captionRow(ui::TextBlockView *caption, QWidget *spinner)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ui::space::GapSmall);
    line->addStretch(1);
    line->addWidget(spinner, 0, Qt::AlignVCenter);
    line->addWidget(caption, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}
} // namespace

// ---- texts ---------------------------------------------------------------------------

namespace waiting_text {

QString title(bool solo)
{
    return solo ? QStringLiteral("Preparando seus resultados...") : QStringLiteral("Aguardando os outros jogadores");
}

// The solo text is the same on both layouts, so desktop matters only for a shared room.
QString subtitle(bool solo, bool desktop)
{
    if (solo)
        return QStringLiteral("Seus resultados serão exibidos em instantes.");
    return desktop ? QStringLiteral("O gabarito será liberado quando todos terminarem ou o tempo acabar.")
                   : QStringLiteral("O gabarito e os resultados serão liberados\nassim que todos terminarem ou o tempo acabar.");
}

QString bannerMessage(bool desktop)
{
    return desktop ? QStringLiteral("Os resultados ainda nao foram liberados. Voce pode verificar novamente agora ou voltar "
                                    "aos seus simulados sem ficar preso nesta tela.")
                   : QStringLiteral("Os resultados ainda nao foram liberados. Voce pode verificar novamente agora ou sair "
                                    "desta tela sem perder o historico.");
}

// Pads to at least two digits and cuts nothing off: 5 becomes "05", 120 stays "120".
QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Hours appear only from 3600 seconds on: 754 gives "12:34" and 3725 gives "01:02:05". Negative
// input counts as zero and gives "00:00".
QString roomTimerLabel(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 rest = s % 60;
    if (hours < 1)
        return twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
}

// The count is left out for exactly one member; zero still gives a header with "(0)".
QString pendingHeader(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("Ainda fazendo a prova");
    return QStringLiteral("Ainda fazendo a prova (%1)").arg(count);
}

// A total below 1 returns 0, which also avoids a division by zero. 3 of 4 gives 0.75, and more
// finished than total is held at 1.
qreal progressOf(qint64 finished, qint64 total)
{
    if (total < 1)
        return 0;
    return std::clamp(qreal(finished) / qreal(total), 0.0, 1.0);
}

} // namespace waiting_text

// ---- the circle ----------------------------------------------------------------------

WaitingCircle::WaitingCircle(int diameter, QWidget *parent) : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setObjectName(QStringLiteral("waitingCircle"));
    setAccessibleName(QStringLiteral("Aguardando"));
}

// Runs one half of the pulse, from the opposite end to the given one, and its finish handler
// starts the half back. The exact comparison of doubles works because callers pass one of the two
// constants. Passing 0.6 fades from 1.0 to 0.6, then the handler calls with 1.0.
void WaitingCircle::pulseTo(double to)
{
    // Reduced motion shows the circle at full opacity and starts no further half, so the chain
    // ends here.
    if (ui::Motion::reduced()) {
        m_pulse.jumpTo(kWaitPulseHigh);
        update();
        return;
    }
    const double from = to == kWaitPulseHigh ? kWaitPulseLow : kWaitPulseHigh;
    ui::AnimationOptions options;
    options.easing = QEasingCurve::InOutSine;
    options.onFinished = [this, from] {
        // The chain goes on only while the circle is visible; otherwise a hidden screen would keep
        // animating.
        if (isVisible())
            pulseTo(from);
    };
    m_pulse.start([this] { update(); }, from, to, kWaitPulseHalf, options);
}

void WaitingCircle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starts the chain from full opacity, unless a half is already running, since a second start
    // would make the opacity jump.
    if (!m_pulse.animating())
        pulseTo(kWaitPulseLow);
}

void WaitingCircle::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Ends the frames while nothing can be seen; the next showEvent() begins again with the fade
    // down.
    m_pulse.stop();
}

void WaitingCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_pulse.value());
    QColor tint = waitingAccent();
    tint.setAlphaF(kWaitCircleTint);
    QColor border = waitingAccent();
    border.setAlphaF(kWaitCircleBorder);
    // The 2 px pen is centred on the outline, so an inset of 1 keeps the whole stroke inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(border, 2));
    p.setBrush(tint);
    p.drawEllipse(box);
    ui::IconGlyph{waiting_glyph::Waiting, m_diameter * 0.42, waitingAccent()}.paint(p, box);
}

// ---- buttons -------------------------------------------------------------------------

WaitingButton::WaitingButton(QString label, char32_t icon, Look look, int height, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon), m_look(look), m_height(height),
      m_spinner(new ConfigSpinner(kWaitSmallSpinner, ui::color::TextPrimary.color(), this))
{
    // A child is shown along with its parent unless it was hidden explicitly, so without this the
    // spinner would turn beside the icon of an idle button.
    m_spinner->hide();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(height);
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Switches label, enabled state, cursor and spinner together. A busy button is disabled, so it
// cannot be pressed again until a later call frees it. The label is also the accessible name and
// has to change with it.
void WaitingButton::setBusy(bool busy, const QString &label)
{
    m_busy = busy;
    m_label = label;
    setAccessibleName(label);
    setEnabled(!busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_spinner->setVisible(busy);
    // The new label shifts the centred content although the size is unchanged, so the spinner must
    // be placed again. The null event runs just that part of the handler.
    resizeEvent(nullptr);
    update();
}

// Measures with the font that paintEvent() uses; the two must change together, or the label may no
// longer fit the hinted width.
QSize WaitingButton::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold}));
    return {int(fm.horizontalAdvance(m_label) + kWaitButtonIcon + 3 * ui::space::Gap + 2 * ui::space::Px20), m_height};
}

void WaitingButton::resizeEvent(QResizeEvent *event)
{
    if (event)
        ui::Pressable::resizeEvent(event);
    const QFontMetricsF fm(ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold}));
    // Repeats the arithmetic of paintEvent(), so the spinner lands in the icon's slot. The 16 px
    // spinner sits 1 px inside the 18 px slot.
    const qreal content = kWaitButtonIcon + ui::space::GapSmall + fm.horizontalAdvance(m_label);
    const qreal left = (width() - content) / 2;
    m_spinner->move(int(left + (kWaitButtonIcon - kWaitSmallSpinner) / 2.0), (height() - kWaitSmallSpinner) / 2);
}

void WaitingButton::changeEvent(QEvent *event)
{
    ui::Pressable::changeEvent(event);
    // The painted opacity depends on the enabled state, so a change of it needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void WaitingButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kWaitDisabledOpacity);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fg = ui::color::TextPrimary.color();
    // The look decides the background and may replace the text colour. The filled look reacts to
    // hover and press, the other two to hover alone.
    switch (m_look) {
    case Look::filled: {
        QColor fill = waitingAccent();
        if (isHovered() || isPressed())
            fill = fill.lighter(112);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        break;
    }
    case Look::outlined: {
        QColor fill = waitingAccent();
        // At rest the fill is fully transparent, so only the border shows; hovering tints the
        // inside.
        fill.setAlphaF(isHovered() ? 0.12 : 0.0);
        p.setPen(QPen(waitingAccent(), 1.5));
        p.setBrush(fill);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        fg = ui::color::AccentLight.color();
        break;
    }
    case Look::text:
        fg = isHovered() ? ui::color::TextPrimary.color() : ui::color::TextBody.color();
        break;
    }
    const QFont font = ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold});
    const QFontMetricsF fm(font);
    const qreal content = kWaitButtonIcon + ui::space::GapSmall + fm.horizontalAdvance(m_label);
    const qreal left = (width() - content) / 2;
    // While busy the icon's slot is left empty for the spinner, and the label keeps its place.
    if (!m_busy)
        ui::IconGlyph{m_icon, kWaitButtonIcon, fg}.paint(p, QRectF(left, (height() - kWaitButtonIcon) / 2.0, kWaitButtonIcon, kWaitButtonIcon));
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(left + kWaitButtonIcon + ui::space::GapSmall, 0, fm.horizontalAdvance(m_label) + 2, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

// ---- bars and cards ------------------------------------------------------------------

WaitingBar::WaitingBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kWaitBarHeight);
}

void WaitingBar::setProgress(qreal progress)
{
    // Clamped before the comparison, so going from 1.0 to 1.2 counts as no change and causes no
    // repaint.
    const qreal clamped = std::clamp(progress, 0.0, 1.0);
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    update();
}

void WaitingBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    const QRectF box(rect());
    p.drawRoundedRect(box, kWaitBarHeight / 2.0, kWaitBarHeight / 2.0);
    // An empty bar is the track alone; the accent fill is drawn for progress above zero.
    if (m_progress <= 0)
        return;
    p.setBrush(waitingAccent());
    p.drawRoundedRect(QRectF(box.left(), box.top(), box.width() * m_progress, box.height()), kWaitBarHeight / 2.0, kWaitBarHeight / 2.0);
}

WaitingCard::WaitingCard(QWidget *parent) : QWidget(parent) {}

void WaitingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // The half-pixel inset places a one-pixel outline on whole pixels and keeps it inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

// The scale applies to padding, spacing, icon and text, while the bar keeps its fixed height.
WaitingProgressCard::WaitingProgressCard(qreal scale, QWidget *parent) : WaitingCard(parent)
{
    setObjectName(QStringLiteral("waitingProgressCard"));
    auto *col = new QVBoxLayout(this);
    const int pad = int(ui::space::PaddingCard * scale);
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(int(ui::space::Gap * scale));
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapSmall);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{waiting_glyph::Members, 18 * scale, ui::color::TextBody.color()});
    top->addWidget(icon, 0, Qt::AlignVCenter);
    top->addWidget(waitingText(QStringLiteral("Jogadores finalizados"), 14 * scale, ui::FontWeight::Medium, ui::color::TextBody.color(), 1), 1,
                   Qt::AlignVCenter);
    m_value = waitingText(QString(), 16 * scale, ui::FontWeight::Bold, ui::color::AccentLight.color(), 1);
    m_value->setAlignment(Qt::AlignRight);
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    top->addWidget(m_value, 0, Qt::AlignVCenter);
    col->addLayout(top);
    m_bar = new WaitingBar;
    col->addWidget(m_bar);
}

// Both numbers go into the text as given, even when the bar's fraction is clamped: 5 of 4 reads "5
// / 4" with a full bar.
void WaitingProgressCard::setValues(qint64 finished, qint64 total)
{
    m_value->setText(QStringLiteral("%1 / %2").arg(finished).arg(total));
    // Reserves the width of the new text, so that going from "9 / 10" to "10 / 10" takes room from
    // the stretching label and not from the count.
    m_value->setMinimumWidth(m_value->sizeHint().width());
    m_bar->setProgress(waiting_text::progressOf(finished, total));
}

QString WaitingProgressCard::valueText() const
{
    return m_value->text();
}

// The value has no label of its own: the constructor reserves a gap in the layout, and
// paintEvent() draws the text at the gap's geometry.
WaitingInfoCard::WaitingInfoCard(char32_t icon, const QString &label, bool monospace, bool withProgress, QWidget *parent)
    : WaitingCard(parent), m_monospace(monospace)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::Px16);
    col->setSpacing(ui::space::GapSmall);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapSmall);
    top->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, 16, ui::color::TextBody.color()}), 0, Qt::AlignVCenter);
    top->addWidget(waitingText(label, 13, ui::FontWeight::Medium, ui::color::TextBody.color(), 1), 1, Qt::AlignVCenter);
    col->addLayout(top);
    // The value is painted into this gap, so a ticking clock repaints one line only.
    m_valueGap = new QWidget;
    // 26 px times 1.4, cut to 36 px, leaves room above and below the digits.
    m_valueGap->setFixedHeight(int(kWaitInfoValuePx * 1.4));
    m_valueGap->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(m_valueGap);
    if (withProgress) {
        m_bar = new WaitingBar;
        col->addWidget(m_bar);
    } else {
        // Holds the bar's place in a card without one, which keeps its height close to that of a
        // neighbour with a bar.
        col->addSpacing(kWaitBarHeight);
    }
}

void WaitingInfoCard::setValue(const QString &value, qreal progress)
{
    // Set before the early return below, so the bar follows its progress even when the text is the
    // same. The bar makes its own check for changes.
    if (m_bar)
        m_bar->setProgress(progress);
    if (value == m_valueText)
        return;
    m_valueText = value;
    update();
}

void WaitingInfoCard::paintEvent(QPaintEvent *event)
{
    // The card's background has to be painted first, as the value is drawn on top of it.
    WaitingCard::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ui::TextStyle style{kWaitInfoValuePx, ui::FontWeight::Bold, m_monospace ? kWaitMonoSpacing : 0};
    p.setFont(m_monospace ? ui::monoFont(style) : ui::font(style));
    p.setPen(ui::color::AccentLight.color());
    // The gap is a direct child of the card, so its geometry is already in the coordinates of this
    // painter.
    p.drawText(m_valueGap->geometry(), Qt::AlignVCenter | Qt::AlignLeft, m_valueText);
}

WaitingPendingCard::WaitingPendingCard(QWidget *parent) : WaitingCard(parent)
{
    setObjectName(QStringLiteral("waitingPendingCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::Px16);
    col->setSpacing(ui::space::Gap);
    m_header = waitingText(QString(), 14, ui::FontWeight::SemiBold, ui::color::TextPrimary.color(), 1);
    col->addWidget(m_header);
    // The flow layout gets a host widget of its own, so the tiles can be replaced without touching
    // the header.
    m_flowHost = new QWidget;
    m_flow = new ui::FlowLayout(ui::space::Gap, m_flowHost);
    m_flow->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_flowHost);
}

QString WaitingPendingCard::header() const
{
    return m_header->text();
}

// Compares the ids and names, in order, with those of the last call and rebuilds the tiles when
// they differ. Repeated snapshots with the same members therefore keep their avatar widgets.
void WaitingPendingCard::setMembers(const QList<PendingMember> &members)
{
    QStringList ids;
    QStringList names;
    for (const PendingMember &m : members) {
        ids << m.userId;
        names << m.name;
    }
    m_header->setText(waiting_text::pendingHeader(members.size()));
    if (ids == m_ids && names == m_names)
        return;
    m_ids = ids;
    m_names = names;
    // takeAt() hands over the layout item but leaves its widget a child of the host, so both are
    // deleted, the widget first because it is reached through the item.
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PendingMember &m : members) {
        auto *tile = new QWidget;
        auto *col = new QVBoxLayout(tile);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(ui::space::GapTight);
        UserAvatarParams avatar;
        avatar.userId = m.userId;
        avatar.name = m.name;
        avatar.size = kWaitAvatarSide;
        // Only a non-empty JSON object is passed on; for anything else the parameter keeps its
        // default.
        if (m.avatarConfig.is_object() && !m.avatarConfig.empty())
            avatar.avatarConfig = m.avatarConfig;
        col->addWidget(new UserAvatarWidget(avatar), 0, Qt::AlignHCenter);
        auto *name = waitingText(m.name, 11, ui::FontWeight::Medium, ui::color::TextBody.color(), 1);
        name->setAlignment(Qt::AlignHCenter);
        name->setFixedWidth(kWaitMemberNameWidth);
        col->addWidget(name, 0, Qt::AlignHCenter);
        m_flow->addWidget(tile);
    }
    // The number of rows may have changed, so the surrounding layout is told to ask for the height
    // again.
    m_flowHost->updateGeometry();
}

// The text views get the title and message here and are not kept, so the banner's words are fixed
// for its lifetime; a copy of the message stays in m_message.
WaitingStatusBanner::WaitingStatusBanner(char32_t icon, const QString &title, const QString &message, qreal scale, QWidget *parent)
    : QWidget(parent), m_message(message)
{
    setObjectName(QStringLiteral("waitingBanner"));
    auto *row = new QHBoxLayout(this);
    const int pad = int(ui::space::PaddingCard * scale);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, 20 * scale, ui::color::Warning.color()}), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapTight);
    texts->addWidget(waitingText(title, 14 * scale, ui::FontWeight::Bold, ui::color::TextPrimary.color()));
    texts->addWidget(waitingText(message, 13 * scale, ui::FontWeight::Regular, ui::color::TextBody.color()));
    row->addLayout(texts, 1);
}

void WaitingStatusBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = ui::color::Warning.color();
    fill.setAlphaF(kWaitBannerTint);
    QColor border = ui::color::Warning.color();
    border.setAlphaF(kWaitBannerBorder);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

// ---- the layouts ---------------------------------------------------------------------

WaitingResultsLayout::WaitingResultsLayout(bool desktop, qreal scale, WaitingResultsActions actions, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_scale(desktop ? 1.0 : scale), m_actions(std::move(actions))
{
    setObjectName(desktop ? QStringLiteral("waitingDesktopLayout") : QStringLiteral("waitingPhoneLayout"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so texts wrap instead of running off
    // sideways, and a tall page scrolls vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(content);
    // px() uses m_scale, which the initialiser list sets to 1 for the desktop whatever scale was
    // passed.
    const int edge = desktop ? ui::space::GapSection : px(ui::space::Px20);
    centre->setContentsMargins(edge, edge, edge, edge);
    auto *columnHost = new QWidget;
    columnHost->setMaximumWidth(desktop ? kWaitDesktopColumn : kWaitPhoneColumn);
    auto *col = new QVBoxLayout(columnHost);
    col->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    // A stretch of 100 against 1 on each side gives the column nearly all the width until its
    // maximum; beyond that the side stretches share the rest and keep it centred.
    centre->addWidget(columnHost, 100);
    centre->addStretch(1);
    if (desktop)
        buildDesktop(col);
    else
        buildPhone(col);
    m_scroll->setWidget(content);
    // The page's own background shows through (setWidget turns the fill on).
    content->setAutoFillBackground(false);

    // Each button gets its own copy of the action. An action left empty makes the press do nothing
    // instead of throwing std::bad_function_call.
    const auto wire = [](WaitingButton *button, const std::function<void()> &action) {
        button->onPressed = [action] {
            if (action)
                action();
        };
    };
    // The buttons are created by the builder, so the wiring has to follow it.
    wire(m_check, m_actions.check);
    wire(m_toSimulations, m_actions.toSimulations);
    wire(m_toHome, m_actions.toHome);
}

int WaitingResultsLayout::px(qreal size) const
{
    return int(size * m_scale + 0.5);
}

// Creates the progress card but neither the info row nor the pending card. The gaps differ in
// size, so the layout's spacing is zero and each gap is added by hand. Those gaps stay when
// apply() hides a widget between them. The stretches at both ends centre a short page vertically.
void WaitingResultsLayout::buildPhone(QVBoxLayout *col)
{
    col->setSpacing(0);
    col->addStretch(1);
    m_circle = new WaitingCircle(px(kWaitPhoneCircle));
    col->addWidget(m_circle, 0, Qt::AlignHCenter);
    col->addSpacing(px(ui::space::GapSection));
    m_title = waitingText(QString(), 20 * m_scale, ui::FontWeight::Bold, ui::color::TextPrimary.color());
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("waitingTitle"));
    col->addWidget(m_title);
    col->addSpacing(px(ui::space::GapSmall));
    m_subtitle = waitingText(QString(), 14 * m_scale, ui::FontWeight::Regular, ui::color::TextBody.color());
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setObjectName(QStringLiteral("waitingSubtitle"));
    col->addWidget(m_subtitle);
    col->addSpacing(px(ui::space::GapSection));
    m_progress = new WaitingProgressCard(m_scale);
    col->addWidget(m_progress);
    col->addSpacing(px(ui::space::GapLarge));
    // The number in the caption comes from kPollSeconds, so this text follows the constant.
    m_caption = waitingText(QStringLiteral("Verificando a cada %1 segundos...").arg(waiting_text::kPollSeconds), 12 * m_scale,
                            ui::FontWeight::Regular, ui::color::TextMuted.color(), 1);
    col->addWidget(captionRow(m_caption, new ConfigSpinner(px(14), ui::color::Accent)));
    col->addSpacing(px(ui::space::GapLarge));
    m_banner = new WaitingStatusBanner(waiting_glyph::Warning, QString::fromUtf8(waiting_text::kBannerTitle),
                                       waiting_text::bannerMessage(false), m_scale);
    col->addWidget(m_banner);
    col->addSpacing(px(ui::space::GapLarge));
    m_check = new WaitingButton(QStringLiteral("Verificar agora"), waiting_glyph::Refresh, WaitingButton::Look::filled, px(kWaitCheckHeight));
    m_check->setObjectName(QStringLiteral("waitingCheck"));
    col->addWidget(m_check);
    col->addSpacing(px(ui::space::Gap));
    m_toSimulations = new WaitingButton(QStringLiteral("Voltar aos simulados"), waiting_glyph::Back, WaitingButton::Look::outlined,
                                        px(kWaitOutlinedHeight));
    col->addWidget(m_toSimulations);
    col->addSpacing(px(ui::space::GapSmall));
    m_toHome = new WaitingButton(QStringLiteral("Ir para o início"), waiting_glyph::Home, WaitingButton::Look::text, px(kWaitTextHeight));
    col->addWidget(m_toHome);
    col->addStretch(1);
}

// Creates the info row and the pending card in place of the phone's progress card. Gaps come from
// the layout's spacing, so a card hidden by apply() takes its gap with it. Sizes are used
// unscaled.
void WaitingResultsLayout::buildDesktop(QVBoxLayout *col)
{
    col->setSpacing(ui::space::GapLarge);
    col->addStretch(1);
    auto *hero = new WaitingCard;
    auto *heroCol = new QVBoxLayout(hero);
    heroCol->setContentsMargins(ui::space::Px32, ui::space::Px32, ui::space::Px32, ui::space::Px32);
    heroCol->setSpacing(ui::space::Gap);
    m_circle = new WaitingCircle(kWaitDesktopCircle);
    heroCol->addWidget(m_circle, 0, Qt::AlignHCenter);
    m_title = waitingText(QString(), 22, ui::FontWeight::Bold, ui::color::TextPrimary.color());
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("waitingTitle"));
    heroCol->addWidget(m_title);
    m_subtitle = waitingText(QString(), 14, ui::FontWeight::Regular, ui::color::TextBody.color());
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setObjectName(QStringLiteral("waitingSubtitle"));
    heroCol->addWidget(m_subtitle);
    col->addWidget(hero);

    // Both cards share a host widget, so apply() can hide the whole row at once for a solo room.
    m_infoRow = new QWidget;
    auto *row = new QHBoxLayout(m_infoRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapLarge);
    // The two flags choose a proportional font with a bar here, and a monospaced font without a
    // bar for the time card, whose digits then keep their places as the clock ticks.
    m_finishedCard = new WaitingInfoCard(waiting_glyph::Members, QStringLiteral("Jogadores finalizados"), false, true);
    m_finishedCard->setObjectName(QStringLiteral("waitingFinishedCard"));
    m_timeCard = new WaitingInfoCard(waiting_glyph::Clock, QStringLiteral("Tempo restante da sala"), true, false);
    m_timeCard->setObjectName(QStringLiteral("waitingTimeCard"));
    row->addWidget(m_finishedCard, 1);
    row->addWidget(m_timeCard, 1);
    col->addWidget(m_infoRow);

    m_pendingCard = new WaitingPendingCard;
    col->addWidget(m_pendingCard);

    m_caption = waitingText(QStringLiteral("Atualiza sozinho quando alguém entrega · confere a cada 30s"), 12, ui::FontWeight::Regular,
                            ui::color::TextMuted.color(), 1);
    col->addWidget(captionRow(m_caption, new ConfigSpinner(14, ui::color::Accent)));

    m_banner = new WaitingStatusBanner(waiting_glyph::Warning, QString::fromUtf8(waiting_text::kBannerTitle),
                                       waiting_text::bannerMessage(true), 1.0);
    col->addWidget(m_banner);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Gap);
    m_check = new WaitingButton(QStringLiteral("Verificar agora"), waiting_glyph::Refresh, WaitingButton::Look::filled, kWaitDesktopButtonHeight);
    m_check->setObjectName(QStringLiteral("waitingCheck"));
    m_toSimulations = new WaitingButton(QStringLiteral("Meus simulados"), waiting_glyph::Back, WaitingButton::Look::outlined,
                                        kWaitDesktopButtonHeight);
    m_toHome = new WaitingButton(QStringLiteral("Ir para o início"), waiting_glyph::Home, WaitingButton::Look::text, kWaitDesktopButtonHeight);
    // Equal stretch factors share the row evenly among the three buttons, whatever their labels.
    buttons->addWidget(m_check, 1);
    buttons->addWidget(m_toSimulations, 1);
    buttons->addWidget(m_toHome, 1);
    col->addLayout(buttons);
    col->addStretch(1);
}

// Sets every part that depends on the view from the one snapshot, so nothing is left over from the
// state before. Calling it again with the same view is cheap, as the bars, info cards and member
// tiles check for changes themselves.
void WaitingResultsLayout::apply(const WaitingResultsView &view)
{
    m_title->setText(waiting_text::title(view.solo));
    m_subtitle->setText(waiting_text::subtitle(view.solo, m_desktop));
    // Exists on the phone layout only; the two blocks after this one serve the desktop.
    if (m_progress) {
        m_progress->setVisible(!view.solo);
        m_progress->setValues(view.finished, view.total);
    }
    if (m_infoRow) {
        m_infoRow->setVisible(!view.solo);
        m_finishedCard->setValue(QStringLiteral("%1 / %2").arg(view.finished).arg(view.total),
                                 waiting_text::progressOf(view.finished, view.total));
        // With no time left the clock card disappears and the finished card takes the whole row.
        m_timeCard->setVisible(view.remainingSeconds > 0);
        m_timeCard->setValue(waiting_text::roomTimerLabel(view.remainingSeconds));
    }
    if (m_pendingCard) {
        // Hidden for a solo room or when nobody is pending. The members are still passed on, so an
        // empty list also removes the old tiles.
        m_pendingCard->setVisible(!view.solo && !view.pending.isEmpty());
        m_pendingCard->setMembers(view.pending);
    }
    m_banner->setVisible(view.overdue);
    // Runs on each snapshot, so the button comes back by itself with the first view that is no
    // longer checking.
    m_check->setBusy(view.checking, view.checking ? QStringLiteral("Verificando...") : QStringLiteral("Verificar agora"));
}

QString WaitingResultsLayout::titleText() const
{
    return m_title->text();
}

QString WaitingResultsLayout::subtitleText() const
{
    return m_subtitle->text();
}

QString WaitingResultsLayout::captionText() const
{
    return m_caption->text();
}

} // namespace kelvra

#include "moc_waiting_results_layout.cpp"
