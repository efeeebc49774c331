/*
 * Lets the user choose an avatar frame from a grid of live previews and, for frames that take one,
 * a tone from a row of dots. Taps only write to the edit controller; its changed signal runs sync,
 * which refreshes the selection, the previews, the description and the tones. The layout is
 * computed by hand: geometryFor turns a width into columns, cell and ring size, and both
 * heightForWidth and place build on it. These two must add up the same blocks and gaps, or the
 * section gets a height its contents do not fit. The current geometry is kept so that previews are
 * resized only when the ring size changes.
 */
#include "features/user/profile/edit/edit_frame_section.h"

#include "core/theme/app_theme.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/edit/edit_kit.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kFrameCellStep = 106;
constexpr int kFrameMinColumns = 2;
constexpr int kFrameMaxColumns = 5;
constexpr double kFrameRingInset = 28;
constexpr double kFrameMinRing = 56;
constexpr double kFrameMaxRing = 84;
constexpr qreal kFoRadius = ui::radius::Dialog;
constexpr int kFramePadV = ui::space::Px12;
constexpr int kFrameLabelGap = ui::space::Px8;
constexpr double kFrameChosenFill = 0.14;
constexpr double kFrameChosenBorder = 0.6;
constexpr std::chrono::milliseconds kFrameTime = ui::duration::Ms150;
constexpr int kToneSpacing = ui::space::Px12;
constexpr int kToneRunSpacing = ui::space::Px10;
constexpr qreal kToneOutline = 2;
constexpr qreal kToneInset = 3;

// Rounded up to whole pixels and shared by heightFor and paintEvent, so the space reserved for the
// label is the space it is drawn in.
int frameLabelHeight()
{
    return int(std::ceil(ProfileType::caption().lineHeightPixels()));
}
} // namespace

// The accessible name is also the text that paintEvent draws, so changing it changes the visible
// label.
FrameOption::FrameOption(AvatarFrame frame, bool chosen, const AvatarFrameRingParams &ring, QWidget *parent)
    : ui::Pressable(parent), m_frame(frame), m_chosen(chosen), m_selection(chosen ? 1 : 0)
{
    setObjectName(QStringLiteral("FrameOption"));
    setAccessibleName(QString::fromUtf8(avatarFrameInfo(frame).label));
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleSelected(this, chosen);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_ring = new AvatarFrameRing(ring, this);
    // The ring is a child covering much of the option; without this attribute it would receive the
    // clicks and the option would miss them.
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Adds up the same pieces, in the same order, as resizeEvent and paintEvent place them: padding,
// ring, gap, label, padding. A change to one of the three needs the others changed too.
int FrameOption::heightFor(double ring)
{
    return kFramePadV + int(std::lround(ring)) + kFrameLabelGap + frameLabelHeight() + kFramePadV;
}

void FrameOption::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    ui::setAccessibleSelected(this, chosen);
    m_selection.animateTo([this] { update(); }, chosen ? 1 : 0, kFrameTime);
}

void FrameOption::setRing(const AvatarFrameRingParams &ring)
{
    m_ring->setParams(ring);
    // New parameters can change the ring's square while the option keeps its size, in which case
    // Qt sends no resize event. The null event asks for the centring step alone, and resizeEvent
    // checks for it before calling the base class.
    resizeEvent(nullptr);
}

void FrameOption::resizeEvent(QResizeEvent *event)
{
    if (event)
        ui::Pressable::resizeEvent(event);
    // Centres the square inside the ring widget, not the widget itself, by subtracting the
    // square's offset. In an option 120 wide, a square of 84 at x = 6 puts the widget at (120 -
    // 84) / 2 - 6 = 12.
    const QRect square = m_ring->square();
    m_ring->move((width() - square.width()) / 2 - square.x(), kFramePadV - square.y());
}

void FrameOption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_selection.value();
    const QColor purple = ui::color::Accent;
    // Insetting by half a pixel puts a stroke one pixel wide on whole pixels and keeps it inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Fill and border start from the same hairline colour and move with s to the accent at alpha
    // 0.14 and 0.6, so the box fades between its states. The label colour below switches at once.
    p.setBrush(ui::blend(ui::color::Hairline, ui::withAlpha(purple, kFrameChosenFill), s));
    p.setPen(QPen(ui::blend(ui::color::Hairline, ui::withAlpha(purple, kFrameChosenBorder), s), ui::space::Hairline));
    p.drawRoundedRect(box, kFoRadius, kFoRadius);
    const ProfileTextStyle label = ProfileType::caption(m_chosen ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody));
    p.setFont(label.font());
    p.setPen(label.color);
    // Uses the ring's actual square, so the label stays under the ring at whatever size it was
    // given.
    const int top = kFramePadV + m_ring->square().height() + kFrameLabelGap;
    const QRectF line(ui::space::Px4, top, width() - 2 * ui::space::Px4, frameLabelHeight());
    p.drawText(line, Qt::AlignCenter,
               p.fontMetrics().elidedText(accessibleName(), Qt::ElideRight, int(line.width())));
}

ToneDot::ToneDot(FrameTone tone, QColor colour, bool selected, QWidget *parent)
    : ui::Pressable(parent), m_tone(tone), m_colour(std::move(colour)), m_selected(selected), m_selection(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("ToneDot"));
    const QString label = QString::fromUtf8(frameToneInfo(tone).label);
    setAccessibleName(QStringLiteral("Tom ") + label);
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleSelected(this, selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kSide, kSide);
    ui::Tooltip::attach(this, label);
}

// Colour and selection are handled apart. The colour comes first and applies at once, since a dot
// must follow a new frame or accent even if its selection stays the same; only the selection is
// animated.
void ToneDot::setLook(QColor colour, bool selected)
{
    if (colour != m_colour) {
        m_colour = std::move(colour);
        update();
    }
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    m_selection.animateTo([this] { update(); }, selected ? 1 : 0, kFrameTime);
}

void ToneDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, kSide, kSide);
    const qreal half = kToneOutline / 2;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::withAlpha(ui::color::TextPrimary, m_selection.value()), kToneOutline));
    p.drawEllipse(box.adjusted(half, half, -half, -half));
    // The disc starts 2 + 3 = 5 inside the edge, which leaves a gap of 3 between it and the
    // outline. The outline is drawn in both states and is invisible at alpha 0, so selecting a dot
    // does not shift the disc.
    const qreal in = kToneOutline + kToneInset;
    p.setPen(Qt::NoPen);
    p.setBrush(m_colour);
    p.drawEllipse(box.adjusted(in, in, -in, -in));
}

ToneRow::ToneRow(ProfileEditController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToneRow"));
    auto *flow = new ui::FlowLayout(kToneSpacing, kToneRunSpacing, this);
    QPointer<ProfileEditController> ctrl = controller;
    for (const FrameToneInfo &t : frameTones()) {
        // The dots start with an invalid colour and unselected; the section's first sync gives
        // them their real look.
        auto *dot = new ToneDot(t.tone, QColor(), false);
        const FrameTone tone = t.tone;
        // The tooltip is hidden first and without animation, before the controller is told.
        // Capturing the dot is sound because it owns this handler, while the controller is guarded
        // since it may be destroyed earlier.
        dot->onPressed = [ctrl, tone, dot] {
            if (auto *tip = ui::Tooltip::of(dot))
                tip->hide(ui::Animated::No);
            if (ctrl)
                ctrl->setFrameTone(tone);
        };
        flow->addWidget(dot);
        m_dots << dot;
    }
}

// A tone has no fixed colour: it is worked out from the frame and the accent, so a change to
// either needs a new pass over the dots.
void ToneRow::sync(AvatarFrame frame, FrameTone chosen, const QColor &accent)
{
    for (ToneDot *d : m_dots)
        d->setLook(frameToneColor(frame, d->tone(), accent), d->tone() == chosen);
}

EditFrameSection::EditFrameSection(ProfileEditController *controller, QWidget *parent)
    : QWidget(parent), m_ctrl(controller)
{
    setObjectName(QStringLiteral("EditFrameSection"));
    // The real width is not known yet, so the previews are first sized for 320, the width sizeHint
    // also uses. The value must be set before the loop, which reads the ring size from it.
    m_geometry = geometryFor(320);
    QPointer<ProfileEditController> ctrl = controller;
    for (const AvatarFrameInfo &f : avatarFrames()) {
        auto *option = new FrameOption(f.frame, f.frame == controller->frame(), ringFor(f.frame, m_geometry.ring), this);
        const AvatarFrame frame = f.frame;
        option->onPressed = [ctrl, frame] {
            if (ctrl)
                ctrl->setFrame(frame);
        };
        m_options << option;
    }
    m_description = editText(QString(), ProfileType::caption(ui::color::TextBody));
    m_description->setParent(this);
    m_toneEyebrow = editEyebrow(QStringLiteral("TOM"));
    m_toneEyebrow->setParent(this);
    m_tones = new ToneRow(controller, this);
    connect(controller, &ProfileEditController::changed, this, &EditFrameSection::sync);
    // Comes last because sync touches the options, the description, the eyebrow and the tone row,
    // all of which must exist. It also supplies the first description and tone colours.
    sync();
}

// Pure arithmetic without stored state, so heightForWidth can ask about a width the section does
// not have. The cell stays fractional so that the columns share the whole width. The ring is the
// cell less 28, held within 56 to 84: a cell of 100 gives 72, a cell of 70 gives 56 and a cell of
// 120 gives 84.
FrameGridGeometry EditFrameSection::geometryFor(int width)
{
    FrameGridGeometry g;
    g.columns = std::clamp((width + kGap) / kFrameCellStep, kFrameMinColumns, kFrameMaxColumns);
    g.cell = double(width - (g.columns - 1) * kGap) / g.columns;
    g.ring = std::clamp(g.cell - kFrameRingInset, kFrameMinRing, kFrameMaxRing);
    return g;
}

AvatarFrameRingParams EditFrameSection::ringFor(AvatarFrame frame, double size) const
{
    AvatarFrameRingParams p;
    p.userId = m_ctrl->userId();
    p.name = m_ctrl->name();
    p.avatarConfig = m_ctrl->avatarConfig();
    p.xp = m_ctrl->xp();
    p.level = m_ctrl->level();
    p.size = size;
    p.accent = AppTheme::resolveAccent(m_ctrl->accentColor().value_or(QString()));
    p.frame = frame;
    const bool chosen = frame == m_ctrl->frame();
    // Only the chosen frame is previewed in the user's tone, and only if it takes one. The other
    // frames show the default tone whatever tone is held.
    p.tone = chosen && avatarFrameInfo(frame).takesTone ? m_ctrl->frameTone() : FrameTone::padrao;
    return p;
}

bool EditFrameSection::showsTones() const
{
    return m_ctrl && avatarFrameInfo(m_ctrl->frame()).takesTone;
}

QString EditFrameSection::description() const
{
    return m_description->text();
}

void EditFrameSection::sync()
{
    if (!m_ctrl)
        return;
    for (FrameOption *o : m_options) {
        // Every option gets new ring parameters, not just the two whose selection changed, because
        // the previews also carry the name, avatar, level and accent, and the signal does not say
        // what changed.
        o->setChosen(o->frame() == m_ctrl->frame());
        o->setRing(ringFor(o->frame(), m_geometry.ring));
    }
    const QString text = QString::fromUtf8(avatarFrameInfo(m_ctrl->frame()).description);
    const bool tones = showsTones();
    // Compared before the new text and visibility are set below, as afterwards there would be no
    // difference to find. isVisibleTo ignores whether the section itself is on screen; isVisible
    // would report the tones as hidden until the page is shown.
    const bool reshaped = text != m_description->text() || tones != m_tones->isVisibleTo(this);
    m_description->setText(text);
    m_toneEyebrow->setVisible(tones);
    m_tones->setVisible(tones);
    // Updated even while hidden, so the dots have the right colours the moment a frame with tones
    // is chosen.
    m_tones->sync(m_ctrl->frame(), m_ctrl->frameTone(), AppTheme::resolveAccent(m_ctrl->accentColor().value_or(QString())));
    // Only a different description or the tone block coming or going can alter the height here.
    // Other changes, such as a new accent, skip the layout work.
    if (reshaped) {
        updateGeometry();
        place();
    }
}

int EditFrameSection::heightForWidth(int width) const
{
    const FrameGridGeometry g = geometryFor(width);
    // Rounds up so that a part-filled row counts: seven options in three columns would give (7 +
    // 2) / 3 = 3 rows.
    const int rows = (int(m_options.size()) + g.columns - 1) / g.columns;
    int h = rows * FrameOption::heightFor(g.ring) + (rows - 1) * kGap;
    h += ui::space::Px14 + m_description->heightForWidth(width);
    // A hidden tone block takes no height, and neither does the gap above it.
    if (showsTones())
        h += ui::space::Px14 + m_toneEyebrow->sizeHint().height() + ui::space::Px8 + m_tones->heightForWidth(width);
    return h;
}

QSize EditFrameSection::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void EditFrameSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void EditFrameSection::place()
{
    const int w = width();
    const FrameGridGeometry g = geometryFor(w);
    // Many widths share one ring size because of its limits, so the previews get new parameters
    // only when it differs. An exact comparison works, since equal widths give equal results.
    if (g.ring != m_geometry.ring) {
        m_geometry = g;
        for (FrameOption *o : m_options)
            o->setRing(ringFor(o->frame(), g.ring));
    }
    m_geometry = g;
    const int cellH = FrameOption::heightFor(g.ring);
    for (int i = 0; i < m_options.size(); ++i) {
        const int col = i % g.columns;
        const int row = i / g.columns;
        // Both edges are rounded from the exact position and the width is taken from their
        // difference, so rounding errors do not add up across a row. With a cell of 100.5 and a
        // gap of 10, the first cell runs from 0 to 101 and the second from 111 to 211, one pixel
        // narrower.
        const int x = int(std::lround(col * (g.cell + kGap)));
        const int right = int(std::lround(col * (g.cell + kGap) + g.cell));
        m_options[i]->setGeometry(x, row * (cellH + kGap), right - x, cellH);
    }
    const int rows = (int(m_options.size()) + g.columns - 1) / g.columns;
    // From here y moves down through the blocks in the order heightForWidth adds them: grid,
    // description, then eyebrow and dots if shown.
    int y = rows * cellH + (rows - 1) * kGap + ui::space::Px14;
    const int descH = m_description->heightForWidth(w);
    m_description->setGeometry(0, y, w, descH);
    y += descH;
    // Hidden tone widgets keep their old geometry. That does no harm, because sync runs place
    // again when they appear.
    if (showsTones()) {
        y += ui::space::Px14;
        const int eyebrowH = m_toneEyebrow->sizeHint().height();
        m_toneEyebrow->setGeometry(0, y, w, eyebrowH);
        y += eyebrowH + ui::space::Px8;
        m_tones->setGeometry(0, y, w, m_tones->heightForWidth(w));
    }
}

} // namespace kelvra

#include "moc_edit_frame_section.cpp"
