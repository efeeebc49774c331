/*
 * Runs the celebration dialog for the unlocked AI chat. AiUnlockDialog::show starts a sound,
 * records the celebration, then puts an AiUnlockBody on a CelebrationDialogCard. The body stacks
 * small self-painted widgets in one column, wires its two buttons and finally plays a staggered
 * entrance on title, badge, perks and buttons. Both buttons close the modal route, and the chat
 * button also pushes the chat page on a router it looked up beforehand. Widgets and routers needed
 * after an await or a close are held in QPointer, because they can be destroyed in between.
 */
#include "features/screens/ai/widgets/ai_unlock_dialog.h"

#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/celebration_button.h"
#include "core/widgets/celebration_dialog_card.h"
#include "core/widgets/celebration_entrance.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr ui::Rgba kUnlockPurple = ui::color::Accent;      // 8B45A3
constexpr ui::Rgba kUnlockLight = ui::color::AccentLight;  // AB68C4
constexpr ui::Rgba kUnlockDeep{0xFF3D1E4D};
// Diameter of the disc once it has popped in. The ring behind it starts at 0.72 × 96 = 69.12, so
// it emerges just outside this edge.
constexpr int kUnlockFront = 68;
constexpr int kUnlockSparkleInset = 17;
const ui::TextStyle kUnlockTitle{20, ui::FontWeight::Bold, 0.5};
const ui::TextStyle kUnlockBadge{12, ui::FontWeight::SemiBold};
const ui::TextStyle kPerkTitle{14, ui::FontWeight::SemiBold};
const ui::TextStyle kPerkText{12, ui::FontWeight::Regular, 0, 1.4};
const ui::TextStyle kLaterText{14, ui::FontWeight::Medium};
constexpr int kPerkTile = 32;
constexpr qreal kPerkIcon = 16;


// The title in one line, painted with a white-to-purple gradient.
class AiUnlockTitle : public QWidget {
public:
    explicit AiUnlockTitle(QWidget *parent) : QWidget(parent)
    {
        setAccessibleName(AiUnlockDialog::title());
        setFixedHeight(int(std::ceil(QFontMetricsF(ui::font(kUnlockTitle)).height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = ui::font(kUnlockTitle);
        // The gradient runs over the text and not the widget: with 300 px of width and 200 px of
        // text it goes from x = 50 to 250, so the first letter is white and the last one light
        // purple.
        const qreal w = QFontMetricsF(font).horizontalAdvance(AiUnlockDialog::title());
        const qreal x = (width() - w) / 2;
        QLinearGradient g(x, 0, x + w, 0);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, kUnlockLight.color());
        p.setFont(font);
        p.setPen(QPen(QBrush(g), 1));
        p.drawText(QRectF(rect()), Qt::AlignCenter, AiUnlockDialog::title());
    }
};

// "Nível 5 alcançado" in a purple pill.
class AiUnlockBadge : public QWidget {
public:
    // The size is fixed from the same text() that paintEvent draws, with Px12 of room left and
    // right and Px6 above and below, so changing the wording resizes the pill.
    explicit AiUnlockBadge(QWidget *parent) : QWidget(parent)
    {
        setAccessibleName(text());
        const QFontMetricsF fm(ui::font(kUnlockBadge));
        setFixedSize(int(std::ceil(fm.horizontalAdvance(text()))) + 2 * ui::space::Px12, int(std::ceil(fm.height())) + 2 * ui::space::Px6);
    }
    static QString text() { return QStringLiteral("Nível 5 alcançado"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kUnlockPurple.withAlpha(0.45).color(), 1));
        p.setBrush(kUnlockPurple.withAlpha(0.18).color());
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole border inside
        // the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setFont(ui::font(kUnlockBadge));
        p.setPen(kUnlockLight.color());
        p.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

// One perk: its glyph on a purple tile, the title over the text.
class AiUnlockPerkRow : public QWidget {
public:
    AiUnlockPerkRow(const AiUnlockPerk &perk, QWidget *parent) : QWidget(parent), m_icon(perk.icon)
    {
        setAccessibleName(QString::fromUtf8(perk.title));
        auto *row = new QHBoxLayout(this);
        // Only the two texts are child widgets. The tile is painted, so the left margin reserves
        // its 32 px plus Gap, and kPerkTile has to serve both places.
        row->setContentsMargins(kPerkTile + ui::space::Gap, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        texts->addWidget(new ui::TextBlockView(QString::fromUtf8(perk.title), kPerkTitle, Qt::white, 0, this));
        texts->addWidget(new ui::TextBlockView(QString::fromUtf8(perk.text), kPerkText, ui::color::TextBody.color(), 0, this));
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(0, 0, kPerkTile, kPerkTile);
        p.setPen(Qt::NoPen);
        p.setBrush(kUnlockPurple.withAlpha(0.16).color());
        p.drawRoundedRect(tile, 9, 9);
        ui::IconGlyph::of(m_icon, kPerkIcon, kUnlockLight).paint(p, tile);
    }

private:
    ui::IconRef m_icon;
};

// "Depois": a plain text button.
class AiUnlockLater : public ui::Pressable {
public:
    explicit AiUnlockLater(QWidget *parent) : ui::Pressable(parent)
    {
        setAccessibleName(QStringLiteral("Depois"));
        ui::setAccessibleRole(this, QAccessible::Button);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::font(kLaterText));
        p.setPen((isHovered() ? ui::color::TextPrimary : ui::color::TextBody).color());
        p.drawText(QRectF(rect()), Qt::AlignCenter, QStringLiteral("Depois"));
    }
};

// Initialises the audio helper before playing, as a coroutine that show() leaves running. The
// effect name is a local, so it lives in the coroutine frame until play has finished.
QCoro::Task<> playTriumphSound()
{
    const QString effect = QStringLiteral("triumph");
    co_await AudioHelper::init();
    co_await AudioHelper::play(effect);
}

void closeRouteOf(QWidget *w)
{
    if (auto *route = ui::ModalRoute::of(w))
        route->close();
}

} // namespace

const std::array<AiUnlockPerk, 3> &aiUnlockPerks()
{
    static const std::array<AiUnlockPerk, 3> perks{{
        {ai_icon::Question, "Tire dúvidas de qualquer questão", "Mande o enunciado ou uma foto e receba a resolução passo a passo."},
        {ai_icon::WeekProgress, "Entenda o seu desempenho", "A IA lê seus acertos, streak e simulados para dizer onde focar."},
        {ai_icon::Questions, "Monte simulados na conversa", "Peça um simulado e ele é criado com questões do banco."},
    }};
    return perks;
}

QString AiUnlockDialog::title()
{
    return QStringLiteral("KELVRA AI LIBERADO!");
}

QCoro::Task<> AiUnlockDialog::show(QWidget *context)
{
    // The coroutine suspends while the celebration is recorded, and the context may be destroyed
    // meanwhile; a raw pointer would then dangle at the check below.
    const QPointer<QWidget> guard(context);
    fireAndForget(playTriumphSound(), "AudioHelper.play triumph");
    co_await AiUnlockService::instance().markCelebrated();
    if (!guard)
        co_return;
    co_await CelebrationDialogCard::show(guard, new AiUnlockBody);
}

// ---- pulsing icon ----

AiUnlockPulsingIcon::AiUnlockPulsingIcon(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPointer<AiUnlockPulsingIcon> self(this);
    // The three animations share this callback, and a tick that comes after the widget is gone
    // does nothing.
    const auto repaint = [self] {
        if (self)
            self->update();
    };
    m_pulse.start(repaint, 0, 1, kPulse, {.easing = QEasingCurve::OutQuad, .loop = true});
    // OutBack runs past 1 before it settles, which gives the pop its bounce. Opacity has its own
    // linear animation, so it rises steadily to 1 without that bounce.
    m_pop.start(repaint, 0, 1, 550ms, {.easing = QEasingCurve::OutBack});
    m_fade.start(repaint, 0, 1, 300ms, {.easing = QEasingCurve::Linear});
}

void AiUnlockPulsingIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    // Behind: the ring that swells from 0.72 and fades out.
    const qreal ring = kSide * ui::lerp(0.72, 1, m_pulse.value()) / 2;
    // Halfway through the pulse, at value 0.5, the ring's radius is 96 × 0.86 / 2 = 41.28 and its
    // opacity 0.5. At 1 it is invisible, which hides the jump back to the start.
    p.setOpacity(1 - m_pulse.value());
    p.setPen(Qt::NoPen);
    p.setBrush(kUnlockPurple.withAlpha(0.18).color());
    p.drawEllipse(c, ring, ring);
    // In front: the disc popping in from 0.4.
    const qreal r = kUnlockFront * ui::lerp(0.4, 1, m_pop.value()) / 2;
    // The disc's radius goes from 68 × 0.4 / 2 = 13.6 to 34. This opacity replaces the ring's and
    // also covers the sparkle drawn below, so disc and sparkle fade in together.
    p.setOpacity(m_fade.value());
    const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QLinearGradient g(disc.topLeft(), disc.bottomRight());
    g.setColorAt(0, kUnlockDeep.color());
    g.setColorAt(1, kUnlockPurple.withAlpha(0.75).color());
    p.setBrush(g);
    p.setPen(QPen(kUnlockPurple.withAlpha(0.55).color(), 1.5));
    p.drawEllipse(disc);
    // The inset follows the disc, 6.8 px at the start and 17 at rest, so the sparkle stays half as
    // wide as the disc: 13.6 px growing to 34.
    const qreal inset = kUnlockSparkleInset * (2 * r / kUnlockFront);
    const QRectF art = disc.adjusted(inset, inset, -inset, -inset);
    if (art.width() >= 1) {
        // The artwork is requested at the current size and pixel ratio on each repaint, instead of
        // stretching one pixmap while the disc grows. A null pixmap falls back to the glyph in the
        // same box.
        const QPixmap sparkles = ui::TintedSvg::pixmap(AppPaths::asset(QStringLiteral("icons/sparkles.svg")), art.size().toSize(),
                                                       Qt::white, devicePixelRatioF());
        if (!sparkles.isNull())
            p.drawPixmap(art.topLeft(), sparkles);
        else
            ui::IconGlyph::of(ai_icon::Sparkle, art.width(), Qt::white).paint(p, art);
    }
}

// ---- body ----

AiUnlockBody::AiUnlockBody(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(AiUnlockDialog::title());
    auto *column = new QVBoxLayout(this);
    // Tight enough that a phone's card (at most 70 % of its height) needs no scrolling.
    column->setContentsMargins(ui::space::Px24, 0, ui::space::Px24, ui::space::Px8);
    column->setSpacing(0);
    column->addWidget(new AiUnlockPulsingIcon(this), 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px8);
    auto *title = new AiUnlockTitle(this);
    column->addWidget(title);
    column->addSpacing(ui::space::Px10);
    auto *badge = new AiUnlockBadge(this);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px16);
    QList<QWidget *> perks;
    for (const AiUnlockPerk &perk : aiUnlockPerks()) {
        if (!perks.isEmpty())
            column->addSpacing(ui::space::Gap);
        auto *row = new AiUnlockPerkRow(perk, this);
        column->addWidget(row);
        perks << row;
    }
    column->addSpacing(ui::space::Px16);
    auto *actions = new QWidget(this);
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(ui::space::Px4);
    QLinearGradient fill(0, 0, 1, 0);
    // In object mode the coordinates are fractions of the filled shape, so 0 to 1 spans the button
    // at whatever width the layout gives it.
    fill.setCoordinateMode(QGradient::ObjectMode);
    fill.setColorAt(0, kUnlockPurple.color());
    fill.setColorAt(1, kUnlockLight.color());
    m_chat = new CelebrationButton(QStringLiteral("Conversar agora"),
                                   {.fill = QBrush(fill), .textColor = Qt::white, .text = {16, ui::FontWeight::Bold}, .height = 50},
                                   actions);
    actionColumn->addWidget(m_chat);
    auto *later = new AiUnlockLater(actions);
    m_later = later;
    actionColumn->addWidget(later);
    column->addWidget(actions);

    // "Conversar agora" closes the dialog, then opens the chat on the router below it.
    connect(m_chat, &CelebrationButton::clicked, this, [this] {
        // The card lies over the window, outside any page: the app's router then.
        Router *found = Router::of(this);
        if (!found && appRouterExists())
            found = &appRouter();
        // Taken before the close, as closing may destroy this body, and held weakly so that a
        // router gone by then is simply skipped.
        const QPointer<Router> router(found);
        closeRouteOf(this);
        // The lambda captures nothing and takes the router as a parameter: parameters are copied
        // into the coroutine frame, while captures would die with the temporary lambda at the end
        // of this statement.
        if (router)
            fireAndForget([](QPointer<Router> r) -> QCoro::Task<> {
                const QString location = QStringLiteral("/ai-chat");
                if (r)
                    (void)co_await r->push(location);
            }(router), "unlock dialog opens the chat");
    });
    later->onPressed = [this] { closeRouteOf(this); };

    ui::EntranceEffect::play(title, celebrationEntrance(200ms, 400ms, 400ms, QEasingCurve::OutCubic, 0.35));
    ui::EntranceEffect::play(badge, celebrationEntrance(400ms, 350ms, 350ms, QEasingCurve::OutBack, 0, 0.85));
    // Perk delays are 550, 680 and 810 ms. At 320 ms each, the last one ends at 1130 ms, just
    // before the 1150 ms given for the buttons, so a fourth perk or a longer step would overlap
    // them.
    for (int i = 0; i < perks.size(); ++i)
        ui::EntranceEffect::play(perks[i], ui::EntranceSpec{.duration = 320ms,
                                                            .delay = std::chrono::milliseconds(550 + 130 * i),
                                                            .curve = QEasingCurve::OutCubic,
                                                            .fadeCurve = QEasingCurve::Linear,
                                                            .fadeFrom = 0,
                                                            .slideFromFraction = QPointF(-0.12, 0)});
    ui::EntranceEffect::play(actions, celebrationEntrance(1150ms, 350ms, 350ms, QEasingCurve::OutCubic, 0.20));
}

// Wrapped perk texts make the height depend on the width, so the question goes to the column
// layout that the constructor installs.
int AiUnlockBody::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_ai_unlock_dialog.cpp"
