/*
 * Builds the card for a proposed mock exam, once, in the constructor: a change of draft, state or
 * creating flag needs a new card. Readiness is settled first, because the badge, the accessible
 * description, the border and the button depend on it. The free functions turn the draft into
 * texts, and the chip widgets and aiDraftChipTexts draw on the same list. The child widgets hold
 * the content, while paintEvent draws the surface, header tint and border behind them, using the
 * header's place in the layout.
 */
#include "features/screens/ai/widgets/ai_simulation_draft_card.h"

#include "features/screens/ai/widgets/ai_card_parts.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_pill.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kDraftRadius = ui::radius::Px16;
constexpr int kDraftPad = ui::space::Px14;
constexpr int kDraftChipGap = ui::space::Px8;
constexpr double kDraftReadyBorder = 0.35;
constexpr double kDraftHeaderTint = 0.06;

AiPillStyle draftChipStyle(ui::IconRef icon)
{
    return {.text = {10, ui::FontWeight::Regular},
            .textColor = ui::color::TextBody,
            .fill = ui::color::Hairline,
            .icon = icon,
            .iconPx = 11,
            .iconColor = ui::color::TextBody};
}

AiPillStyle readyPillStyle()
{
    return {.text = {10, ui::FontWeight::SemiBold},
            .textColor = ui::color::Success,
            .fill = ui::color::Success.withAlpha(0.16),
            .border = ui::color::Success.withAlpha(0.4),
            .padH = ui::space::Px8,
            .padV = ui::space::Px3};
}

// A value that is set but empty counts as absent, so that no chip appears with an icon and no
// text.
bool presentText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}
} // namespace

std::optional<QString> aiDifficultyLabel(const std::optional<QString> &difficulty)
{
    if (!difficulty || difficulty->isEmpty())
        return std::nullopt;
    const QString lower = difficulty->toLower();
    if (lower == QLatin1String("easy"))
        return QStringLiteral("Fácil");
    if (lower == QLatin1String("medium"))
        return QStringLiteral("Médio");
    if (lower == QLatin1String("hard"))
        return QStringLiteral("Difícil");
    return lower;
}

// The two sources are not combined: a state with readyToCreate false makes the card not ready even
// when draft.ready is true.
bool aiDraftReady(const SimulationDraft &draft, const std::optional<SimulationState> &state)
{
    return state ? state->readyToCreate : draft.ready;
}

// Chosen apart from readiness, and nothing here ties the two together: a ready card can still list
// missing items, and then shows both the note and the button.
QStringList aiDraftMissing(const SimulationDraft &draft, const std::optional<SimulationState> &state)
{
    return state ? state->missingContext : draft.missingContext;
}

namespace {
// Text and icon travel together, so the card's pills and the list of texts cannot differ in order
// or number.
struct DraftChip {
    QString text;
    ui::IconRef icon;
};

// Absent details leave no gap in the list, and a question count of 0 or less adds no chip. The
// mode chip is added in every case, so the list is never empty.
QList<DraftChip> draftChips(const SimulationDraft &draft)
{
    QList<DraftChip> chips;
    if (draft.questionCount > 0)
        chips.push_back({QString::number(draft.questionCount) + QStringLiteral(" questões"), ai_icon::Questions});
    if (presentText(draft.subject))
        chips.push_back({*draft.subject, ai_icon::Subject});
    if (presentText(draft.topic))
        chips.push_back({*draft.topic, ai_icon::Topic});
    if (presentText(draft.olympiad))
        chips.push_back({*draft.olympiad, ai_icon::Olympiad});
    if (const auto difficulty = aiDifficultyLabel(draft.difficulty))
        chips.push_back({*difficulty, ai_icon::Difficulty});
    // The comparison is exact: an empty mode, or "Individual" with a capital, gives "Multiplayer".
    const bool individual = draft.mode == QLatin1String("individual");
    chips.push_back({individual ? QStringLiteral("Individual") : QStringLiteral("Multiplayer"),
                     individual ? ai_icon::Person : ai_icon::Group});
    return chips;
}

// The header: the icon square, the title over the source, and "Pronto" when ready.
QWidget *draftHeader(const SimulationDraft &draft, bool ready, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kDraftPad, ui::space::Px12, kDraftPad, ui::space::Px12);
    row->setSpacing(ui::space::Px10);
    row->addWidget(new AiIconBox(ai_icon::Sparkle, 32, 16, ui::color::Gold, ui::color::Gold.withAlpha(0.14), header));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    // The constructor uses the same fallback for the accessible name; change both together.
    const QString title = draft.title.isEmpty() ? QStringLiteral("Proposta de Simulado") : draft.title;
    texts->addWidget(new ui::TextBlockView(title, {14, ui::FontWeight::Bold}, ui::color::TextPrimary, 1, header));
    texts->addWidget(new ui::TextBlockView(draft.sourceLabel, {11, ui::FontWeight::Regular}, ui::color::TextMuted, 1, header));
    // The stretch gives the texts all spare width, which pushes the badge to the right edge.
    row->addLayout(texts, 1);
    if (ready)
        row->addWidget(new AiPill(QStringLiteral("Pronto"), readyPillStyle(), header), 0, Qt::AlignVCenter);
    return header;
}
} // namespace

QStringList aiDraftChipTexts(const SimulationDraft &draft)
{
    QStringList texts;
    for (const DraftChip &chip : draftChips(draft))
        texts << chip.text;
    return texts;
}

// m_ready is worked out from m_draft, not from the parameter, which has been moved from by then.
// This relies on m_draft being declared before m_ready in the class.
AiSimulationDraftCard::AiSimulationDraftCard(SimulationDraft draft, std::optional<SimulationState> state,
                                             bool isCreatingSimulation, std::function<void()> onCreateSimulation,
                                             QWidget *parent)
    : QWidget(parent), m_draft(std::move(draft)), m_ready(aiDraftReady(m_draft, state))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    ui::setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(m_draft.title.isEmpty() ? QStringLiteral("Proposta de Simulado") : m_draft.title);
    setAccessibleDescription(m_ready ? QStringLiteral("Pronto") : QString());

    auto *column = new QVBoxLayout(this);
    // Without outer margins the header spans the card's full width, so its tint and dividing line
    // reach the edges; header and body bring their own padding.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = draftHeader(m_draft, m_ready, this);
    column->addWidget(m_header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(kDraftPad, kDraftPad, kDraftPad, kDraftPad);
    // Spacing is 0 because each optional block adds its own gap, and a block left out leaves none
    // behind. The summary can put its gap after itself, since the chip box always follows.
    body->setSpacing(0);
    if (!m_draft.summary.isEmpty()) {
        body->addWidget(new ui::TextBlockView(m_draft.summary, {14, ui::FontWeight::Regular, 0, 1.5}, ui::color::TextBody, 0, this));
        body->addSpacing(ui::space::Px12);
    }
    auto *chipBox = new QWidget(this);
    auto *flow = new ui::FlowLayout(kDraftChipGap, chipBox);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const DraftChip &chip : draftChips(m_draft)) {
        auto *pill = new AiPill(chip.text, draftChipStyle(chip.icon), chipBox);
        flow->addWidget(pill);
        // The pills belong to chipBox, their parent; m_chips only points at them.
        m_chips << pill;
    }
    body->addWidget(chipBox);
    const QStringList missing = aiDraftMissing(m_draft, state);
    if (!missing.isEmpty()) {
        body->addSpacing(ui::space::Px12);
        m_missing = new AiNoteBox(QStringLiteral("Ainda preciso saber: ") + missing.join(QStringLiteral(", ")),
                                  {.icon = ai_icon::Missing,
                                   .iconPx = 13,
                                   .color = ui::color::Gold,
                                   .fill = ui::color::Gold.withAlpha(0.08),
                                   .border = ui::color::Gold.withAlpha(0.25)},
                                  this);
        body->addWidget(m_missing);
    }
    // Both conditions are needed, so a card without a callback shows no button even when ready.
    // The test has to come before the callback is moved into the button.
    if (m_ready && onCreateSimulation) {
        body->addSpacing(ui::space::Px14);
        // While the exam is being created, the progress text replaces even the draft's own label.
        const QString label = isCreatingSimulation ? QStringLiteral("Criando simulado...")
                                                   : m_draft.buttonLabel.value_or(QStringLiteral("Criar simulado"));
        m_button = new AiCardButton(label,
                                    {.fill = ui::color::Gold,
                                     .busyFill = ui::color::Gold.withAlpha(0.5),
                                     .content = ui::color::PageBackground,
                                     .icon = ai_icon::Sparkle},
                                    isCreatingSimulation, std::move(onCreateSimulation), this);
        body->addWidget(m_button);
    }
    column->addLayout(body);
}

int AiSimulationDraftCard::heightForWidth(int width) const
{
    // The constructor installs the layout and nothing here replaces it, so layout() is not null.
    return layout()->heightForWidth(width);
}

QSize AiSimulationDraftCard::sizeHint() const
{
    return layout()->sizeHint();
}

void AiSimulationDraftCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void AiSimulationDraftCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a pen of up to one pixel, centred on the path, inside the widget:
    // at width 300 the path runs from 0.5 to 299.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kDraftRadius, kDraftRadius);
    p.fillPath(shape, QColor(ui::color::Surface));
    // The clip gives the square header fill the card's rounded top corners. It must be lifted
    // before the border is drawn, or the outer half of the stroke would be cut away; the border
    // comes last so that the tint does not cover it.
    p.save();
    p.setClipPath(shape);
    // QRect::bottom() is the last row inside, one less than the edge. A header 56 px high at y = 0
    // has bottom 55, so the tint ends at 56 and the dividing line fills the row from 55 to 56.
    const QRectF header(0, 0, width(), m_header->geometry().bottom() + 1);
    p.fillRect(header, QColor(ui::color::Gold.withAlpha(kDraftHeaderTint)));
    p.fillRect(QRectF(0, header.bottom() - 1, width(), 1), ui::color::Hairline);
    p.restore();
    p.setPen(QPen(m_ready ? QColor(ui::color::Gold.withAlpha(kDraftReadyBorder)) : QColor(ui::color::Outline),
                  ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

} // namespace kelvra

#include "moc_ai_simulation_draft_card.cpp"
