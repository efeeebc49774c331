/*
 * Builds the academic-profile tiles, sends each tap to the update flow and keeps the subtitles and
 * the athlete card in step with the controller. The constructor lays out the tiles once and starts
 * the first load; render(), connected to the controller's changed signal, then updates the widgets
 * in place. A tap runs open(), which waits for the flow to close and loads again if it reports a
 * save.
 */
#include "features/user/config/screens/academic_profile_section.h"

#include "core/router/app_router.h"
#include "core/widgets/config_spinner.h"
#include "features/user/config/controllers/academic_profile_controller.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_tile.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "core/widgets/athlete_card/cross_fade.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/capped_row.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr std::chrono::milliseconds kAcademicCardFade{250};
constexpr int kAcademicSpinnerSide = 28;

struct AcademicTileText {
    ProfileUpdateSection section;
    char32_t icon;
};

// The order here is the order on screen. The full section is left out because the constructor adds
// its tile separately, in gold and, with the card, under its own heading.
constexpr AcademicTileText kAcademicTiles[] = {
    {ProfileUpdateSection::location, config_glyph::MapPin},     {ProfileUpdateSection::olympics, config_glyph::Trophy},
    {ProfileUpdateSection::experience, config_glyph::BarChart}, {ProfileUpdateSection::goals, config_glyph::Target},
    {ProfileUpdateSection::availability, config_glyph::Clock},
};
} // namespace

AcademicProfileSection::AcademicProfileSection(bool showCard, QWidget *parent)
    : QWidget(parent), m_controller(new AcademicProfileController(this)), m_showCard(showCard)
{
    setObjectName(QStringLiteral("AcademicProfileSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSection);

    // The tap callbacks hold this guarded pointer, which turns null when the section is destroyed,
    // so a late tap does nothing.
    QPointer<AcademicProfileSection> self = this;
    const auto tileFor = [&](ProfileUpdateSection section, char32_t icon, std::optional<QColor> colour) {
        auto *tile = new ConfigTile({.icon = icon,
                                     .iconColor = colour,
                                     .title = ProfileUpdateSectionExt::title(section),
                                     .subtitle = m_controller->subtitle(section),
                                     .onTap = [self, section] {
                                         if (self)
                                             fireAndForget(self->open(section), "profile update flow");
                                     },
                                     .chevron = true});
        // render() finds the tiles through this map. A second tile for the same section would
        // replace the first one here, and the first would stop getting subtitle updates.
        m_tiles.insert(section, tile);
        return tile;
    };
    QList<QWidget *> answers;
    for (const AcademicTileText &t : kAcademicTiles)
        answers << tileFor(t.section, t.icon, std::nullopt);
    ConfigTile *all = tileFor(ProfileUpdateSection::full, config_glyph::Refresh, ui::color::Gold.color());

    if (m_showCard) {
        m_cardSlot = new QWidget;
        m_cardSlot->setMaximumWidth(kCardMaxWidth);
        auto *slot = new QVBoxLayout(m_cardSlot);
        slot->setContentsMargins(0, 0, 0, 0);
        m_cardPlaceholder = new QWidget;
        m_cardPlaceholder->setFixedHeight(kCardPlaceholderHeight);
        auto *centre = new QHBoxLayout(m_cardPlaceholder);
        centre->addWidget(new ConfigSpinner(kAcademicSpinnerSide, ui::color::Accent), 0, Qt::AlignCenter);
        slot->addWidget(m_cardPlaceholder);
        column->addWidget(ui::cappedRow(m_cardSlot, Qt::AlignHCenter)); // its chip row's wrap gets its height
        column->addWidget(new ConfigSection(QStringLiteral("O que dá para mudar"), answers));
        column->addWidget(new ConfigSection(QStringLiteral("Completo"), {all}));
    } else {
        // The compact form has one list, so the full tile becomes its sixth row.
        answers << all;
        column->addWidget(new ConfigSection(QStringLiteral("Perfil Acadêmico"), answers));
    }
    // Connected before the load starts, so a change signalled during the load's first synchronous
    // part is not missed.
    connect(m_controller, &AcademicProfileController::changed, this, &AcademicProfileSection::render);
    fireAndForget(m_controller->load(), "academic profile");
}

QCoro::Task<> AcademicProfileSection::open(ProfileUpdateSection section)
{
    // The section can be destroyed while the flow is open, and the coroutine still resumes
    // afterwards, so members are reached only through this pointer after the wait.
    QPointer<AcademicProfileSection> self = this;
    Router *router = Router::of(this);
    if (!router)
        router = &appRouter();
    const QVariant result = co_await router->push(QStringLiteral("/config/update-profile"), ProfileUpdateSectionExt::toExtra(section));
    // A flow closed without a result gives an invalid QVariant, which reads as false, so nothing
    // is loaded again.
    if (self && result.toBool())
        co_await self->m_controller->load();
}

void AcademicProfileSection::render()
{
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setSubtitle(m_controller->subtitle(it.key()));
    if (!m_showCard)
        return;
    const std::optional<AthleteCardData> data = m_controller->card();
    // Without data the spinner stays, and a card that is already there keeps what it last showed.
    if (!data)
        return;
    // The card is created once. Later snapshots replace its data directly, without another fade.
    if (m_card) {
        m_card->setData(*data);
        return;
    }
    // The card data is copied into the callback, so it does not depend on this function's local
    // value.
    CrossFade::across(m_cardSlot, kAcademicCardFade, [this, card = *data] {
        m_card = new AthleteCard;
        m_card->setData(card);
        m_cardSlot->layout()->addWidget(m_card);
        // Deleting the placeholder also takes it out of the slot's layout and destroys the spinner
        // inside it. The pointer is cleared so that it does not dangle.
        delete m_cardPlaceholder;
        m_cardPlaceholder = nullptr;
    });
}

} // namespace kelvra

#include "moc_academic_profile_section.cpp"
