/*
 * Shows the user's card with a list of stages while the answers are saved, then either an error
 * page or a button that leaves. A coroutine started by the constructor steps through the stages,
 * awaits the save callback at one of them and writes the outcome into members. render() turns
 * those members into what is on screen, while arrange() sets the sizes on each resize. A
 * generation number ties a run to its attempt: retry() raises it and starts a new run, and an
 * older run stops at its next check. The done callback is called at most once, by the button or by
 * the run itself after a wait.
 */
#include "features/user/onboarding/preparing/preparing_profile_screen.h"

#include "core/supabase/supabase_backend.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "core/widgets/athlete_card/athlete_card_look.h"
#include "core/widgets/athlete_card/cross_fade.h"
#include "features/user/onboarding/onboarding_service.h"
#include "features/user/onboarding/preparing/preparing_shine.h"
#include "features/user/onboarding/preparing/preparing_stage_row.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph_view.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

namespace kelvra {

namespace {
constexpr ui::Rgba kPreparingPage{0xFF141216};
constexpr double kPreparingGlowAlpha = 0.16;
constexpr double kPreparingGlowRadius = 1.1;
constexpr double kPreparingGlowDown = -0.3;
// Width of the card's face alone; arrange() adds the room for the shadow on top of it.
constexpr int kPreparingCardWidth = 380;
constexpr int kPreparingWideGap = 64;
constexpr int kPreparingNarrowGap = 28;
constexpr int kPreparingWideMax = 980;
constexpr int kPreparingNarrowMax = 400;
constexpr int kPreparingPad = 40;
constexpr int kPreparingNarrowPad = ui::space::Px16;
constexpr int kPreparingButton = 52;
constexpr int kPreparingTextButton = 46;
constexpr int kPreparingErrorMax = 420;
constexpr int kPreparingErrorDisc = 76;
constexpr qreal kPreparingErrorIcon = 32;
constexpr double kPreparingErrorTint = 0.12;
constexpr std::chrono::milliseconds kPreparingShineLoop{1800};
constexpr auto kPreparingFade = ui::duration::Ms300;
constexpr std::chrono::milliseconds kPreparingCardEntrance{600};
constexpr qreal kPreparingCardScaleFrom = 0.92;
constexpr ui::TextStyle kPreparingHeading{32, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kPreparingLine{14, ui::FontWeight::Regular};
constexpr ui::TextStyle kPreparingErrorTitle{24, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kPreparingButtonText{15, ui::FontWeight::Bold};
// Lucide code points.
constexpr char32_t kPreparingArrow = 0xE049;   // arrow-right
constexpr char32_t kPreparingBack = 0xE048;    // arrow-left
constexpr char32_t kPreparingRefresh = 0xE145; // refresh-cw
constexpr char32_t kPreparingFixIcon = 0xE1F9; // pencil
constexpr char32_t kPreparingOffline = 0xE1AF; // wifi-off
// Used for failures that are not an OnboardingException, and by errorMessage() when the stored
// message is absent or empty.
const QString kOfflineMessage = QStringLiteral("Não deu para salvar seu perfil. Confira a internet e tente de novo.");

// Word wrap makes the label's height depend on its width, which is why arrange() fixes the widths
// of the boxes around these texts. The colour sits in the palette, where render() can change it
// for the heading.
QLabel *preparingText(const QString &text, const ui::TextStyle &style, const QColor &color, Qt::Alignment align = Qt::AlignLeft)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(style));
    label->setWordWrap(true);
    label->setAlignment(align);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

QPushButton *preparingButton(const QString &text, char32_t icon, const QColor &fill, const QColor &ink, int height)
{
    auto *button = new QPushButton(text);
    button->setFont(ui::font(kPreparingButtonText));
    button->setFixedHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(ui::IconGlyph{icon, qreal(ui::space::Px16), ink}.icon());
    // The fill is written with its alpha, so a transparent fill stays transparent in the style
    // sheet; the ink is written without one.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }")
                              .arg(fill.name(QColor::HexArgb), ink.name())
                              .arg(int(ui::radius::Card)));
    return button;
}
} // namespace

PreparingProfileScreen::PreparingProfileScreen(AthleteCardData card, Json data, Save onSave, std::function<void()> onDone,
                                               std::function<void(const OnboardingRefusal &)> onFix, QWidget *parent)
    : QWidget(parent), m_card(std::move(card)), m_data(std::move(data)), m_onSave(std::move(onSave)), m_onDone(std::move(onDone)),
      m_onFix(std::move(onFix))
{
    setObjectName(QStringLiteral("PreparingProfileScreen"));
    m_pages = new QStackedLayout(this);
    // The order fixes the indexes render() switches between: 0 is the progress page, 1 the error
    // page. Both must exist before the loop and render() below, which use their widgets without
    // checking for null.
    m_pages->addWidget(buildProgressPage());
    m_pages->addWidget(buildErrorPage());
    ui::AnimationOptions loop;
    loop.loop = true;
    loop.easing = QEasingCurve(QEasingCurve::Linear);
    loop.keepsDurationWhenReduced = true;
    m_shineValue.start([this] { m_shine->setValue(m_shineValue.value()); }, 0, 1,
                       kPreparingShineLoop, loop);
    render();
    // Nothing here keeps a handle on the run, so the screen can be destroyed while it waits; run()
    // guards itself against that.
    fireAndForget(run(m_generation), "preparing profile");
}

QWidget *PreparingProfileScreen::buildProgressPage()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on; the screen paints the page
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_progressOuter = new QVBoxLayout(content);
    auto *outer = m_progressOuter;
    auto *box = new QWidget;
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); // up to its maximum width
    outer->addWidget(box, 0, Qt::AlignCenter);
    m_arrangement = new QBoxLayout(QBoxLayout::TopToBottom, box);
    m_arrangement->setContentsMargins(0, 0, 0, 0);

    m_cardView = new AthleteCard(SupabaseBackend::currentUserId());
    m_cardView->setData(m_card);
    // The shine is placed in the card's own coordinates, so arrange() has to place it again
    // whenever the card changes size.
    m_shine = new PreparingShine(m_cardView);
    m_shine->setGeometry(m_cardView->rect());
    m_arrangement->addWidget(m_cardView, 0, Qt::AlignCenter);
    // OutBack runs past its end value before settling, which gives the card a slight bounce as it
    // grows from 0.92.
    ui::EntranceEffect::play(m_cardView, {.duration = kPreparingCardEntrance,
                                          .curve = QEasingCurve::OutBack,
                                          .scaleFrom = kPreparingCardScaleFrom});

    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px12);
    m_heading = preparingText(QString(), kPreparingHeading, ui::color::TextPrimary);
    m_line = preparingText(QString(), kPreparingLine, athlete_card_look::Body);
    column->addWidget(m_heading);
    column->addWidget(m_line);
    column->addSpacing(ui::space::Px12);
    // Row i stands for stage i in render(), so the order of these texts must follow the stage
    // numbers of run().
    for (const QString &text : {QStringLiteral("Lendo suas respostas"), QStringLiteral("Montando seu cartão"),
                                QStringLiteral("Separando suas competições"), QStringLiteral("Guardando tudo")}) {
        auto *row = new PreparingStageRow(text);
        m_rows.append(row);
        column->addWidget(row);
    }
    column->addSpacing(ui::space::Px20);
    m_go = preparingButton(QStringLiteral("Bora treinar"), kPreparingArrow, athlete_card_look::Gold, athlete_card_look::FaceBottom,
                           kPreparingButton);
    // Opacity hides the button without taking it out of the layout, so the panel does not jump
    // when it appears. The button owns the effect: setting another one on it would delete this one
    // and leave m_goFade dangling.
    m_goFade = new QGraphicsOpacityEffect(m_go);
    m_goFade->setOpacity(0);
    m_go->setGraphicsEffect(m_goFade);
    connect(m_go, &QPushButton::clicked, this, &PreparingProfileScreen::leave);
    column->addWidget(m_go);
    column->addStretch(1);
    m_arrangement->addWidget(panel, 1);
    return scroll;
}

// The title, text, icon and primary label are left empty here; render() fills them in once there
// is an error.
QWidget *PreparingProfileScreen::buildErrorPage()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(kPreparingPad, kPreparingPad, kPreparingPad, kPreparingPad);
    auto *box = m_errorBox = new QWidget;
    outer->addWidget(box, 0, Qt::AlignCenter);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(ui::space::Px12);

    auto *disc = new QWidget;
    disc->setObjectName(QStringLiteral("errorDisc"));
    disc->setAttribute(Qt::WA_StyledBackground);
    disc->setFixedSize(kPreparingErrorDisc, kPreparingErrorDisc);
    // The selector names the disc, so the label inside it does not get the tint as well. A radius
    // of half the side, 76 / 2 = 38, makes it a circle.
    disc->setStyleSheet(QStringLiteral("#errorDisc { background: %1; border-radius: %2px; }")
                            .arg(ui::withAlpha(ui::color::Danger, kPreparingErrorTint).name(QColor::HexArgb))
                            .arg(kPreparingErrorDisc / 2));
    auto *discRow = new QVBoxLayout(disc);
    m_errorIcon = new QLabel;
    m_errorIcon->setAlignment(Qt::AlignCenter);
    discRow->addWidget(m_errorIcon);
    column->addWidget(disc, 0, Qt::AlignHCenter);
    m_errorTitleLabel = preparingText(QString(), kPreparingErrorTitle, ui::color::TextPrimary, Qt::AlignHCenter);
    m_errorText = preparingText(QString(), kPreparingLine, athlete_card_look::Body, Qt::AlignHCenter);
    column->addWidget(m_errorTitleLabel);
    column->addWidget(m_errorText);
    column->addSpacing(ui::space::Px12);
    m_errorPrimary = preparingButton(QString(), kPreparingRefresh, athlete_card_look::Purple, ui::color::TextPrimary, kPreparingButton);
    m_errorSecondary = preparingButton(QStringLiteral("Tentar de novo assim mesmo"), kPreparingRefresh, Qt::transparent,
                                       athlete_card_look::PurpleLight, kPreparingTextButton);
    // What the button does is decided at the click: with a refusal that a page can fix it hands
    // that refusal to the owner, otherwise it starts another attempt. render() changes its label
    // by m_fix to match.
    connect(m_errorPrimary, &QPushButton::clicked, this, [this] {
        if (m_fix && m_onFix)
            m_onFix(*m_fix);
        else
            retry();
    });
    connect(m_errorSecondary, &QPushButton::clicked, this, &PreparingProfileScreen::retry);
    column->addWidget(m_errorPrimary);
    column->addWidget(m_errorSecondary);
    return scroll;
}

QString PreparingProfileScreen::errorMessage() const
{
    return m_errorMessage && !m_errorMessage->isEmpty() ? *m_errorMessage : kOfflineMessage;
}

// The name is added only when there is one: "Quase lá, Ana!" with it, "Quase lá!" without.
QString PreparingProfileScreen::heading() const
{
    const QString first = m_card.firstName();
    return (m_done ? QStringLiteral("Cartão pronto") : QStringLiteral("Quase lá"))
           + (first.isEmpty() ? QString() : QStringLiteral(", ") + first) + QStringLiteral("!");
}

QCoro::Task<> PreparingProfileScreen::run(quint64 generation)
{
    // After each co_await the screen may be gone, so stale() must be asked before any member is
    // touched. It works on copies held by the coroutine and tests the pointer first, so it is
    // valid even then.
    QPointer<PreparingProfileScreen> self = this;
    // Gone, or a retry started another run: this one stops where it is.
    const auto stale = [self, generation] { return !self || self->m_generation != generation; };
    for (int i = 0; i < kStages; ++i) {
        // The wait comes before the stage, so the first row turns active one step after the run
        // starts.
        co_await delayFor(kStageStep);
        if (stale())
            co_return;
        m_stage = i;
        render();
        // The other stages are timed steps only; this one lasts as long as the save takes.
        if (i != kSaveStage)
            continue;
        // The outcome is collected in locals because the screen may be destroyed or retried during
        // the save. It reaches the members only after the check below.
        std::optional<QString> title;
        std::optional<QString> message;
        std::optional<OnboardingRefusal> fix;
        try {
            // A copy is handed over, so m_data is still whole for a retry.
            Json answers = m_data;
            co_await m_onSave(std::move(answers));
        } catch (const OnboardingException &e) {
            // This handler must stay ahead of the std::exception one: OnboardingException derives
            // from it, and every refusal would otherwise be shown as a lost connection.
            title = e.title();
            message = e.message();
            fix = e.refusal();
        } catch (const std::exception &e) {
            // No fix is set here, so the error page offers just the retry.
            qWarning("preparing profile: the save failed: %s", e.what());
            title = QStringLiteral("Sem conexão");
            message = kOfflineMessage;
        }
        if (stale())
            co_return;
        // Both handlers set a title, so having one is the sign of a failure. The run ends here,
        // and retry() starts a new one.
        if (title) {
            m_errorTitle = title;
            m_errorMessage = message;
            m_fix = fix;
            render();
            co_return;
        }
    }
    co_await delayFor(kClosingWait);
    if (stale())
        co_return;
    m_shineValue.stop();
    // One past the last stage index, so no stage is left active.
    m_stage = kStages;
    m_done = true;
    render();
    // Started after m_done is set and rendered, because render() puts the opacity back to 0 as
    // long as m_done is false.
    m_goIn.start([this] { m_goFade->setOpacity(m_goIn.value()); }, 0, 1, kPreparingFade);
    // If the button is not pressed in this time, the screen leaves by itself.
    co_await delayFor(kLeaveAfter);
    if (stale())
        co_return;
    leave();
}

void PreparingProfileScreen::leave()
{
    // The button and the timed call in run() can both arrive here; m_left is set before the
    // callback, so the second one does nothing.
    if (m_left || !m_done)
        return;
    m_left = true;
    if (m_onDone)
        m_onDone();
}

void PreparingProfileScreen::retry()
{
    // Accepts a retry only from the error state. The first click clears the title, so a quick
    // second click finds none and cannot start a parallel run.
    if (!m_errorTitle)
        return;
    m_errorTitle.reset();
    m_errorMessage.reset();
    m_fix.reset();
    m_stage = -1;
    // Must be raised before run() is given the number; a run still holding the old one then counts
    // as stale.
    ++m_generation;
    ui::AnimationOptions loop;
    loop.loop = true;
    loop.easing = QEasingCurve(QEasingCurve::Linear);
    loop.keepsDurationWhenReduced = true;
    m_shineValue.start([this] { m_shine->setValue(m_shineValue.value()); }, 0, 1,
                       kPreparingShineLoop, loop);
    render();
    fireAndForget(run(m_generation), "preparing profile");
}

// Derives the view from m_errorTitle, m_fix, m_stage and m_done, so it has to be called after each
// change to them.
void PreparingProfileScreen::render()
{
    m_pages->setCurrentIndex(m_errorTitle ? 1 : 0);
    for (int i = 0; i < m_rows.size(); ++i) {
        const PreparingStageRow::State s = (i < m_stage || m_done) ? PreparingStageRow::State::Done
                                           : i == m_stage          ? PreparingStageRow::State::Active
                                                                   : PreparingStageRow::State::Todo;
        m_rows[i]->setState(s);
    }
    // Text and colour change in one callback, so the cross-fade covers both together.
    const auto showHeading = [this] {
        m_heading->setText(heading());
        QPalette pal = m_heading->palette();
        pal.setColor(QPalette::WindowText, m_done ? QColor(athlete_card_look::Gold) : QColor(ui::color::TextPrimary));
        m_heading->setPalette(pal);
    };
    // "Quase lá" and "Cartão pronto" cross-fade.
    if (m_headingDone != m_done)
        CrossFade::across(m_heading, kPreparingFade, showHeading);
    else
        showHeading();
    // Remembers which heading is shown, so the fade plays only when m_done flips and not on each
    // stage.
    m_headingDone = m_done;
    m_line->setText(m_done ? QStringLiteral("Seu treino já está com a sua cara. Bora para a primeira questão.")
                           : QStringLiteral("Só um instante enquanto a gente prepara tudo."));
    m_shine->setVisible(!m_done);
    // Invisible and inert until the profile is ready.
    m_go->setEnabled(m_done);
    m_go->setAttribute(Qt::WA_TransparentForMouseEvents, !m_done);
    // Once done, the opacity belongs to the fade-in and is left alone here.
    if (!m_done)
        m_goFade->setOpacity(0);
    if (m_errorTitle) {
        m_errorTitleLabel->setText(*m_errorTitle);
        m_errorText->setText(errorMessage());
        const ui::IconGlyph icon{m_fix ? kPreparingFixIcon : kPreparingOffline, kPreparingErrorIcon, ui::color::Danger};
        m_errorIcon->setPixmap(icon.icon().pixmap(int(kPreparingErrorIcon), int(kPreparingErrorIcon)));
        m_errorPrimary->setText(m_fix ? QStringLiteral("Voltar e corrigir") : QStringLiteral("Tentar de novo"));
        m_errorPrimary->setIcon(
            ui::IconGlyph{m_fix ? kPreparingBack : kPreparingRefresh, qreal(ui::space::Px16), ui::color::TextPrimary}.icon());
        // Sending the same answers again is a second choice only when a page can fix them;
        // otherwise the primary button is already the retry.
        m_errorSecondary->setVisible(m_fix.has_value());
        // The new texts and the second button's visibility change the height the box needs.
        fitErrorBox();
    }
    // paintEvent() picks the glow's colour by m_done, so a state change needs a repaint.
    update();
}

void PreparingProfileScreen::arrange()
{
    const bool wide = width() >= kWideFrom;
    m_wide = wide;
    m_arrangement->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_arrangement->setSpacing(wide ? kPreparingWideGap : kPreparingNarrowGap);
    // The card's shadow may reach into the padding; its face keeps to the measures.
    const QMargins room = AthleteCard::shadowRoom();
    const int pad = wide ? kPreparingPad : kPreparingNarrowPad;
    m_progressOuter->setContentsMargins(pad, kPreparingPad, pad, kPreparingPad);
    // The shadow room is taken off to find the face and added back below, so the cap of 380
    // applies to the face. The lower bound of 0 keeps a very narrow window from giving a negative
    // width.
    const int face = wide ? kPreparingCardWidth
                          : std::clamp(width() - 2 * pad - room.left() - room.right(), 0, kPreparingCardWidth);
    const int cardWidth = face + room.left() + room.right();
    // Without a wrapping text the card's height does not follow its width (-1 here).
    const int cardHeight = m_cardView->heightForWidth(cardWidth);
    m_cardView->setFixedSize(cardWidth, cardHeight >= 0 ? cardHeight : std::max(m_cardView->sizeHint().height(), 0));
    // A centred box takes its own width, not the room around it: its measure is set
    // here, so that the texts beside or under the card wrap at the width they have.
    const int measure = wide ? kPreparingWideMax : kPreparingNarrowMax + room.left() + room.right();
    // In the wide arrangement a width of 1200 leaves 1200 - 80 = 1120, which is capped at 980. The
    // narrow cap includes the shadow room, so the card still fits in the box.
    m_arrangement->parentWidget()->setFixedWidth(std::clamp(width() - 2 * pad, 0, measure));
    // A width of 400 gives 400 - 80 = 320; from 500 upwards the box stays at 420.
    m_errorBox->setFixedWidth(std::clamp(width() - 2 * kPreparingPad, 0, kPreparingErrorMax));
    fitErrorBox();
    // Comes after the card has its new size, since both rectangles are read from the card.
    m_shine->setGeometry(m_cardView->rect());
    m_shine->setFace(m_cardView->faceRect(), AthleteCard::kFaceRadius);
}

// Called when the texts change and when the width changes, as either can alter the number of
// lines. Before arrange() has given the box a width there may be nothing to measure.
void PreparingProfileScreen::fitErrorBox()
{
    // The centred box is as tall as its texts need at its width: a centred item would
    // otherwise keep to its size hint and cut a title that wraps.
    // With no wrapping text shown the layout has no height for a width (-1): its hint holds.
    if (QLayout *column = m_errorBox->layout(); column && m_errorBox->width() > 0) {
        const int tall = column->totalHeightForWidth(m_errorBox->width());
        m_errorBox->setFixedHeight(tall >= 0 ? tall : std::max(column->totalSizeHint().height(), 0));
    }
}

void PreparingProfileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The constructor does not arrange anything; the first resize event, which Qt delivers before
    // the widget is shown, does it.
    arrange();
}

void PreparingProfileScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kPreparingPage);
    // The offset is a share of half the height, and negative means up: at 800 by 600 the centre is
    // at y = 300 - 90 = 210, and the radius is 1.1 * 600 / 2 = 330.
    const QPointF centre(width() / 2.0, height() / 2.0 + kPreparingGlowDown * height() / 2.0);
    const qreal radius = kPreparingGlowRadius * std::min(width(), height()) / 2.0;
    QRadialGradient glow(centre, radius);
    const QColor tint = m_done ? QColor(athlete_card_look::Gold) : QColor(athlete_card_look::Purple);
    glow.setColorAt(0, ui::withAlpha(tint, kPreparingGlowAlpha));
    // Beyond the radius the gradient goes on with its last colour, so a zero alpha here leaves the
    // rest of the page untinted.
    glow.setColorAt(1, ui::withAlpha(tint, 0));
    p.fillRect(rect(), glow);
}

} // namespace kelvra

#include "moc_preparing_profile_screen.cpp"
