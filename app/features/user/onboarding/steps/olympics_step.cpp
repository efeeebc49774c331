/*
 * Lets the user search, filter and mark the olympiads the controller has loaded. The marks live in
 * the controller: a tap goes to toggle, and refresh copies the stored choice back onto the cards
 * and the counter. The search text and chosen area live only in this page and lead straight to
 * applyFilter, which also picks between the grid and the loading, error or empty message. Cards
 * and chips are rebuilt by refresh only when the list of ids differs from the one last built.
 */
#include "features/user/onboarding/steps/olympics_step.h"

#include "core/widgets/app_message.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "platform/ui/flow_layout.h"
#include "features/user/onboarding/steps/olympiad_card.h"
#include "features/user/onboarding/steps/olympiad_counter_pill.h"
#include "features/user/onboarding/steps/olympiad_ui.h"
#include "features/user/onboarding/steps/tile_grid_layout.h"
#include "core/widgets/choice_surface.h"
#include "core/widgets/onboarding_palette.h"
#include "core/widgets/onboarding_search_box.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "features/user/onboarding/widgets/step_status.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kOlympiadCardMaxWidth = 260;
constexpr int kOlympiadCardHeight = 140;
constexpr int kOlympiadGap = ui::space::Px10;
constexpr int kChipGap = ui::space::Px8;
constexpr int kOlympicsBlockGap = ui::space::Px16;
constexpr qreal kChipRadius = ui::radius::Pill;
constexpr ui::TextStyle kAreaChipStyle{12, ui::FontWeight::SemiBold};
constexpr auto kCapWarningFor = std::chrono::milliseconds(3000);
// Lucide code points.
constexpr char32_t kOlympicsLoading = 0xE373;  // trophy
constexpr char32_t kOlympicsError = 0xE1AF;    // wifi-off
constexpr char32_t kOlympicsNotFound = 0xE4AD; // search-x
const QString kAllAreas = QStringLiteral("Todas");

void setChipTextColour(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color); // what a label inside a button reads
    label->setPalette(pal);
}
} // namespace

OlympicsStep::OlympicsStep(OnboardingController *controller, QWidget *parent)
    : StepPage(controller, parent), m_counter(new OlympiadCounterPill), m_search(new OnboardingSearchBox(QStringLiteral("Buscar por nome ou área"))),
      m_chips(new QWidget), m_chipFlow(new ui::FlowLayout(kChipGap, m_chips)), m_grid(new QWidget),
      m_gridLayout(new TileGridLayout(kOlympiadCardMaxWidth, kOlympiadCardHeight, kOlympiadGap, m_grid)), m_body(new QWidget), m_status(m_body)
{
    column()->addWidget(new StepHeader(QStringLiteral("Suas competições"), QStringLiteral("Em quais você vai brilhar?"),
                                       QStringLiteral("Marque as que quer treinar. O app monta questões e simulados em cima delas, "
                                                      "e dá para mudar depois."),
                                       m_counter));
    column()->addSpacing(kOlympicsBlockGap);
    column()->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Changes in case or outer spaces alone, such as "obi" becoming "OBI ", give the same
        // query and skip the filtering. olympiadPasses relies on this lower-cased, trimmed form.
        const QString query = text.toLower().trimmed();
        if (query == m_query)
            return;
        m_query = query;
        applyFilter();
    });
    column()->addSpacing(kOlympicsBlockGap);
    column()->addWidget(m_chips);
    column()->addSpacing(kOlympicsBlockGap);
    column()->addWidget(m_grid);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    column()->addWidget(m_body);
    start();
    // Loading comes last, when the counter, chips, grid and status that refresh and applyFilter
    // touch are all in place.
    fireAndForget(this->controller()->loadOlympics(), "onboarding olympiads");
}

void OlympicsStep::refresh()
{
    const int marked = int(controller()->data().selectedOlympics.size());
    m_counter->setCount(olympiadCounterText(marked), olympiadCounterColor(marked));
    QStringList ids;
    for (const Olympiad &o : controller()->olympiads())
        ids.append(o.id);
    // m_built forces the first build even for an empty list, whose ids would equal the empty
    // m_builtIds. Marking an olympiad leaves the ids as they are, so the cards survive it,
    // including one whose tap is still being handled; a reordered list counts as different and is
    // rebuilt.
    if (!m_built || ids != m_builtIds) {
        m_built = true;
        m_builtIds = ids;
        buildFromList();
    }
    const QStringList &chosen = controller()->data().selectedOlympics;
    // Applied on each refresh, since freshly built cards start unmarked and the controller's
    // choice may have changed under the existing ones.
    for (OlympiadCard *card : m_cards)
        card->setMarked(chosen.contains(card->olympiad().id));
    applyFilter();
}

void OlympicsStep::buildFromList()
{
    // Deleting a widget also takes it out of its layout, so the grid and the chip row need no
    // clearing of their own. The lists hold plain pointers and must be emptied along with the
    // widgets.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const auto &chip : m_chipList)
        delete chip.second;
    m_chipList.clear();

    for (const Olympiad &o : controller()->olympiads()) {
        auto *card = new OlympiadCard(o);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->setFixedHeight(kOlympiadCardHeight);
        // Copied for the handler, because o is a reference that ends with the loop while the card
        // can be tapped long after.
        const QString id = o.id;
        connect(card, &ChoiceSurface::tapped, this, [this, id] { toggle(id); });
        m_gridLayout->addWidget(card);
        m_cards.append(card);
    }
    const QStringList areas = olympiadAreaLabels(controller()->olympiads());
    // An area that is gone from the new list is dropped; kept, it would hide every card with no
    // chip marked to explain why.
    if (!areas.contains(m_area))
        m_area.clear();
    // A single area offers nothing to choose, so no chips are made. Two areas give three chips,
    // the one for all areas coming first.
    if (areas.size() >= 2) {
        for (const QString &label : QStringList{kAllAreas} + areas) {
            auto *text = new QLabel(label);
            text->setFont(ui::font(kAreaChipStyle));
            auto *chip = new ChoiceSurface(text, QMargins(ui::space::Px12, ui::space::Px6, ui::space::Px12, ui::space::Px6), kChipRadius,
                                           onboarding_palette::Purple);
            chip->setAccessibleLabel(label);
            connect(chip, &ChoiceSurface::tapped, this, [this, label] { chooseArea(label); });
            m_chipFlow->addWidget(chip);
            m_chipList.append({label, chip});
        }
    }
    m_chips->setVisible(!m_chipList.isEmpty());
}

void OlympicsStep::chooseArea(const QString &label)
{
    // An empty m_area means no area filter. Tapping the marked chip again clears it, just as the
    // chip for all areas does.
    m_area = (label == kAllAreas || label == m_area) ? QString() : label;
    applyFilter();
}

void OlympicsStep::toggle(const QString &id)
{
    // Success needs no drawing here, as refresh shows the new mark. A false result is answered
    // with the warning about the limit.
    if (controller()->toggleOlympic(id))
        return;
    // The warning replaces whatever toast is showing or waiting, so it reads at once.
    AppMessage::dismissAll();
    AppMessageOptions options;
    options.duration = kCapWarningFor;
    AppMessage::warning(this, kCapWarning, options);
    ++m_capWarnings;
}

void OlympicsStep::applyFilter()
{
    // Done before the early returns below, so the chips show the right choice even while the grid
    // is hidden.
    for (const auto &[label, chip] : m_chipList) {
        const bool marked = label == kAllAreas ? m_area.isEmpty() : label == m_area;
        chip->setSelected(marked);
        if (auto *text = chip->findChild<QLabel *>())
            setChipTextColour(text, marked ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody));
    }
    OnboardingController *c = controller();
    // Tested before the error, so a retry shows the loading message even if an earlier error is
    // still held. Both states hide the whole grid and leave the cards' own visibility for the next
    // pass that reaches the loop.
    if (c->isLoadingOlympics()) {
        m_grid->setVisible(false);
        showStatus(kOlympicsLoading, QStringLiteral("Carregando competições..."), false, true);
        return;
    }
    if (c->olympicsError()) {
        m_grid->setVisible(false);
        showStatus(kOlympicsError, *c->olympicsError(), true, false);
        return;
    }
    int shown = 0;
    for (OlympiadCard *card : m_cards) {
        const bool passes = olympiadPasses(card->olympiad(), m_query, m_area);
        card->setVisible(passes);
        shown += passes ? 1 : 0;
    }
    m_grid->setVisible(shown > 0);
    // With an empty query, nothing shown means the list itself is empty: m_area, when set, is the
    // label of at least one card, so an area alone never hides them all. That is why only a typed
    // query gets the message about the name.
    if (shown > 0)
        showStatus(0, QString(), false, false);
    else if (!m_query.isEmpty())
        showStatus(kOlympicsNotFound, QStringLiteral("Nenhuma competição com esse nome."), false, false);
    else
        showStatus(kOlympicsNotFound, QStringLiteral("Nenhuma competição disponível agora."), false, false);
}

void OlympicsStep::showStatus(char32_t icon, const QString &message, bool retry, bool busy)
{
    // Stays empty unless a retry is asked for, which only the error state does. The retry passes
    // true to loadOlympics, unlike the first load in the constructor.
    std::function<void()> onRetry;
    if (retry)
        onRetry = [this] { fireAndForget(controller()->loadOlympics(true), "onboarding olympiads"); };
    m_status.show(icon, message, std::move(onRetry), busy);
}

QStringList OlympicsStep::chipLabels() const
{
    QStringList labels;
    for (const auto &chip : m_chipList)
        labels.append(chip.first);
    return labels;
}

QString OlympicsStep::markedChip() const
{
    // Reads the selection applyFilter last set on the chips; the result is empty when there are
    // too few areas for chips.
    for (const auto &[label, chip] : m_chipList) {
        if (chip->isSelected())
            return label;
    }
    return {};
}

ChoiceSurface *OlympicsStep::chip(const QString &label) const
{
    // Null for an unknown label, and for every label while no chips are built.
    for (const auto &[l, chip] : m_chipList) {
        if (l == label)
            return chip;
    }
    return nullptr;
}

QList<OlympiadCard *> OlympicsStep::shownCards() const
{
    QList<OlympiadCard *> shown;
    for (OlympiadCard *card : m_cards) {
        // isHidden asks about the card's own state, whereas isVisible would be false for all cards
        // while the page or the grid is not on screen. The answer is thus the last filter result,
        // even under a loading or error message.
        if (!card->isHidden())
            shown.append(card);
    }
    return shown;
}

OlympiadCard *OlympicsStep::card(const QString &id) const
{
    // Searches filtered-out cards as well; null when no card has the id.
    for (OlympiadCard *card : m_cards) {
        if (card->olympiad().id == id)
            return card;
    }
    return nullptr;
}

} // namespace kelvra

#include "moc_olympics_step.cpp"
