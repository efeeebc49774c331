/*
 * Lays out the celebration as one scrolling column with confetti above it. The constructor builds
 * the views from the given values and sets up their entrances; the first show starts the counter
 * and, for a shining look, the rays. The flame and the counter hold references to the body's two
 * animations and read them at paint, so the body's callbacks must ask for their repaints. Glows
 * that reach past a view's box are painted by the parent behind it, the column or the week panel,
 * so a change to such a view must repaint that parent too.
 */
#include "core/widgets/streak_celebration_body.h"

#include "core/app/app_paths.h"
#include "core/widgets/celebration_button.h"
#include "core/widgets/celebration_entrance.h"
#include "core/widgets/celebration_message_box.h"
#include "core/widgets/celebration_pill.h"
#include "core/widgets/centered_text.h"
#include "core/widgets/flexible_lottie.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tinted_svg_view.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr int kFlameBox = 118;
constexpr int kGlowDisc = 80;
constexpr int kTrophySize = 86;
constexpr int kSvgIconSize = 58;
constexpr int kRays = 12;
constexpr qreal kRayInner = 26;
constexpr qreal kRayHalfAngle = 0.055;
constexpr qreal kShortRay = 0.72;
constexpr double kRayOpacity = 0.13;
constexpr double kGreyGlowOpacity = 0.1;
constexpr double kAccentGlowOpacity = 0.35;
constexpr qreal kFlameGlowBlur = 40;
constexpr qreal kGlowSpread = 6;
constexpr qreal kCounterPx = 64;
constexpr double kCounterGlowOpacity = 0.45;
constexpr qreal kCounterGlowBlur = 20;
constexpr double kCounterBump = 0.06;
constexpr int kDayCircle = 38;
constexpr int kDayLabelGap = 5;
constexpr int kDayCheck = 18;
constexpr double kDayRingOpacity = 0.55;
constexpr double kDayGlowOpacity = 0.45;
constexpr qreal kDayGlowBlur = 10;
constexpr qreal kDayGlowSpread = 1;
constexpr auto kDayChange = std::chrono::milliseconds(400);
constexpr qreal kDayRingWidth = 2;
constexpr double kWeekFillOpacity = 0.5;
constexpr qreal kWeekRadius = ui::radius::Px16;
constexpr int kWeekPaddingV = ui::space::Px12;
constexpr int kWeekPaddingH = ui::space::Px8;
constexpr int kBadgeGap = ui::space::Px8;
constexpr int kConfettiTop = 40;
constexpr char32_t kDayCheckIcon = 0xE06C;
constexpr char32_t kBoltBadgeIcon = 0xE1B4;
constexpr char32_t kPremiumIcon = 0xE04F;
constexpr ui::Rgba kCtaGold{0xFFE9C46A};
constexpr ui::Rgba kXpBadgeText{0xFFAB68C4};
constexpr ui::ShadowSpec kCtaGlow{ui::Rgba{0xFFFF9600}.withAlpha(0.3), 0, 6, 20, 0};
const ui::TextStyle kStreakLabelStyle{14, ui::FontWeight::SemiBold, 0.5};
const ui::TextStyle kDayLabelToday{10, ui::FontWeight::Bold};
const ui::TextStyle kDayLabelOther{10, ui::FontWeight::Medium};
// Sunday first, to match the weekday index; the accented letter is why the names go through
// fromUtf8 where they are used.
const char *const kDayNames[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};

QString streakIconPath(bool active)
{
    return AppPaths::asset(active ? QStringLiteral("icons/streak_ativo.svg") : QStringLiteral("icons/streak_desativado.svg"));
}

} // namespace

// The flame, or for a live streak the trophy, over its glow and the turning rays.
class StreakFlameIcon : public QWidget {
public:
    // Only a const reference to the rays' animation is kept, so this widget never moves it and
    // does not learn of its changes: startLiveAnimations updates the flame as the value runs.
    StreakFlameIcon(const StreakCelebration &c, const ui::ValueAnimation &rays, QWidget *parent)
        : QWidget(parent), m_shines(c.shines), m_accent(c.accent), m_rays(rays)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedSize(kFlameBox, kFlameBox);
        auto *icon = new ui::TintedSvgView(streakIconPath(c.orangeLook), QSize(kSvgIconSize, kSvgIconSize), c.accent);
        if (c.shines) {
            m_picture = FlexibleLottie::asset(QStringLiteral("assets/lottie/trophy.lottie"), icon, kTrophySize, false,
                                              kTrophySize, this);
        } else {
            // The icon was made without a parent; here it has to be given one to be shown inside
            // the flame and deleted with it.
            icon->setParent(this);
            m_picture = icon;
        }
        // No layout is in use, so the picture is centred by hand from its size hint: a 58 px hint
        // gives an origin of 30 in the 118 px box.
        m_picture->setGeometry((kFlameBox - m_picture->sizeHint().width()) / 2,
                               (kFlameBox - m_picture->sizeHint().height()) / 2, m_picture->sizeHint().width(),
                               m_picture->sizeHint().height());
    }
    [[nodiscard]] QWidget *picture() const { return m_picture; }

protected:
    /*
        118 × 118: twelve rays (long and short in turn) from 26 out, turned by the rays
        value; an 80 px glow disc; the 86 px trophy or the 58 px flame in the middle.
    */
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() / 2.0, height() / 2.0);
        // Without the shining look nothing is painted here. The disc's glow is not drawn here
        // either, but by the column behind.
        if (m_shines) {
            p.save();
            p.translate(c);
            // A value of 1 is a full turn, which looks the same as 0, so the loop joins without a
            // jump.
            p.rotate(m_rays.value() * 360.0);
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(m_accent, kRayOpacity));
            for (int i = 0; i < kRays; ++i) {
                const qreal a = i * 2 * std::numbers::pi / kRays;
                // Rays stand 30 degrees apart; even ones end at 59 px, odd ones at 42.48 px.
                const qreal outer = (i % 2 == 0 ? 1.0 : kShortRay) * width() / 2.0;
                // Each ray is a thin triangle: a base about 2.9 px wide at radius 26 and a point
                // at the outer end. The base's corners lie 0.055 radians to either side of the
                // ray.
                const QPointF ray[3] = {kRayInner * QPointF(std::cos(a - kRayHalfAngle), std::sin(a - kRayHalfAngle)),
                                        outer * QPointF(std::cos(a), std::sin(a)),
                                        kRayInner * QPointF(std::cos(a + kRayHalfAngle), std::sin(a + kRayHalfAngle))};
                p.drawPolygon(ray, 3);
            }
            p.restore();
        }
    }

private:
    bool m_shines;
    QColor m_accent;
    const ui::ValueAnimation &m_rays;
    QWidget *m_picture = nullptr;
};

// The streak number, counted up by the body's controller, with its glow and bump.
class StreakCounter : public QWidget {
public:
    StreakCounter(const StreakCelebration &c, const ui::ValueAnimation &ctrl, QWidget *parent)
        : QWidget(parent), m_begin(c.counterBegin), m_end(c.streak), m_accent(c.accent), m_ctrl(ctrl),
          m_font(ui::font(ui::TextStyle{kCounterPx, ui::FontWeight::Black}))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedHeight(int(kCounterPx));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        // The name carries the final number, so a screen reader gets the streak itself and not a
        // passing count.
        setAccessibleName(QString::number(m_end));
    }
    [[nodiscard]] int shown() const { return StreakCelebrationBody::countAt(m_begin, m_end, m_ctrl.value()); }
    // The digits' box in this view, at the current bump.
    [[nodiscard]] QRectF glyphBox() const
    {
        const QFontMetricsF fm(m_font);
        // The bump follows half a sine wave: 1 at both ends of the animation, 1.06 in the middle.
        // paintEvent uses the same formula; the two must stay alike or the glow, sized from this
        // box, no longer fits the digits.
        const qreal scale = 1 + kCounterBump * std::sin(std::numbers::pi * m_ctrl.value());
        const qreal w = fm.horizontalAdvance(QString::number(shown())) * scale;
        const qreal h = fm.capHeight() * scale;
        return {(width() - w) / 2, (height() - h) / 2, w, h};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QString text = QString::number(shown());
        const qreal scale = 1 + kCounterBump * std::sin(std::numbers::pi * m_ctrl.value());
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale, scale);
        p.setFont(m_font);
        p.setPen(m_accent);
        // The rectangle is centred on the moved origin and twice as wide as the view, which leaves
        // wide numbers room at the larger scale.
        p.drawText(QRectF(-width(), -kCounterPx / 2, 2.0 * width(), kCounterPx), Qt::AlignCenter, text);
    }

private:
    int m_begin;
    int m_end;
    QColor m_accent;
    const ui::ValueAnimation &m_ctrl;
    QFont m_font;
};

// One weekday: its label over a circle, filled with a check when done. A change of the
// done flag blends the fill, ring, glow and check over 400 ms.
class StreakDayCircle : public QWidget {
public:
    // The level starts at its end value, so a day that is already done appears filled without the
    // 400 ms change.
    StreakDayCircle(const QString &label, bool done, bool today, const QColor &accent, QWidget *parent)
        : QWidget(parent), m_label(label), m_done(done), m_today(today), m_accent(accent), m_level(done ? 1 : 0)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        // Measured in the bold style for each day, also those drawn in medium, so that the circles
        // in the row sit at the same height. circleRect and paintEvent measure the same way and
        // have to agree with this.
        const int labelHeight = QFontMetrics(ui::font(kDayLabelToday)).height();
        setFixedSize(kDayCircle + 2 * ui::space::Px4, labelHeight + kDayLabelGap + kDayCircle + ui::space::Px4);
        ui::setAccessibleRole(this, QAccessible::CheckBox);
        setAccessibleName(label);
        ui::setAccessibleChecked(this, done);
    }

    void setDone(bool done)
    {
        // setWeek passes all seven days through here; the ones that do not change keep their level
        // and start nothing.
        if (done == m_done)
            return;
        m_done = done;
        ui::setAccessibleChecked(this, done);
        m_level.animateTo(
            [this] {
                update();
                // The panel behind draws today's glow.
                parentWidget()->update();
            },
            done ? 1 : 0, kDayChange, {.easing = QEasingCurve::OutCubic});
    }
    [[nodiscard]] double doneLevel() const { return m_level.value(); }
    [[nodiscard]] QRectF circleRect() const
    {
        const int labelHeight = QFontMetrics(ui::font(kDayLabelToday)).height();
        return {(width() - kDayCircle) / 2.0, qreal(labelHeight + kDayLabelGap), qreal(kDayCircle), qreal(kDayCircle)};
    }
    // Today's glow when done, which reaches past this box: the panel behind paints it.
    [[nodiscard]] std::optional<ui::ShadowSpec> glow() const
    {
        if (!m_today || m_level.value() <= 0)
            return std::nullopt;
        const ui::EntranceEffect *entrance = ui::EntranceEffect::of(const_cast<StreakDayCircle *>(this));
        // The glow is painted outside this widget, so the entrance does not fade it; its progress
        // is multiplied in by hand. At level 1 and progress 0.5 the opacity is 0.45 × 0.5 = 0.225.
        // Without an entrance the full glow shows.
        const double shown = entrance ? entrance->progress() : 1.0;
        return ui::ShadowSpec{ui::Rgba{ui::withAlpha(m_accent, kDayGlowOpacity * m_level.value() * shown).rgba()}, 0, 0,
                              kDayGlowBlur, kDayGlowSpread};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double level = m_level.value();
        const int labelHeight = QFontMetrics(ui::font(kDayLabelToday)).height();
        p.setFont(ui::font(m_today ? kDayLabelToday : kDayLabelOther));
        p.setPen(m_today ? m_accent : ui::color::TextMuted.color());
        p.drawText(QRect(0, 0, width(), labelHeight), Qt::AlignCenter, m_label);
        const QRectF circle = circleRect();
        p.setPen(Qt::NoPen);
        p.setBrush(ui::blend(ui::color::Hairline.color(), m_accent, level));
        p.drawEllipse(circle);
        // The ring marks today while it is not done and gives way as the fill comes in: at level
        // 0.5 its opacity is 0.55 × 0.5 = 0.275. At 1 it is left out.
        if (m_today && level < 1) {
            p.setPen(QPen(ui::withAlpha(m_accent, kDayRingOpacity * (1 - level)), kDayRingWidth));
            p.setBrush(Qt::NoBrush);
            // Drawn in by half the 2 px pen, so the ring stays inside the filled circle's edge.
            p.drawEllipse(circle.adjusted(kDayRingWidth / 2, kDayRingWidth / 2, -kDayRingWidth / 2, -kDayRingWidth / 2));
        }
        if (level > 0)
            ui::IconGlyph{kDayCheckIcon, kDayCheck, ui::withAlpha(Qt::white, level)}.paint(p, circle);
    }

private:
    QString m_label;
    bool m_done;
    bool m_today;
    QColor m_accent;
    ui::ValueAnimation m_level;
};

namespace {

// The rounded panel behind the seven days.
class StreakWeekPanel : public QWidget {
public:
    explicit StreakWeekPanel(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Hairline.withAlpha(kWeekFillOpacity).color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kWeekRadius, kWeekRadius);
        // A parent paints before its children, so these glows end up under the circles. circleRect
        // is in the day's own coordinates and has to be moved by the day's position.
        for (const StreakDayCircle *day : findChildren<StreakDayCircle *>(Qt::FindDirectChildrenOnly)) {
            if (const auto glow = day->glow())
                ui::paintShadow(p, day->circleRect().translated(day->pos()), kDayCircle / 2.0, *glow);
        }
    }
};

// The column inside the scroll view. It draws the glows of the flame, the counter and the
// button behind them, since they reach past their boxes.
class StreakColumn : public QWidget {
public:
    explicit StreakColumn(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }
    std::function<void(QPainter &)> decorate;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!decorate)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        decorate(p);
    }
};

// A shape as an entrance currently draws it: moved and scaled about its centre.
QRectF enteringRect(const QWidget *w, const QRectF &shape)
{
    const ui::EntranceEffect *effect = ui::EntranceEffect::of(const_cast<QWidget *>(w));
    // Without an effect the shape comes back unchanged. With one, a disc 80 px wide at scale 0.5
    // becomes 40 px around the shifted centre. The shapes passed in share their widget's centre,
    // so scaling about the shape matches scaling the widget about its middle.
    const qreal scale = effect ? effect->scale() : 1;
    const QPointF shift = effect ? effect->offset() : QPointF();
    const QPointF c = shape.center() + shift;
    return {c.x() - shape.width() * scale / 2, c.y() - shape.height() * scale / 2, shape.width() * scale,
            shape.height() * scale};
}

qreal enteringOpacity(const QWidget *w)
{
    const ui::EntranceEffect *effect = ui::EntranceEffect::of(const_cast<QWidget *>(w));
    return effect ? effect->opacity() : 1;
}

ui::EntranceSpec dayEntrance(int index)
{
    ui::EntranceSpec spec;
    // The days come in one after another: Sunday waits 520 ms, Saturday 880 ms, so the last one is
    // finished at 1300 ms.
    spec.delay = std::chrono::milliseconds(520 + 60 * index);
    spec.duration = 420ms;
    spec.curve = QEasingCurve::OutBack;
    spec.scaleFrom = 0.5;
    return spec;
}

} // namespace

int StreakCelebrationBody::countAt(int begin, int end, double controllerValue)
{
    if (controllerValue > kExactAbove)
        return end;
    // The count runs fast at first and slows down: from 0 to 40, half the time gives an eased
    // 0.875 and shows 35. From 4 to 5 the same moment already rounds 4.875 to 5.
    const double t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(controllerValue, 0.0, 1.0));
    return int(std::lround(begin + (end - begin) * t));
}

StreakCelebrationBody::StreakCelebrationBody(StreakCelebration celebration, QMargins padding, QWidget *header,
                                             bool scrollbar, QWidget *parent)
    : QWidget(parent), m_celebration(std::move(celebration)), m_padding(padding)
{
    const StreakCelebration &c = m_celebration;
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("%1 %2").arg(c.streak).arg(c.label));

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(scrollbar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Clears the background of the scroll area and of the column inside its viewport, so what lies
    // behind the body shows through.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *column = new StreakColumn(nullptr);
    m_column = column;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(padding);
    v->setSpacing(0);
    if (header)
        v->addWidget(header);
    v->addSpacing(ui::space::Px2);
    m_flame = new StreakFlameIcon(c, m_raysCtrl, column);
    v->addWidget(m_flame, 0, Qt::AlignHCenter);
    v->addSpacing(ui::space::Px6);
    m_counter = new StreakCounter(c, m_counterCtrl, column);
    v->addWidget(m_counter);
    v->addSpacing(ui::space::Px2);
    auto *label = new CenteredText(c.label, kStreakLabelStyle,
                                   c.orangeLook ? ui::color::TextBody.color() : ui::color::TextMuted.color(), column);
    v->addWidget(label);
    v->addSpacing(ui::space::Px14);

    auto *week = new StreakWeekPanel(column);
    auto *days = new QHBoxLayout(week);
    days->setContentsMargins(kWeekPaddingH, kWeekPaddingV, kWeekPaddingH, kWeekPaddingV);
    days->setSpacing(0);
    std::vector<QWidget *> circles;
    for (int i = 0; i < 7; ++i) {
        // A stretch before each day and one after the last make eight equal gaps, whatever the
        // width.
        days->addStretch(1);
        auto *day = new StreakDayCircle(QString::fromUtf8(kDayNames[i]), c.week[size_t(i)], i == c.today, c.accent, week);
        days->addWidget(day);
        circles.push_back(day);
        m_days[size_t(i)] = day;
    }
    days->addStretch(1);
    v->addWidget(week);
    v->addSpacing(ui::space::Px10);

    m_badges = new QWidget(column);
    auto *row = new QHBoxLayout(m_badges);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    if (c.xp > 0) {
        row->addWidget(new CelebrationPill(QStringLiteral("+%1 XP").arg(c.xp),
                                           {.icon = kBoltBadgeIcon,
                                            .textColor = kXpBadgeText.color(),
                                            .fill = QBrush(ui::color::Accent.withAlpha(0.18).color()),
                                            .border = kXpBadgeText.withAlpha(0.45).color()},
                                           m_badges));
    }
    if (c.bonus > 0) {
        // The gap belongs between the two pills, so a lone bonus pill stays centred.
        if (c.xp > 0)
            row->addSpacing(kBadgeGap);
        row->addWidget(new CelebrationPill(QStringLiteral("+%1 Bônus").arg(c.bonus),
                                           {.icon = kPremiumIcon,
                                            .textColor = ui::color::Gold.color(),
                                            .fill = QBrush(ui::color::Gold.withAlpha(0.12).color()),
                                            .border = ui::color::Gold.withAlpha(0.4).color()},
                                           m_badges));
    }
    row->addStretch(1);
    // The empty row stays in the column at no height: its entrance and badgeTexts still need the
    // widget.
    if (c.xp <= 0 && c.bonus <= 0)
        m_badges->setFixedHeight(0);
    v->addWidget(m_badges);
    v->addSpacing(ui::space::Px10);

    auto *message = new CelebrationMessageBox(c.message, column);
    v->addWidget(message);
    v->addSpacing(ui::space::Px16);
    QBrush fill(ui::color::Hairline.color());
    QColor textColor = Qt::white;
    if (c.orangeLook) {
        QLinearGradient g(0, 0, 1, 0);
        // In object mode 0 to 1 spans the shape being filled, so the gradient reaches across the
        // button at any width.
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, QColor::fromRgba(StreakCelebration::kOrange));
        g.setColorAt(1, kCtaGold.color());
        fill = QBrush(g);
        textColor = ui::color::Shadow.withAlpha(0.87).color();
    }
    m_button = new CelebrationButton(c.cta, {.fill = fill, .textColor = textColor, .text = {16, ui::FontWeight::ExtraBold, 0.8}},
                                     column);
    v->addWidget(m_button);
    const QColor discGlow = ui::withAlpha(c.accent, c.orangeLook ? kAccentGlowOpacity : kGreyGlowOpacity);
    const QColor digitsGlow = ui::withAlpha(c.accent, kCounterGlowOpacity);
    const bool buttonGlows = c.orangeLook;
    // Geometry and entrance state are read at each paint, so the glows follow layout changes and
    // entrances without being stored. The opacity is set anew before each glow, because the
    // painter would otherwise carry over the one before.
    column->decorate = [this, discGlow, digitsGlow, buttonGlows](QPainter &p) {
        const QRectF flame = m_flame->geometry();
        const QRectF disc(flame.center().x() - kGlowDisc / 2.0, flame.center().y() - kGlowDisc / 2.0, kGlowDisc, kGlowDisc);
        p.setOpacity(enteringOpacity(m_flame));
        ui::paintShadow(p, enteringRect(m_flame, disc), kGlowDisc / 2.0,
                        ui::ShadowSpec{ui::Rgba{discGlow.rgba()}, 0, 0, kFlameGlowBlur, kGlowSpread});
        const QRectF digits = m_counter->glyphBox().translated(m_counter->pos());
        p.setOpacity(enteringOpacity(m_counter));
        ui::paintShadow(p, enteringRect(m_counter, digits), digits.height() / 4,
                        ui::ShadowSpec{ui::Rgba{digitsGlow.rgba()}, 0, 0, kCounterGlowBlur, 0});
        if (buttonGlows) {
            p.setOpacity(enteringOpacity(m_button));
            ui::paintShadow(p, enteringRect(m_button, m_button->geometry()), ui::radius::Px12, kCtaGlow);
        }
    };
    // Outside a modal route there is nothing to close and the click has no effect.
    connect(m_button, &CelebrationButton::clicked, this, [this] {
        if (auto *route = ui::ModalRoute::of(this))
            route->close();
    });
    m_scroll->setWidget(column);

    // A child of the body and not of the column, so the confetti stays put while the content
    // scrolls; raise puts it above the scroll area.
    m_confetti = new ui::ConfettiEmitter({.burstDuration = 900ms,
                                          .emissionFrequency = 0.04,
                                          .particlesPerEmission = 16,
                                          .minBlastForce = 6,
                                          .maxBlastForce = 16,
                                          .gravity = 0.3,
                                          .minimumSize = {20, 10},
                                          .maximumSize = {30, 15},
                                          .colors = {QColor::fromRgba(StreakCelebration::kOrange), ui::color::Gold.color(),
                                                     kCtaGold.color(), ui::color::AccentLight.color()}},
                                         this);
    m_confetti->raise();

    // The entrance, from the first frame on.
    const auto outQuad = QEasingCurve(QEasingCurve::OutQuad);
    ui::EntranceEffect::play(m_flame, celebrationEntrance(0ms, 300ms, 700ms, QEasingCurve::OutElastic, 0, 0.35));
    ui::EntranceEffect::play(label, celebrationEntrance(250ms, 300ms));
    ui::EntranceEffect::play(m_counter, celebrationEntrance(350ms, 300ms, 450ms, QEasingCurve::OutCubic, 0, 0.8));
    ui::EntranceEffect::play(week, celebrationEntrance(450ms, 350ms, 350ms, outQuad, 0.08));
    for (int i = 0; i < 7; ++i) {
        ui::EntranceEffect *entrance = ui::EntranceEffect::play(circles[size_t(i)], dayEntrance(i));
        // Today's glow, drawn by the panel, grows in with its circle.
        if (entrance && i == c.today)
            connect(entrance, &ui::EntranceEffect::progressChanged, week, qOverload<>(&QWidget::update));
    }
    ui::EntranceEffect::play(m_badges, celebrationEntrance(600ms, 350ms, 300ms, QEasingCurve::OutCubic, 0.1));
    ui::EntranceEffect::play(message, celebrationEntrance(680ms, 350ms));
    ui::EntranceEffect::play(m_button, celebrationEntrance(780ms, 350ms, 350ms, outQuad, 0.15));
    // These three have glows painted by the column, which has to be told to repaint when their
    // effects move on. The loop has to come after the play calls, or there would be no effect to
    // find.
    for (QWidget *glowing : {static_cast<QWidget *>(m_flame), static_cast<QWidget *>(m_counter), static_cast<QWidget *>(m_button)}) {
        if (auto *effect = ui::EntranceEffect::of(glowing))
            connect(effect, &ui::EntranceEffect::progressChanged, column, qOverload<>(&QWidget::update));
    }
}

int StreakCelebrationBody::shownCount() const
{
    return m_counter->shown();
}

QStringList StreakCelebrationBody::badgeTexts() const
{
    QStringList texts;
    // The pills are created XP first, then bonus, and the texts come in that order; without pills
    // the list is empty.
    for (auto *pill : m_badges->findChildren<CelebrationPill *>(Qt::FindDirectChildrenOnly))
        texts << pill->text();
    return texts;
}

int StreakCelebrationBody::heightForWidth(int width) const
{
    // The column's layout holds the padding as margins, so the result already includes it.
    return m_column->layout()->heightForWidth(width);
}

QSize StreakCelebrationBody::sizeHint() const
{
    // A narrower column still counts as 360 px wide. The height is then asked for the width
    // finally chosen, since wrapped text makes it depend on that.
    const int w = std::max(m_column->layout()->sizeHint().width(), 360);
    return {w, heightForWidth(w)};
}

void StreakCelebrationBody::resizeEvent(QResizeEvent *)
{
    m_scroll->setGeometry(rect());
    // Neither view is in a layout, so both are placed here; the confetti begins 40 px below the
    // top.
    m_confetti->setGeometry(rect().adjusted(0, kConfettiTop, 0, 0));
}

void StreakCelebrationBody::showEvent(QShowEvent *)
{
    // A widget can be shown again, after being hidden for instance; the flag keeps the count and
    // the confetti from running a second time.
    if (m_started)
        return;
    m_started = true;
    startLiveAnimations();
}

// Changes the day marks only; the counter, texts and today's index stay as built.
void StreakCelebrationBody::setWeek(const std::array<bool, 7> &week)
{
    m_celebration.week = week;
    for (size_t i = 0; i < week.size(); ++i)
        m_days[i]->setDone(week[i]);
}

double StreakCelebrationBody::dayDoneLevel(int index) const
{
    // Out-of-range indexes read the nearest day: -1 gives Sunday, 9 gives Saturday.
    return m_days[size_t(std::clamp(index, 0, 6))]->doneLevel();
}

void StreakCelebrationBody::startLiveAnimations()
{
    const auto redrawCounter = [this] {
        m_counter->update();
        // The column is repainted too, because it draws the glow sized from the digits.
        m_column->update();
        // The confetti goes up with the count's first step.
        if (m_celebration.celebrates && !m_confettiThrown && m_counterCtrl.value() > 0) {
            // The callback runs again as the count goes on, so the flag lets only the first run
            // above 0 throw the confetti.
            m_confettiThrown = true;
            m_confetti->play();
        }
    };
    if (ui::Motion::reduced()) {
        // With reduced motion the final number is shown at once, and the return leaves out the
        // rays' turn, the count and the confetti.
        m_counterCtrl.jumpTo(1);
        m_counter->update();
        return;
    }
    if (m_celebration.shines)
        m_raysCtrl.start([this] { m_flame->update(); }, 0, 1, kRaysTurn, {.easing = QEasingCurve::Linear, .loop = true});
    // Linear here, because countAt applies the easing to the number itself and the bump uses the
    // even progress.
    m_counterCtrl.start(redrawCounter, 0, 1, kCounterDuration, {.easing = QEasingCurve::Linear, .delay = kCounterDelay});
}

} // namespace kelvra

#include "moc_streak_celebration_body.cpp"
