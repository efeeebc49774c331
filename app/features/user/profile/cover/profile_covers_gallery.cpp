/*
 * Builds one scrolling column with a live view of each catalogued cover and keeps all the views on
 * the same height, accent and falloff centre. The gallery holds these three values itself: the
 * buttons, swatches and slider call its setters, each of which stores its value and then runs
 * apply, which pushes all three into the views. Replaying the intro skips that path and goes
 * straight to the views. The constructor creates the label and slider before its closing apply,
 * because apply and setFalloffCenter dereference them.
 */
#include "features/user/profile/cover/profile_covers_gallery.h"

#include "core/theme/app_theme.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// The phone pair, 112 and 0.17, equals the initial values of m_height and m_falloffCenter, so the
// gallery opens in the phone state; change them together.
constexpr double kPhoneHeight = 112;
constexpr double kWideHeight = 280;
constexpr double kPhoneFalloff = 0.17;
constexpr double kWideFalloff = 0.12;
constexpr int kGallerySwatch = 22;
// QSlider holds integers, so the centre travels as 0 to 100 and one step is 0.01: position 17
// stands for 0.17.
constexpr int kFalloffSteps = 100;

// The colour goes in through the palette's WindowText role, which QLabel uses for plain text.
// Forcing PlainText keeps QLabel from reading markup into a title or key.
QLabel *galleryLabel(const QString &text, ui::FontRole role, ui::Rgba colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(role));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour.color());
    label->setPalette(palette);
    return label;
}

QPushButton *galleryButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(ui::font(ui::FontRole::LabelMedium));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

// Built on the first call and kept for the life of the process, so callers may hold the reference.
// The constructor takes the first entry as its starting accent, so the order matters and the list
// must not be empty.
const QStringList &ProfileCoversGallery::accents()
{
    static const QStringList list{
        QStringLiteral("#8B45A3"), QStringLiteral("#ECC855"), QStringLiteral("#29B6F6"), QStringLiteral("#4CAF50"),
        QStringLiteral("#EF5350"), QStringLiteral("#FFA726"), QStringLiteral("#D66BFF"), QStringLiteral("#FF6B35"),
        QStringLiteral("#F06292"), QStringLiteral("#26C6DA"), QStringLiteral("#7C83FF"), QStringLiteral("#4DD0A1"),
        QStringLiteral("#A8D84A"), QStringLiteral("#C98B5A"), QStringLiteral("#B0BEC5"), QStringLiteral("#1E88E5")};
    return list;
}

ProfileCoversGallery::ProfileCoversGallery(QWidget *parent)
    : QWidget(parent), m_accent(AppTheme::resolveAccent(accents().front()))
{
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(bg);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, 0);
    outer->setSpacing(ui::space::GapSmall);
    outer->addWidget(galleryLabel(QStringLiteral("Capas do perfil"), ui::FontRole::TitleLarge, ui::color::TextPrimary, this));

    auto *controls = new QHBoxLayout();
    controls->setSpacing(ui::space::GapSmall);
    // A preset sets the height and the centre through two setters, so apply runs twice and the
    // views briefly hold the new height with the old centre.
    auto *phone = galleryButton(QStringLiteral("Celular (112)"), this);
    connect(phone, &QPushButton::clicked, this, [this] {
        setCoverHeight(kPhoneHeight);
        setFalloffCenter(kPhoneFalloff);
    });
    auto *wide = galleryButton(QStringLiteral("Desktop (280)"), this);
    connect(wide, &QPushButton::clicked, this, [this] {
        setCoverHeight(kWideHeight);
        setFalloffCenter(kWideFalloff);
    });
    auto *again = galleryButton(QStringLiteral("Repetir intro"), this);
    connect(again, &QPushButton::clicked, this, &ProfileCoversGallery::replay);
    controls->addWidget(phone);
    controls->addWidget(wide);
    controls->addWidget(again);
    controls->addStretch(1);
    outer->addLayout(controls);

    auto *swatches = new QHBoxLayout();
    swatches->setSpacing(ui::space::Px6);
    for (const QString &hex : accents()) {
        auto *swatch = new QPushButton(this);
        swatch->setFixedSize(kGallerySwatch, kGallerySwatch);
        swatch->setToolTip(hex);
        swatch->setCursor(Qt::PointingHandCursor);
        // The radius is half the side, 22 / 2 = 11, which turns the square button into a circle.
        swatch->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }").arg(hex).arg(kGallerySwatch / 2));
        // The lambda keeps its own copy of the text, as it runs long after the loop has ended.
        connect(swatch, &QPushButton::clicked, this, [this, hex] { setAccent(AppTheme::resolveAccent(hex)); });
        swatches->addWidget(swatch);
    }
    swatches->addStretch(1);
    outer->addLayout(swatches);

    auto *falloffRow = new QHBoxLayout();
    m_falloffLabel = galleryLabel(QString(), ui::FontRole::BodySmall, ui::color::TextBody, this);
    m_falloff = new QSlider(Qt::Horizontal, this);
    m_falloff->setRange(0, kFalloffSteps);
    // The value is set before valueChanged is connected. With the order reversed, this call would
    // enter setFalloffCenter and apply while the gallery is still half built.
    m_falloff->setValue(int(m_falloffCenter * kFalloffSteps));
    connect(m_falloff, &QSlider::valueChanged, this, [this](int v) { setFalloffCenter(double(v) / kFalloffSteps); });
    falloffRow->addWidget(m_falloffLabel);
    falloffRow->addWidget(m_falloff, 1);
    outer->addLayout(falloffRow);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it along with the labels and views inside.
    auto *content = new QWidget();
    content->setAutoFillBackground(true);
    content->setPalette(bg);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, ui::space::Px40);
    column->setSpacing(ui::space::Px4);
    for (const ProfileCover &cover : ProfileCovers::all()) {
        column->addSpacing(ui::space::GapSmall);
        column->addWidget(galleryLabel(cover.title + QStringLiteral(" · ") + cover.key, ui::FontRole::LabelMedium,
                                       ui::color::TextBody, content));
        // Each view starts with the current values, so it is built at the right height and accent.
        // The cover key given here is the one setting that tells the views apart, and apply leaves
        // it alone.
        auto *view = new ProfileCoverView(ProfileCoverView::Settings{cover.key, m_accent, m_height, m_falloffCenter, std::nullopt}, content);
        column->addWidget(view);
        m_views << view;
    }
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // The falloff label was created empty; this call gives it its first text.
    apply();
}

void ProfileCoversGallery::setCoverHeight(double height)
{
    m_height = height;
    apply();
}

void ProfileCoversGallery::setAccent(const QColor &accent)
{
    m_accent = accent;
    apply();
}

// Reached both from the slider and from the presets. A slider move arrives with the position
// already matching and skips the block below; a preset has to move the handle itself.
void ProfileCoversGallery::setFalloffCenter(double centre)
{
    m_falloffCenter = centre;
    // Rounding matters here: 0.29 * 100 comes out just under 29 in floating point, and a plain
    // cast would give 28, moving the handle the user has just set.
    if (m_falloff->value() != int(std::lround(centre * kFalloffSteps))) {
        // With its signals blocked the slider moves without emitting valueChanged, which would
        // otherwise call this method again from within itself and replace the given centre by one
        // rounded to a hundredth.
        const QSignalBlocker block(m_falloff);
        m_falloff->setValue(int(std::lround(centre * kFalloffSteps)));
    }
    apply();
}

void ProfileCoversGallery::replay()
{
    for (ProfileCoverView *view : m_views)
        view->replayIntro();
}

// Copies each view's own settings and overwrites the three shared values, so the cover key and the
// remaining fields survive. It sends all three whichever one changed, so the views cannot drift
// apart.
void ProfileCoversGallery::apply()
{
    m_falloffLabel->setText(QStringLiteral("Centro do esmaecimento: %1").arg(m_falloffCenter, 0, 'f', 2));
    for (ProfileCoverView *view : m_views) {
        ProfileCoverView::Settings s = view->settings();
        s.accent = m_accent;
        s.height = m_height;
        s.falloffCenter = m_falloffCenter;
        view->setSettings(std::move(s));
    }
}

} // namespace kelvra

#include "moc_profile_covers_gallery.cpp"
