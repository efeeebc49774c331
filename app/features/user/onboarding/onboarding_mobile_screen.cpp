/*
 * Builds one column of limited width in the constructor and fits it to m_props in follow(). The
 * strip above the button has a path of its own: both follow() and the application's focus changes
 * call followStrip(), which decides whether the strip belongs there and starts the move, and the
 * animation calls placeStrip() to turn its value into a height. The progress bar is replaced only
 * when the number of steps changes.
 */
#include "features/user/onboarding/onboarding_mobile_screen.h"

#include "core/app/app_paths.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_bar_icon_button.h"
#include "features/user/onboarding/card/athlete_card_strip.h"
#include "features/user/onboarding/widgets/journey_bar.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr ui::Rgba kMobilePage{0xFF141216};
constexpr int kMobileIconBox = 48;
constexpr int kMobileAppIcon = 26;
constexpr qreal kMobileHeaderIcon = 22;
constexpr int kMobilePad = ui::space::Px16;
constexpr std::chrono::milliseconds kMobileStripMove{220};
constexpr ui::TextStyle kMobileCaptionStyle{11, ui::FontWeight::Regular};
constexpr ui::TextStyle kMobileTitleStyle{16, ui::FontWeight::Bold};
constexpr char32_t kMobileBackGlyph = 0xE048;  // arrow-left
constexpr char32_t kMobileCloseGlyph = 0xE1B2; // x

void paintInk(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// The bottom area: its top border over the page colour.
class MobileBottomArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kMobilePage);
        p.fillRect(QRect(0, 0, width(), ui::space::Hairline), ui::color::Hairline);
    }
};
} // namespace

// The strip is given the id of the user signed in at construction; this class does not update it
// afterwards.
OnboardingMobileScreen::OnboardingMobileScreen(QWidget *parent)
    : OnboardingShell(kButtonHeight, parent), m_back(new AppBarIconButton(kMobileBackGlyph, QStringLiteral("Voltar"))),
      m_close(new AppBarIconButton(kMobileCloseGlyph, QStringLiteral("Fechar sem salvar"))),
      m_icon(new ui::TintedSvgView(AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg")), QSize(kMobileAppIcon, kMobileAppIcon))),
      m_iconBox(new QWidget), m_barSlot(new QWidget), m_title(new QLabel), m_caption(new QLabel), m_stripBox(new QWidget),
      m_strip(new AthleteCardStrip(SupabaseBackend::currentUserId()))
{
    setObjectName(QStringLiteral("OnboardingMobileScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMobilePage);
    setPalette(pal);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The column sits inside an outer row so that the width limit applies to it alone, and the
    // page colour set on the screen fills the space beside it.
    auto *columnBox = new QWidget;
    columnBox->setMaximumWidth(kMaxWidth);
    outer->addWidget(columnBox);
    auto *column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: back, close or the app icon; then the progress bar (or the title), with
    // the step's caption under the bar.
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(ui::space::Px4, ui::space::Px4, kMobilePad, ui::space::Px4);
    headerColumn->setSpacing(0);
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(ui::space::Px4);
    // Both buttons and the icon box have the same size and share one place in the row, so the bar
    // beside them does not shift when follow() swaps one for another.
    for (AppBarIconButton *button : {m_back, m_close}) {
        button->setIcon(kMobileHeaderIcon, ui::color::TextBody);
        button->setFixedSize(kMobileIconBox, kMobileIconBox);
        headerRow->addWidget(button);
    }
    // Reads m_props at the press, so the current handler is called, and only while going back is
    // allowed and nothing is running.
    m_back->onPressed = [this] {
        if (m_props.canGoBack && !m_props.busy && m_props.onBack)
            m_props.onBack();
    };
    m_close->onPressed = [this] {
        if (m_props.onClose)
            m_props.onClose();
    };
    m_iconBox->setFixedSize(kMobileIconBox, kMobileIconBox);
    auto *iconCentre = new QVBoxLayout(m_iconBox);
    iconCentre->setContentsMargins(0, 0, 0, 0);
    m_icon->setFixedSize(kMobileAppIcon, kMobileAppIcon);
    m_icon->setAccessibleName(QStringLiteral("Kelvra"));
    iconCentre->addWidget(m_icon, 0, Qt::AlignCenter);
    headerRow->addWidget(m_iconBox);
    auto *barColumn = new QVBoxLayout;
    barColumn->setSpacing(ui::space::Px4);
    // The bar comes later, from rebuildBar(); the slot holds its place above the title until then.
    auto *slotLayout = new QVBoxLayout(m_barSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    barColumn->addWidget(m_barSlot);
    m_title->setFont(ui::font(kMobileTitleStyle));
    paintInk(m_title, ui::color::TextPrimary);
    barColumn->addWidget(m_title);
    headerRow->addLayout(barColumn, 1);
    headerColumn->addLayout(headerRow);
    m_caption->setFont(ui::font(kMobileCaptionStyle));
    paintInk(m_caption, ui::color::TextMuted);
    // Under the bar: past the icon box and the row's gap.
    m_caption->setContentsMargins(kMobileIconBox + ui::space::Px4, 0, 0, ui::space::Px4);
    headerColumn->addWidget(m_caption);
    column->addWidget(header);

    column->addWidget(pageView(), 1);

    auto *bottom = new MobileBottomArea;
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(kMobilePad, ui::space::Px10, kMobilePad, kMobilePad);
    bottomColumn->setSpacing(0);
    auto *stripLayout = new QVBoxLayout(m_stripBox);
    // The gap above the button lies inside the box, so it shrinks and disappears together with the
    // strip.
    stripLayout->setContentsMargins(0, 0, 0, ui::space::Px10);
    stripLayout->addWidget(m_strip);
    // Height 0 and hidden match m_stripIn's initial value of 0; placeStrip() takes over from
    // there.
    m_stripBox->setFixedHeight(0);
    m_stripBox->hide();
    bottomColumn->addWidget(m_stripBox);
    bottomColumn->addWidget(primaryButton());
    column->addWidget(bottom);
    // The signal covers the whole application; typing() sorts out the fields that belong to this
    // shell.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { followStrip(); });
}

OnboardingMobileScreen::~OnboardingMobileScreen()
{
    // Left to itself, Qt would cut this connection only in QObject's destructor, after the members
    // followStrip() uses are gone and the child widgets have been deleted.
    disconnect(m_focusWatch);
}

QString OnboardingMobileScreen::caption() const
{
    return m_caption->isHidden() ? QString() : m_caption->text();
}

// Makes a new bar only when the step count differs from the last one. The initial -1 lets the
// first call through even with zero steps, and m_bar stays null while no progress is shown.
void OnboardingMobileScreen::rebuildBar()
{
    const int steps = m_props.stepCount();
    if (steps == m_barSteps)
        return;
    m_barSteps = steps;
    delete m_bar;
    m_bar = nullptr;
    if (m_props.showsProgress()) {
        m_bar = new JourneyBar(steps, m_props.index);
        m_barSlot->layout()->addWidget(m_bar);
    }
}

void OnboardingMobileScreen::follow()
{
    const OnboardingShellProps &p = m_props;
    m_back->setVisible(p.canGoBack);
    m_back->setEnabled(!p.busy);
    // Exactly one of the three is visible: back wins over close, and the app icon stands in when
    // neither applies, as on a first page without onClose.
    m_close->setVisible(!p.canGoBack && p.onClose);
    m_iconBox->setVisible(!p.canGoBack && !p.onClose);

    rebuildBar();
    m_barSlot->setVisible(p.showsProgress());
    if (m_bar) {
        m_bar->setIndex(p.index);
        m_bar->setDoneAhead(p.doneAhead);
    }
    m_title->setVisible(!p.showsProgress());
    m_title->setText(p.title.value_or(QString()));
    m_caption->setVisible(p.showsProgress());
    // At index 1 of six steps this reads the step's label followed by " · 2 de 6". value() yields
    // a default step instead of failing when the index is outside the list.
    if (p.showsProgress())
        m_caption->setText(p.steps.value(p.index).label + QStringLiteral(" · %1 de %2").arg(p.index + 1).arg(p.stepCount()));

    m_strip->setData(p.card);
    // The card may have gained its first item or lost its last, so the strip's presence is decided
    // again.
    followStrip();
}

// The focus widget is null when no widget of the application has the keyboard, and a field outside
// this shell does not count.
bool OnboardingMobileScreen::typing() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus)
           && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus));
}

void OnboardingMobileScreen::followStrip()
{
    // The strip stays away while a text field has the focus, as it does on a phone while
    // the on-screen keyboard is open: coming in, it takes the bottom of the page from under
    // the pointer of someone typing.
    const bool strip = m_props.card.filled() >= 1 && !typing();
    // Compared with the target of the move, not its present height, so calls during the 220 ms do
    // not restart it; only a changed decision does.
    if (strip != stripShown())
        m_stripIn.animateTo([this] { placeStrip(); }, strip ? 1 : 0, kMobileStripMove);
}

void OnboardingMobileScreen::placeStrip()
{
    const double t = m_stripIn.value();
    // Measured on the layout, since the box's own height is the very thing being animated. Adding
    // 0.5 rounds to the nearest pixel: a full height of 61 at t = 0.5 gives 31.
    const int full = m_stripBox->layout()->sizeHint().height();
    m_stripBox->setFixedHeight(int(full * t + 0.5));
    m_stripBox->setVisible(t > 0);
}

} // namespace kelvra

#include "moc_onboarding_mobile_screen.cpp"
