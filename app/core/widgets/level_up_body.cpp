/*
 * Builds a fixed column of celebration items in the constructor and gives each an entrance with
 * its own timing. The bar's fill is separate: the first showEvent() starts one animation whose
 * value is pushed into the bar, which repaints itself. The body also paints the medal's glow,
 * reading scale and opacity from the medal's entrance effect, so that effect must be installed
 * before its progress signal is connected. Wording and the choice to show the AI banner come from
 * LevelUpDialog.
 */
#include "core/widgets/level_up_body.h"

#include "core/app/app_paths.h"
#include "core/widgets/celebration_button.h"
#include "core/widgets/celebration_entrance.h"
#include "core/widgets/celebration_icon_disc.h"
#include "core/widgets/celebration_message_box.h"
#include "core/widgets/celebration_pill.h"
#include "core/widgets/centered_text.h"
#include "core/widgets/level_up_dialog.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tinted_svg.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr ui::Rgba kDeepPurple = CelebrationIconDisc::kDeepPurple;
constexpr qreal kMedalSize = 40;
constexpr char32_t kMedalIcon = 0xE36F;
constexpr char32_t kBoltIcon = 0xE1B4;
// Both offsets are 0, so the glow spreads evenly around the disc.
constexpr ui::ShadowSpec kIconGlow{ui::color::Accent.withAlpha(0.55), 0, 0, 28, 4};
constexpr ui::ShadowSpec kBarGlow{ui::color::Accent.withAlpha(0.7), 0, 0, 8, 0};
constexpr int kLevelBarHeight = 15;
constexpr int kBarLabelGap = 7;
constexpr int kGlossHeight = 5;
constexpr double kGlossFrom = 0.02;
constexpr double kGlossPeak = 0.22;
constexpr int kBannerSquare = 38;
constexpr qreal kBannerRadius = ui::radius::Px12;
constexpr int kBannerPadding = ui::space::Px14;
constexpr int kBannerIcon = 20;
constexpr qreal kLevelUpBorder = 1.5;
const ui::TextStyle kLevelTitleStyle{20, ui::FontWeight::Black, 2};
const ui::TextStyle kLevelLabelStyle{11, ui::FontWeight::Regular};
const ui::TextStyle kLevelLabelStrong{11, ui::FontWeight::Bold};
const ui::TextStyle kBannerTitle{14, ui::FontWeight::Bold};
const ui::TextStyle kBannerText{12, ui::FontWeight::Regular};

} // namespace

// The level labels over the bar; the bar's fill is the body's animated value.
class LevelUpBar : public QWidget {
public:
    LevelUpBar(const LevelUpInfo &info, QWidget *parent)
        : QWidget(parent), m_from(QStringLiteral("Nível %1").arg(info.oldLevel)), m_to(QStringLiteral("Nível %1").arg(info.newLevel))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        // Measured with the bold font, the heavier of the two label fonts. The fixed height is
        // this plus 7 and 15, so a 14 px label line gives 36.
        const int labels = QFontMetrics(ui::font(kLevelLabelStrong)).height();
        setFixedHeight(labels + kBarLabelGap + kLevelBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::ProgressBar);
        setAccessibleName(m_from + QStringLiteral(" → ") + m_to);
    }
    void setValue(double value)
    {
        // Stored as given; paintEvent() limits what is drawn, showing no fill at 0 or below and a
        // full bar above 1.
        m_value = value;
        update();
    }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool glossShown() const { return m_value > kGlossFrom; }

protected:
    /*
        Nível 4                         Nível 5      11 px, grey at the left, light purple at the right
        7
        ╭██████████████▓▓▓░░░░░░░░░░░░░░░░░░░░╮      15 high, fully rounded; fill = value × width
        ╰─────────────────────────────────────╯      gloss 5 high along the fill's top past 0.02
    */
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Gets the label height back from the fixed height by undoing the constructor's sum, so
        // the two must change together: 36 - 7 - 15 = 14.
        const int labels = height() - kBarLabelGap - kLevelBarHeight;
        p.setFont(ui::font(kLevelLabelStyle));
        p.setPen(ui::color::TextMuted.color());
        // Both labels use the same full-width row and are kept apart only by opposite alignment.
        p.drawText(QRect(0, 0, width(), labels), Qt::AlignLeft | Qt::AlignVCenter, m_from);
        p.setFont(ui::font(kLevelLabelStrong));
        p.setPen(ui::color::AccentLight.color());
        p.drawText(QRect(0, 0, width(), labels), Qt::AlignRight | Qt::AlignVCenter, m_to);

        // Inset by half a pixel so the outline stays inside the widget. The track is therefore 14
        // high, not 15, and its end radius is 7.
        const QRectF track(0.5, labels + kBarLabelGap + 0.5, width() - 1, kLevelBarHeight - 1);
        const qreal round = track.height() / 2;
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, round, round);
        // At 0 only the empty track is left, without a glow at its left end.
        if (m_value <= 0)
            return;
        // With a 300 px track, a value of 0.5 fills 150 px. The upper limit keeps a value above 1
        // from running past the track.
        const QRectF fill(track.left(), track.top(), track.width() * std::min(1.0, m_value), track.height());
        ui::paintShadow(p, fill, round, kBarGlow);
        // The gradient spans the fill, not the track, so the light colour stays at the moving edge
        // however short the fill is.
        QLinearGradient g(fill.topLeft(), fill.topRight());
        g.setColorAt(0, kDeepPurple.color());
        g.setColorAt(0.55, ui::color::Accent.color());
        g.setColorAt(1, ui::color::AccentLight.color());
        QPainterPath shape;
        // The horizontal radius is held to half the fill's width, so a narrow fill keeps valid
        // corners: at 6 px wide it is 3, while the vertical radius stays 7.
        shape.addRoundedRect(fill, std::min(round, fill.width() / 2), round);
        p.fillPath(shape, g);
        // The gloss needs a value above 0.02, which is more than 6 px on a 300 px track, so the
        // very first sliver has none.
        if (glossShown()) {
            QLinearGradient gloss(fill.topLeft(), fill.topRight());
            gloss.setColorAt(0, ui::withAlpha(Qt::white, 0));
            gloss.setColorAt(0.5, ui::withAlpha(Qt::white, kGlossPeak));
            gloss.setColorAt(1, ui::withAlpha(Qt::white, 0));
            p.save();
            // The gloss is a plain rectangle; clipping to the fill's shape rounds its ends, and
            // the restore afterwards removes the clip.
            p.setClipPath(shape);
            p.fillRect(QRectF(fill.left(), fill.top(), fill.width(), kGlossHeight), gloss);
            p.restore();
        }
    }

private:
    QString m_from;
    QString m_to;
    double m_value = 0;
};

namespace {

// "Você Desbloqueou o Kelvra AI!" with the sparkles square.
class LevelUpAiBanner : public QWidget {
public:
    explicit LevelUpAiBanner(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedHeight(kBannerSquare + 2 * kBannerPadding);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        // These two strings are also the visible text: paintEvent() draws the accessible name and
        // description, so changing either here changes both what is seen and what is read out.
        setAccessibleName(QStringLiteral("Você Desbloqueou o Kelvra AI!"));
        setAccessibleDescription(QStringLiteral("Agora você pode usar a IA para estudar."));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, kDeepPurple.withAlpha(0.9).color());
        g.setColorAt(1, ui::color::Accent.withAlpha(0.55).color());
        p.setPen(QPen(ui::color::Accent.color(), ui::space::Hairline));
        p.setBrush(g);
        p.drawRoundedRect(box, kBannerRadius, kBannerRadius);
        const QRectF square(kBannerPadding, kBannerPadding, kBannerSquare, kBannerSquare);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Accent.color());
        p.drawRoundedRect(square, ui::radius::Px10, ui::radius::Px10);
        // The icon is requested with the screen's pixel ratio, so it stays sharp on high-density
        // displays.
        const qreal dpr = devicePixelRatioF();
        const QPixmap sparkles = ui::TintedSvg::pixmap(AppPaths::asset(QStringLiteral("icons/sparkles.svg")),
                                                       QSize(kBannerIcon, kBannerIcon), Qt::white, dpr);
        // If the icon can't be loaded, the purple square is drawn without it and the texts keep
        // their place.
        if (!sparkles.isNull())
            p.drawPixmap(QPointF(square.center().x() - kBannerIcon / 2.0, square.center().y() - kBannerIcon / 2.0), sparkles);
        const qreal textLeft = square.right() + ui::space::Px12;
        // As high as the square, so the title lines up with the square's top and the second line
        // with its bottom. The width is what remains after the square, the gap and the right
        // padding.
        const QRectF textBox(textLeft, kBannerPadding, width() - textLeft - kBannerPadding, kBannerSquare);
        // One line each, elided where a phone's dialog is narrower than the texts.
        const QFont title = ui::font(kBannerTitle);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QFontMetricsF(title).elidedText(accessibleName(), Qt::ElideRight, textBox.width()));
        const QFont line = ui::font(kBannerText);
        p.setFont(line);
        p.setPen(ui::color::TextBody.color());
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                   QFontMetricsF(line).elidedText(accessibleDescription(), Qt::ElideRight, textBox.width()));
    }
};

} // namespace

LevelUpBody::LevelUpBody(LevelUpInfo info, QWidget *parent) : QWidget(parent), m_info(info)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMaximumWidth(kMaxWidth);
    setAccessibleName(LevelUpDialog::title(info));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px24, ui::space::Px24, ui::space::Px24, ui::space::Px12);
    // Layout spacing is off because the gaps differ; each one is added by hand between the items.
    column->setSpacing(0);

    // A medal on the disc.
    m_icon = new CelebrationIconDisc(
        [](QPainter &p, const QRectF &box) { ui::IconGlyph{kMedalIcon, kMedalSize, ui::color::Gold.color()}.paint(p, box); },
        this);
    // The alignment keeps the disc at its own width; without it the column would give it the full
    // width.
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px10);
    m_title = new CenteredText(LevelUpDialog::title(info), kLevelTitleStyle, Qt::white, this);
    column->addWidget(m_title);
    column->addSpacing(ui::space::Px6);

    QLinearGradient badgeFill(0, 0, 1, 1);
    // With object coordinates the gradient runs from corner to corner of whatever it fills, so the
    // pill's size need not be known here.
    badgeFill.setCoordinateMode(QGradient::ObjectMode);
    badgeFill.setColorAt(0, ui::color::Gold.withAlpha(0.12).color());
    badgeFill.setColorAt(1, ui::color::Accent.withAlpha(0.12).color());
    auto *level = new CelebrationPill(QStringLiteral("Nível %1").arg(info.newLevel),
                                      {.text = {15, ui::FontWeight::Bold},
                                       .textColor = ui::color::Gold.color(),
                                       .fill = QBrush(badgeFill),
                                       .border = ui::color::Gold.withAlpha(0.55).color(),
                                       .padding = QMargins(18, 6, 18, 6)},
                                      this);
    column->addWidget(level, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px20 + ui::space::Px2);
    m_bar = new LevelUpBar(info, this);
    column->addWidget(m_bar);
    column->addSpacing(ui::space::Px14);
    auto *xp = new CelebrationPill(LevelUpDialog::xpText(info.newXp),
                                   {.icon = kBoltIcon,
                                    .textColor = ui::color::AccentLight.color(),
                                    .fill = QBrush(ui::color::Accent.withAlpha(0.18).color()),
                                    .border = ui::color::AccentLight.withAlpha(0.45).color()},
                                   this);
    m_xpBadge = xp;
    column->addWidget(xp, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px12);
    m_message = new CelebrationMessageBox(LevelUpDialog::message(info), this);
    column->addWidget(m_message);
    // The spacing is added together with the banner, so no double gap is left when there is none.
    // m_aiBanner then stays null, which hasAiBanner() and the entrance below rely on.
    if (LevelUpDialog::showsAiBanner(info)) {
        column->addSpacing(ui::space::Px12);
        m_aiBanner = new LevelUpAiBanner(this);
        column->addWidget(m_aiBanner);
    }
    column->addSpacing(ui::space::Px20);
    m_button = new CelebrationButton(QStringLiteral("INCRÍVEL!"),
                                     {.fill = QBrush(ui::color::Accent.color()), .textColor = Qt::white}, this);
    column->addWidget(m_button);
    column->addSpacing(ui::space::Px8);

    // The route is looked up at the click, because the body is built before it is placed in a
    // dialog. Outside a route the click does nothing.
    connect(m_button, &CelebrationButton::clicked, this, [this] {
        if (auto *route = ui::ModalRoute::of(this))
            route->close();
    });

    // Every item waits for its entrance from the start, so nothing flashes before it.
    const auto play = [](QWidget *w, const ui::EntranceSpec &spec) {
        ui::EntranceEffect::play(w, spec);
    };
    // The first time in each call rises down the column, from 0 ms for the medal to 1180 ms for
    // the button. A new item needs its own call here, with a time that fits its place.
    play(m_icon, celebrationEntrance(0ms, 280ms, 750ms, QEasingCurve::OutElastic, 0, 0.2));
    play(m_title, celebrationEntrance(180ms, 300ms, 300ms, QEasingCurve::OutCubic, 0.25));
    play(level, celebrationEntrance(280ms, 350ms, 350ms, QEasingCurve::OutCubic, 0, 0.8));
    play(m_bar, celebrationEntrance(350ms, 300ms));
    play(xp, celebrationEntrance(900ms, 350ms, 300ms, QEasingCurve::OutCubic, 0.1));
    play(m_message, celebrationEntrance(1050ms, 350ms));
    if (m_aiBanner)
        play(m_aiBanner, celebrationEntrance(1150ms, 400ms, 350ms, QEasingCurve::OutCubic, 0.12));
    play(m_button, celebrationEntrance(1180ms, 350ms, 350ms, QEasingCurve::OutCubic, 0.15));
    // Looked up only after play() has run on the medal. The glow is painted by the body, so each
    // step of the medal's entrance must repaint the body too, or the glow would lag behind the
    // disc.
    if (auto *effect = ui::EntranceEffect::of(m_icon))
        connect(effect, &ui::EntranceEffect::progressChanged, this, qOverload<>(&QWidget::update));
}

QString LevelUpBody::titleText() const
{
    return m_title->text();
}

QString LevelUpBody::messageText() const
{
    return m_message->text();
}

QString LevelUpBody::xpText() const
{
    // The badge is held as a plain QWidget, so its text is read back through the accessible name.
    return m_xpBadge->accessibleName();
}

double LevelUpBody::barValue() const
{
    return m_bar->value();
}

bool LevelUpBody::glossShown() const
{
    return m_bar->glossShown();
}

int LevelUpBody::heightForWidth(int width) const
{
    // The layout's answer already includes the column's margins, so nothing is added here.
    return layout()->heightForWidth(width);
}

void LevelUpBody::showEvent(QShowEvent *)
{
    // A widget gets a show event each time it is shown again; without the flag the bar would
    // restart from empty.
    if (m_started)
        return;
    m_started = true;
    startEntrance();
}

void LevelUpBody::startEntrance()
{
    // The ease-out curve fills fast and then slows: 1250 ms after the first showing, half of the
    // 1500 ms run, the value is already 1 - 0.5³ = 0.875. It reaches 1 after 2000 ms.
    m_barCtrl.start([this] { m_bar->setValue(m_barCtrl.value()); }, 0, 1, kBarDuration,
                    {.easing = QEasingCurve::OutCubic, .delay = kBarDelay});
}

void LevelUpBody::paintEvent(QPaintEvent *)
{
    // The medal's glow reaches past its own box, so the body draws it behind the medal.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without an effect the glow is drawn at full size and opacity, matching a medal at rest.
    const ui::EntranceEffect *effect = ui::EntranceEffect::of(m_icon);
    const qreal scale = effect ? effect->scale() : 1;
    const qreal opacity = effect ? effect->opacity() : 1;
    // geometry() is in the parent's coordinates, which are the body's own, so no mapping is
    // needed.
    const QRectF disc = m_icon->geometry();
    // Scales the box about its centre: a 100 px disc centred at x = 200 with scale 0.5 gives a box
    // from 175 to 225.
    const QRectF scaled(disc.center().x() - disc.width() * scale / 2, disc.center().y() - disc.height() * scale / 2,
                        disc.width() * scale, disc.height() * scale);
    p.setOpacity(opacity);
    ui::paintShadow(p, scaled, scaled.width() / 2, kIconGlow);
}

} // namespace kelvra

#include "moc_level_up_body.cpp"
