/*
 * The constructor builds the wide layout once; after that follow() carries m_props into the
 * widgets, and placePanel() decides from the current widths whether the card panel shows and how
 * wide the sides of the top bar are. Button handlers read m_props at the moment of the press, so
 * they need no reconnecting when the props change. The track is the one widget that gets replaced,
 * when the number of steps changes, and its minimum width feeds back into placePanel(). The card
 * is given data only while its panel is shown, so whoever shows the panel must fill it too.
 */
#include "features/user/onboarding/onboarding_desktop_screen.h"

#include "core/app/app_paths.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "features/user/onboarding/widgets/journey_track.h"
#include "features/user/onboarding/widgets/onboarding_card_panel.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr ui::Rgba kDesktopPage{0xFF141216};
constexpr ui::Rgba kDesktopKeyCap{0xFF242424};
constexpr ui::Rgba kDesktopKeyCapBorder{0xFF3D3D3D};
constexpr int kDesktopSideWidth = 190;
constexpr int kDesktopSideNarrowest = 120; // the brand and "Passo N de M" still fit
// Width allowed per step. rebuildTrack() multiplies it by one more than the step count, so six
// steps cap the track at 7 * 110 = 770.
constexpr int kDesktopTrackStep = 110;
// Least height of the track's slot, so the top bar keeps its height when there is no track in it.
constexpr int kDesktopEmptyTrack = 34;
constexpr int kDesktopBrandIcon = 28;
constexpr int kDesktopBarPadX = ui::space::Px24;
constexpr int kDesktopBarPadY = ui::space::Px12;
constexpr qreal kDesktopCloseIcon = 20;
constexpr qreal kDesktopBackIcon = 16;
constexpr qreal kDesktopKeyIcon = 12;
constexpr std::chrono::milliseconds kDesktopBackFade{200};
constexpr ui::TextStyle kDesktopBrandStyle{18, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kDesktopTitleStyle{16, ui::FontWeight::Bold};
constexpr ui::TextStyle kDesktopSmallStyle{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kDesktopCapStyle{11, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kDesktopBackStyle{14, ui::FontWeight::SemiBold};
constexpr char32_t kDesktopBackGlyph = 0xE048;   // arrow-left
constexpr char32_t kDesktopCloseGlyph = 0xE1B2;  // x
constexpr char32_t kDesktopReturnGlyph = 0xE0A1; // corner-down-left

// The label is made without a parent; the layout it is added to gives it one. The colour goes into
// the palette's WindowText role, which is what QLabel draws its text with, so no style sheet is
// needed.
QLabel *desktopText(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(style));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// A bar of the shell: the page colour with a hairline at its top or bottom edge.
class DesktopBar : public QWidget {
public:
    explicit DesktopBar(bool lineAtTop) : m_lineAtTop(lineAtTop) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kDesktopPage);
        // The bottom line starts one line thickness above the lower edge, since anything painted
        // from y = height() on falls outside the widget.
        const int y = m_lineAtTop ? 0 : height() - ui::space::Hairline;
        p.fillRect(QRect(0, y, width(), ui::space::Hairline), ui::color::Hairline);
    }

private:
    bool m_lineAtTop;
};

// "Enter" on a small key cap with the return-key icon.
QWidget *keyCap()
{
    auto *cap = new QWidget;
    cap->setObjectName(QStringLiteral("OnboardingKeyCap"));
    cap->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the border and background off the label and icon
    // inside the cap. QColor::name() writes #rrggbb, without the alpha.
    cap->setStyleSheet(QStringLiteral("#OnboardingKeyCap { background: %1; border: 1px solid %2; border-radius: 6px; }")
                           .arg(QColor(kDesktopKeyCap).name(), QColor(kDesktopKeyCapBorder).name()));
    auto *row = new QHBoxLayout(cap);
    row->setContentsMargins(ui::space::Px8, ui::space::Px2, ui::space::Px8, ui::space::Px2);
    row->setSpacing(ui::space::Px4);
    row->addWidget(desktopText(QStringLiteral("Enter"), kDesktopCapStyle, ui::color::TextBody));
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kDesktopReturnGlyph, kDesktopKeyIcon, ui::color::TextBody});
    icon->setFixedSize(int(kDesktopKeyIcon), int(kDesktopKeyIcon));
    row->addWidget(icon);
    return cap;
}
} // namespace

// m_backFade is constructed with m_back as its parent, so m_back has to stay declared before it in
// the class. The other widgets start without a parent and get one when they are added to a layout
// below.
OnboardingDesktopScreen::OnboardingDesktopScreen(QWidget *parent)
    : OnboardingShell(kButtonHeight, parent), m_brand(new QWidget), m_title(new QLabel), m_trackSlot(new QWidget),
      m_stepCount(new QLabel), m_close(new AppBarIconButton(kDesktopCloseGlyph, QStringLiteral("Fechar sem salvar"))),
      m_back(new QPushButton(QStringLiteral("Voltar"))), m_backFade(new QGraphicsOpacityEffect(m_back)), m_keyHint(new QWidget),
      m_panel(new OnboardingCardPanel)
{
    setObjectName(QStringLiteral("OnboardingDesktopScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDesktopPage);
    setPalette(pal);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *main = new QVBoxLayout;
    main->setSpacing(0);
    // The stretch gives this column all the width the panel does not take; a hidden panel takes
    // none.
    row->addLayout(main, 1);
    row->addWidget(m_panel);

    // Top bar: brand or title | the journey | "Passo N de M" or close.
    auto *top = new DesktopBar(false);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(kDesktopBarPadX, kDesktopBarPadY, kDesktopBarPadX, kDesktopBarPadY);
    topRow->setSpacing(0);
    // Kept as a member because placePanel() changes its width later. Both sides get the same
    // width, which is what keeps the track centred in the bar.
    auto *left = m_left = new QWidget;
    left->setFixedWidth(kDesktopSideWidth);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto *brandRow = new QHBoxLayout(m_brand);
    brandRow->setContentsMargins(0, 0, 0, 0);
    brandRow->setSpacing(ui::space::Px8);
    auto *icon = new ui::TintedSvgView(AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg")),
                                       QSize(kDesktopBrandIcon, kDesktopBrandIcon));
    icon->setFixedSize(kDesktopBrandIcon, kDesktopBrandIcon);
    brandRow->addWidget(icon);
    brandRow->addWidget(desktopText(QStringLiteral("Kelvra"), kDesktopBrandStyle, ui::color::TextPrimary));
    brandRow->addStretch(1);
    leftColumn->addWidget(m_brand);
    m_title->setFont(ui::font(kDesktopTitleStyle));
    m_title->setWordWrap(true);
    // Two lines at most: a longer title is cut off instead of making the top bar taller.
    m_title->setMaximumHeight(2 * m_title->fontMetrics().lineSpacing());
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::WindowText, ui::color::TextPrimary);
    m_title->setPalette(titlePal);
    leftColumn->addWidget(m_title);
    topRow->addWidget(left);
    // The centre takes what the sides leave; the journey in it keeps to its measure.
    auto *trackLayout = new QVBoxLayout(m_trackSlot);
    trackLayout->setContentsMargins(0, 0, 0, 0);
    m_trackSlot->setMinimumHeight(kDesktopEmptyTrack);
    topRow->addWidget(m_trackSlot, 1);
    auto *right = m_right = new QWidget;
    right->setFixedWidth(kDesktopSideWidth);
    auto *rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    // follow() shows either the step count or the close button, and the stretch holds whichever is
    // visible against the right edge.
    rightRow->addStretch(1);
    m_stepCount->setFont(ui::font(kDesktopSmallStyle));
    QPalette countPal = m_stepCount->palette();
    countPal.setColor(QPalette::WindowText, ui::color::TextMuted);
    m_stepCount->setPalette(countPal);
    rightRow->addWidget(m_stepCount);
    m_close->setIcon(kDesktopCloseIcon, ui::color::TextBody);
    m_close->onPressed = [this] {
        if (m_props.onClose)
            m_props.onClose();
    };
    rightRow->addWidget(m_close);
    topRow->addWidget(right);
    main->addWidget(top);

    // The pages, at most 900 wide, centred.
    auto *pagesRow = new QHBoxLayout;
    pagesRow->setContentsMargins(0, 0, 0, 0);
    // The page view and the primary button come from the base class; this screen only gives them
    // their size and place.
    pageView()->setMaximumWidth(kPagesMaxWidth);
    pagesRow->addWidget(pageView());
    main->addLayout(pagesRow, 1);

    // Bottom bar: "Voltar" | the Enter hint, the button.
    auto *bottom = new DesktopBar(true);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(kDesktopBarPadX, ui::space::Px16, kDesktopBarPadX, ui::space::Px16);
    bottomRow->setSpacing(0);
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFont(ui::font(kDesktopBackStyle));
    m_back->setIcon(ui::IconGlyph{kDesktopBackGlyph, kDesktopBackIcon, ui::color::TextBody}.icon());
    m_back->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 4px; }").arg(QColor(ui::color::TextBody).name()));
    m_back->setGraphicsEffect(m_backFade);
    // Starts invisible, in step with m_backShown's initial 0, so the first fade runs only once
    // going back becomes possible.
    m_backFade->setOpacity(0);
    // The conditions are checked again at the click, although follow() also disables the button,
    // so the props in force at that moment decide.
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_props.canGoBack && !m_props.busy && m_props.onBack)
            m_props.onBack();
    });
    bottomRow->addWidget(m_back);
    bottomRow->addStretch(1);
    auto *hintRow = new QHBoxLayout(m_keyHint);
    hintRow->setContentsMargins(0, 0, ui::space::Px12, 0);
    hintRow->setSpacing(ui::space::Px6);
    hintRow->addWidget(desktopText(QStringLiteral("ou aperte"), kDesktopSmallStyle, ui::color::TextMuted), 0, Qt::AlignVCenter);
    hintRow->addWidget(keyCap(), 0, Qt::AlignVCenter);
    bottomRow->addWidget(m_keyHint);
    primaryButton()->setFixedWidth(kButtonWidth);
    bottomRow->addWidget(primaryButton());
    main->addWidget(bottom);
}

// The card exists even while the panel is hidden, but it may then hold older data, because
// follow() skips a hidden panel.
AthleteCard *OnboardingDesktopScreen::card() const
{
    return m_panel->card();
}

// isHidden() tells whether the label itself was hidden, so the text is reported even while the
// window is not on screen; isVisible() would be false then.
QString OnboardingDesktopScreen::stepCountText() const
{
    return m_stepCount->isHidden() ? QString() : m_stepCount->text();
}

// Replaces the track only when the number of steps changes; otherwise follow() just moves the
// existing one. m_trackSteps starts at -1, so the first call gets past the check even with zero
// steps.
void OnboardingDesktopScreen::rebuildTrack()
{
    if (m_props.stepCount() == m_trackSteps)
        return;
    m_trackSteps = m_props.stepCount();
    // Deleting the widget also takes it out of the slot's layout. The pointer is cleared because
    // follow() and placePanel() test it before using the track.
    delete m_track;
    m_track = nullptr;
    if (!m_props.showsProgress())
        return;
    m_track = new JourneyTrack(m_props.steps, m_props.index);
    m_track->setMaximumWidth((m_props.stepCount() + 1) * kDesktopTrackStep);
    m_trackSlot->layout()->addWidget(m_track);
    m_trackSlot->layout()->setAlignment(m_track, Qt::AlignHCenter);
    // The new track brings its own minimum width, so the sides are worked out again now rather
    // than at the next resize.
    placePanel();
}

// Can run repeatedly with the same props: it sets states outright, and rebuilds the track or
// starts the fade only on a real change.
void OnboardingDesktopScreen::follow()
{
    const OnboardingShellProps &p = m_props;
    m_brand->setVisible(!p.title);
    m_title->setVisible(p.title.has_value());
    m_title->setText(p.title.value_or(QString()));

    rebuildTrack();
    if (m_track) {
        m_track->setIndex(p.index);
        m_track->setDoneAhead(p.doneAhead);
        // Finished nodes take you back, except while the completion runs.
        std::function<void(int)> tap;
        // While busy, or without a handler, the track gets an empty function, so that the handler
        // from an earlier call does not stay in place.
        if (!p.busy && p.onStepTap)
            tap = p.onStepTap;
        m_track->setOnStepTap(std::move(tap));
    }
    m_stepCount->setVisible(!p.onClose);
    // The index counts from 0: index 2 of six steps reads "Passo 3 de 6".
    m_stepCount->setText(QStringLiteral("Passo %1 de %2").arg(p.index + 1).arg(p.stepCount()));
    m_close->setVisible(static_cast<bool>(p.onClose));

    // target() is where the fade is heading, not where it stands, so further calls during the 200
    // ms do not start it again. With the target at 0 and canGoBack now true, false != true holds
    // and the fade to 1 begins.
    if ((m_backShown.target() > 0.5) != p.canGoBack)
        m_backShown.animateTo([this] { m_backFade->setOpacity(m_backShown.value()); }, p.canGoBack ? 1 : 0, kDesktopBackFade);
    m_back->setEnabled(p.canGoBack && !p.busy);
    // The faded button keeps its place in the bar. Letting the mouse through avoids a hand cursor
    // over what looks like an empty spot.
    m_back->setAttribute(Qt::WA_TransparentForMouseEvents, !p.canGoBack);
    m_keyHint->setVisible(p.canAdvance && !p.busy);

    if (!m_panel->isHidden())
        m_panel->card()->setData(p.card, p.cardStep);
}

// Depends on the window's width, this widget's width and the track, so it has to run after a
// change to any of them: on resize, on show and after a new track is built.
void OnboardingDesktopScreen::placePanel()
{
    // The threshold looks at the whole window, while the room for the sides below is counted from
    // this widget's own width; the two can differ.
    const bool shown = window()->width() >= kCardPanelFrom;
    // True only when the panel's state has to change, so the card is not filled again on every
    // step of a resize.
    if (shown != !m_panel->isHidden()) {
        m_panel->setVisible(shown);
        if (shown)
            m_panel->card()->setData(m_props.card, m_props.cardStep);
    }
    // The sides of the top bar are 190 wide while the journey has its room; on a main
    // column too narrow for both (a 1080 window with the panel) they give way first.
    const int main = width() - (shown ? OnboardingCardPanel::kWidth : 0);
    const int track = m_track ? m_track->minimumSizeHint().width() : 0;
    // Half of what the padding and the track leave goes to each side, within 120 to 190. With a
    // padding of 24 and a track of 600, a main column of 900 gives (900 - 48 - 600) / 2 = 126; one
    // of 1200 gives 276, held to 190; one of 800 gives 76, raised to 120, and then the track gets
    // less than its minimum.
    const int side = std::clamp((main - 2 * kDesktopBarPadX - track) / 2, kDesktopSideNarrowest, kDesktopSideWidth);
    m_left->setFixedWidth(side);
    m_right->setFixedWidth(side);
}

void OnboardingDesktopScreen::resizeEvent(QResizeEvent *event)
{
    OnboardingShell::resizeEvent(event);
    placePanel();
}

// The window may have changed since this widget's last resize event, so the panel is decided
// afresh on showing.
void OnboardingDesktopScreen::showEvent(QShowEvent *event)
{
    OnboardingShell::showEvent(event);
    placePanel();
}

} // namespace kelvra

#include "moc_onboarding_desktop_screen.cpp"
