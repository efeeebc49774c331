/*
 * Shows the states as tiles grouped by region and lets the user search, pick, clear or skip. The
 * picked state and the loaded list live in the controller: taps and buttons call it, and refresh()
 * reads its data back into the widgets. refresh() builds the sections when needed, marks the
 * picked tile and ends in applyQuery(), which is also what a change in the search box runs.
 * applyQuery() reorders and hides existing tiles instead of making new ones, so buildSections()
 * must have run for the current list first.
 */
#include "features/user/onboarding/steps/state_step.h"

#include "core/utils/search_fold.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "core/widgets/elided_label.h"
#include "features/user/onboarding/steps/state_regions.h"
#include "features/user/onboarding/steps/state_tile.h"
#include "features/user/onboarding/steps/tile_grid_layout.h"
#include "core/widgets/onboarding_palette.h"
#include "core/widgets/onboarding_search_box.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "features/user/onboarding/widgets/step_status.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kUfTileMaxWidth = 168;
constexpr int kUfTileHeight = 66;
constexpr int kUfTileGap = ui::space::Px8;
constexpr int kRegionGapAbove = 22;
constexpr int kRegionGapBelow = ui::space::Px10;
constexpr int kStateToolbarGap = ui::space::Px16;
constexpr int kStateHeaderGap = ui::space::Px20;
constexpr qreal kPickedRadius = ui::radius::Card;
constexpr double kPickedFill = 0.10;
constexpr double kPickedOutline = 0.35;
constexpr qreal kPickedIcon = 16;
constexpr ui::TextStyle kRegionText{10, ui::FontWeight::Bold, 1.6};
constexpr ui::TextStyle kPickedStyle{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSkipStyle{13, ui::FontWeight::SemiBold};
// Lucide code points.
constexpr char32_t kStatePin = 0xE111;      // map-pin
constexpr char32_t kStateClear = 0xE1B2;    // x
constexpr char32_t kStateSkip = 0xE073;     // chevrons-right
constexpr char32_t kStateError = 0xE1AF;    // wifi-off
constexpr char32_t kStateNotFound = 0xE4AD; // search-x
constexpr char32_t kStateLoading = 0xE111;
} // namespace

// Members are initialised in the order the header declares them, so m_body has to stay declared
// before m_bodyColumn and m_status, which both take it.
StateStep::StateStep(OnboardingController *controller, bool skippable, QWidget *parent)
    : StepPage(controller, parent), m_skippable(skippable), m_picked(new QWidget), m_pickedText(new ElidedLabel(QString())),
      m_clear(new QToolButton), m_skip(new QPushButton(QStringLiteral("Pular, escolho depois"))),
      m_search(new OnboardingSearchBox(QStringLiteral("Buscar estado ou sigla"))), m_body(new QWidget),
      m_bodyColumn(new QVBoxLayout(m_body)), m_status(m_body)
{
    column()->addWidget(new StepHeader(QStringLiteral("Opcional"), QStringLiteral("Por qual estado você compete?"),
                                       QStringLiteral("Você entra no ranking do seu estado. Se preferir, pode pular e escolher depois.")));
    column()->addSpacing(kStateHeaderGap);

    m_picked->setObjectName(QStringLiteral("pickedState"));
    m_picked->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the border and fill are not inherited by the label
    // and the button inside it.
    m_picked->setStyleSheet(QStringLiteral("#pickedState { background: %1; border: 1px solid %2; border-radius: %3px; }")
                                .arg(QColor(onboarding_palette::Gold.withAlpha(kPickedFill)).name(QColor::HexArgb),
                                     QColor(onboarding_palette::Gold.withAlpha(kPickedOutline)).name(QColor::HexArgb))
                                .arg(kPickedRadius));
    auto *pickedRow = new QHBoxLayout(m_picked);
    pickedRow->setContentsMargins(ui::space::Px12, ui::space::Px8, ui::space::Px8, ui::space::Px8);
    pickedRow->setSpacing(ui::space::Px8);
    auto *pin = new ui::IconGlyphView(ui::IconGlyph{kStatePin, kPickedIcon, onboarding_palette::Gold});
    pin->setFixedSize(int(kPickedIcon), int(kPickedIcon));
    pickedRow->addWidget(pin);
    m_pickedText->setFont(ui::font(kPickedStyle));
    QPalette pal = m_pickedText->palette();
    pal.setColor(QPalette::WindowText, onboarding_palette::Gold);
    m_pickedText->setPalette(pal);
    pickedRow->addWidget(m_pickedText, 1);
    m_clear->setIcon(ui::IconGlyph{kStateClear, kPickedIcon, onboarding_palette::Gold}.icon());
    m_clear->setToolTip(QStringLiteral("Tirar estado"));
    m_clear->setAccessibleName(QStringLiteral("Tirar estado"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    pickedRow->addWidget(m_clear);
    // The explicit this-> is needed because the constructor's parameter, also called controller,
    // hides the method of that name.
    connect(m_clear, &QToolButton::clicked, this, [this] { this->controller()->clearState(); });
    column()->addWidget(m_picked);

    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setFont(ui::font(kSkipStyle));
    m_skip->setIcon(ui::IconGlyph{kStateSkip, kPickedIcon, onboarding_palette::PurpleLight}.icon());
    m_skip->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 4px 0; }")
                              .arg(QColor(onboarding_palette::PurpleLight).name()));
    connect(m_skip, &QPushButton::clicked, this, [this] { this->controller()->nextPage(); });
    column()->addWidget(m_skip, 0, Qt::AlignLeft);
    column()->addSpacing(kStateToolbarGap);

    column()->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString query = searchFolded(text);
        // Edits that fold to the same query change nothing in the list, so the reordering is
        // skipped.
        if (query == m_query)
            return;
        m_query = query;
        applyQuery();
    });

    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(0);
    column()->addWidget(m_body);
    // Kept last, when all the widgets and connections that refresh() and applyQuery() use are in
    // place.
    start();
}

// Gives the whole sentence even when the label shows it shortened. After the state is cleared it
// still returns the last text, because refresh() writes it only while a state is picked.
QString StateStep::pickedText() const
{
    return m_pickedText->fullText();
}

void StateStep::refresh()
{
    const OnboardingData &data = controller()->data();
    // An empty code counts as no pick, just like a missing one.
    const bool picked = data.stateCode && !data.stateCode->isEmpty();
    m_picked->setVisible(picked);
    if (picked) {
        m_pickedText->setFullText(QStringLiteral("Competindo por ") + data.state.value_or(QString()) + QStringLiteral(" (")
                                  + *data.stateCode + QStringLiteral(")"));
    }
    // Skipping is offered only while nothing is picked, and not at all on a page created as not
    // skippable.
    m_skip->setVisible(!picked && m_skippable);

    // m_builtFor starts at -1, which no list size equals, so the first refresh builds even for an
    // empty list. Later refreshes with the same size keep the tiles and only update their marks.
    if (controller()->states().size() != m_builtFor)
        buildSections();
    for (const Section &section : m_sections) {
        // The picked test comes first in the condition, so the code is dereferenced only when
        // there is one.
        for (StateTile *tile : section.tiles)
            tile->setMarked(picked && tile->state().sigla == *data.stateCode);
    }
    // Runs on every refresh: freshly built boxes are not in the column yet, and the loading or
    // error state may have changed.
    applyQuery();
}

void StateStep::buildSections()
{
    // Deleting a box also deletes its label and tiles and takes it out of the column. The list is
    // cleared right after, so no section keeps a dead pointer.
    for (const Section &section : m_sections)
        delete section.box;
    m_sections.clear();
    m_builtFor = int(controller()->states().size());
    // The empty query passes every state, so each gets a tile whatever is typed in the search;
    // applyQuery() does the hiding. The boxes have no parent until applyQuery() puts them in the
    // column.
    for (const StateGroup &group : groupStates(controller()->states(), QString())) {
        Section section{group.label, new QWidget, nullptr, {}};
        auto *box = new QVBoxLayout(section.box);
        box->setContentsMargins(0, kRegionGapAbove, 0, 0);
        box->setSpacing(0);
        auto *label = new QLabel(group.label.toUpper());
        label->setFont(ui::font(kRegionText));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ui::color::TextMuted);
        label->setPalette(pal);
        box->addWidget(label);
        box->addSpacing(kRegionGapBelow);
        auto *grid = new TileGridLayout(kUfTileMaxWidth, kUfTileHeight, kUfTileGap);
        box->addLayout(grid);
        section.grid = grid;
        for (const BrazilianState &state : group.states) {
            auto *tile = new StateTile(state);
            tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            tile->setFixedHeight(kUfTileHeight);
            grid->addWidget(tile);
            // The state is captured by value because the groups exist only during this loop, while
            // taps come later. Tapping the picked state clears it, and tapping another replaces
            // it.
            connect(tile, &ChoiceSurface::tapped, this, [this, state] {
                if (this->controller()->data().stateCode == state.sigla)
                    this->controller()->clearState();
                else
                    this->controller()->setState(state.nome, state.sigla);
            });
            section.tiles.append(tile);
        }
        m_sections.append(section);
    }
}

// Loading is tested before the error, so a retry shows as loading even if the earlier error is
// still set. Both cases hide all sections but keep them built, ready for the list to come back.
void StateStep::applyQuery()
{
    OnboardingController *c = controller();
    if (c->isLoadingStates()) {
        showStatus(kStateLoading, QStringLiteral("Carregando estados..."), false, true);
    } else if (c->statesError()) {
        showStatus(kStateError, *c->statesError(), true, false);
    } else {
        const QList<StateGroup> groups = groupStates(c->states(), m_query);
        if (groups.isEmpty())
            showStatus(kStateNotFound, QStringLiteral("Nenhum estado com esse nome."), false, false);
        else
            showStatus(0, QString(), false, false);
        // The sections in the order of the passing groups, their tiles in the group's
        // order; the rest hidden.
        int at = 0;
        for (const StateGroup &group : groups) {
            for (Section &section : m_sections) {
                if (section.label != group.label)
                    continue;
                // The boxes already placed fill positions 0 to at - 1 and this one is not among
                // them, so taking it out leaves the insert position valid. Three passing groups
                // end up at 0, 1 and 2, with the other boxes behind them.
                m_bodyColumn->removeWidget(section.box);
                m_bodyColumn->insertWidget(at++, section.box);
                orderTiles(section, group.states);
            }
        }
        // Visibility is set after the placing above, so a box has its parent before it is shown.
        // stateMatches() is also the test groupStates() uses, so a region left without passing
        // tiles hides its heading too.
        for (const Section &section : m_sections) {
            bool any = false;
            for (StateTile *tile : section.tiles) {
                const bool passes = stateMatches(tile->state(), m_query);
                tile->setVisible(passes);
                any = any || passes;
            }
            section.box->setVisible(any);
        }
        return;
    }
    for (const Section &section : m_sections)
        section.box->setVisible(false);
}

// With tiles A, B, C and C leading, the result is C, A, B. Once the search is emptied every state
// leads in the order of the loaded list, which undoes earlier reordering.
void StateStep::orderTiles(Section &section, const QList<BrazilianState> &leading)
{
    QList<StateTile *> ordered;
    for (const BrazilianState &state : leading) {
        for (StateTile *tile : std::as_const(section.tiles)) {
            // The contains() check adds a tile once even if its code turns up twice.
            if (tile->state().sigla == state.sigla && !ordered.contains(tile))
                ordered.append(tile);
        }
    }
    // Tiles the query hides keep their places behind the shown ones.
    for (StateTile *tile : std::as_const(section.tiles)) {
        if (!ordered.contains(tile))
            ordered.append(tile);
    }
    // Most useful on plain refreshes, where the order is unchanged and the grid need not be
    // touched.
    if (ordered == section.tiles)
        return;
    section.tiles = ordered;
    // Every tile is taken out and added again, not just the moved ones, so that the grid follows
    // the new order from its first tile on.
    for (StateTile *tile : std::as_const(ordered)) {
        section.grid->removeWidget(tile);
        section.grid->addWidget(tile);
    }
}

void StateStep::showStatus(char32_t icon, const QString &message, bool retry, bool busy)
{
    // Stays empty unless a retry is asked for; only the loading error asks for one, and its action
    // starts loadStates() without waiting for the result.
    std::function<void()> onRetry;
    if (retry)
        onRetry = [this] { fireAndForget(controller()->loadStates(), "onboarding states"); };
    m_status.show(icon, message, std::move(onRetry), busy);
}

QList<QPair<QString, QStringList>> StateStep::shownGroups() const
{
    // Walks the column and not m_sections, which keeps the order of building while applyQuery()
    // moves the boxes.
    QList<QPair<QString, QStringList>> shown;
    for (int i = 0; i < m_bodyColumn->count(); ++i) {
        QWidget *w = m_bodyColumn->itemAt(i)->widget();
        for (const Section &section : m_sections) {
            // isHidden() reports what applyQuery() set on the box itself, so the answer is right
            // even while the page is not on screen.
            if (section.box != w || section.box->isHidden())
                continue;
            QStringList codes;
            for (StateTile *tile : section.tiles) {
                if (!tile->isHidden())
                    codes.append(tile->state().sigla);
            }
            shown.append({section.label, codes});
        }
    }
    return shown;
}

// Finds tiles the query hides as well, by the exact code, and returns null if there is none. The
// pointer lasts only until the sections are next rebuilt.
StateTile *StateStep::tileFor(const QString &sigla) const
{
    for (const Section &section : m_sections) {
        for (StateTile *tile : section.tiles) {
            if (tile->state().sigla == sigla)
                return tile;
        }
    }
    return nullptr;
}

} // namespace kelvra

#include "moc_state_step.cpp"
