/*
 * Builds the card for a proposed study cycle plan: a title by the plan's kind, the rationale,
 * chips that sum up its content, what is still missing, and a button for the review. Everything is
 * created in the constructor with sizes taken from a Responsive, so a later change of scale needs
 * a new card. canApply() is read once and decides the badge, the accessible description and the
 * button alike. The card changes no plan itself; it hands the review callback to its button.
 * paintEvent only draws the rounded box behind the children.
 */
#include "features/screens/ai/widgets/ai_study_cycle_plan_card.h"

#include "core/utils/counted_word.h"

#include "core/utils/responsive.h"
#include "features/screens/ai/widgets/ai_card_parts.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_pill.h"
#include "features/screens/study_cycle/widgets/study_cycle_plan_sheet.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kAiPlanBorder = 0.35;
constexpr qreal kAiPlanRadius = ui::radius::Px16;

// Layout margins and gaps take whole pixels. Rounding to the nearest keeps them closer to the
// scale than a plain cast: 15.6 gives 16, not 15.
int scaled(const Responsive &r, double px)
{
    return int(std::lround(r.space(px)));
}

// The header: the plan icon, the kind's title and "Pronto".
QWidget *planHeader(const QString &title, bool ready, const Responsive &r, QWidget **badge, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(scaled(r, 8));
    row->addWidget(new AiIconBox(ai_icon::StudyCycle, r.icon(16), r.icon(16), ui::color::Accent, Qt::transparent, header));
    // The stretch lets the title take the spare width and keeps the badge at the right edge.
    row->addWidget(new ui::TextBlockView(title, {r.text(13), ui::FontWeight::Bold}, ui::color::TextPrimary, 1, header), 1);
    if (ready) {
        *badge = new AiPill(QStringLiteral("Pronto"),
                            {.text = {r.text(10), ui::FontWeight::SemiBold},
                             .textColor = ui::color::Success,
                             .fill = ui::color::Success.withAlpha(0.16),
                             .border = ui::color::Success.withAlpha(0.4),
                             .padH = scaled(r, 8),
                             .padV = scaled(r, 3)},
                            header);
        // *badge is written only on this path; when the plan is not ready, the caller's pointer
        // keeps the value it had.
        row->addWidget(*badge, 0, Qt::AlignVCenter);
    }
    return header;
}
} // namespace

// A group gives its label even when it is empty, while the counts appear only above zero. A group
// with 3 subjects and no topics, plus 1 applicable change, gives three chips: label, subjects,
// change. A plan without group or applicable changes gives an empty list.
QStringList aiPlanChipTexts(const StudyCyclePlan &plan)
{
    QStringList texts;
    if (plan.group) {
        texts << plan.group->label;
        if (!plan.group->subjects.isEmpty())
            texts << counted(plan.group->subjects.size(), QStringLiteral("matéria"), QStringLiteral("matérias"));
        if (const int topics = plan.group->topicCount(); topics > 0)
            texts << counted(topics, QStringLiteral("conteúdo"), QStringLiteral("conteúdos"));
    }
    if (const qsizetype changes = plan.applicableChanges().size(); changes > 0)
        texts << counted(changes, QStringLiteral("ajuste"), QStringLiteral("ajustes"));
    return texts;
}

AiStudyCyclePlanCard::AiStudyCyclePlanCard(StudyCyclePlan plan, std::function<void()> onReviewCyclePlan,
                                           const QWidget *context, QWidget *parent)
    : QWidget(parent), m_plan(std::move(plan))
{
    // The scale comes from context, which may be another widget than the parent; r is used up
    // within the constructor. The corner radii and the border are not scaled with it.
    const Responsive r(context);
    const bool canApply = m_plan.canApply();
    // The title comes from the plan sheet's own function, so the wording for each kind is kept in
    // one place.
    const QString title = StudyCyclePlanSheet::titleFor(m_plan.kind);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    ui::setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(title);
    setAccessibleDescription(canApply ? QStringLiteral("Pronto") : QString());

    auto *column = new QVBoxLayout(this);
    const int pad = scaled(r, 14);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    // m_ready here is the badge widget, not a flag; it is set only when the plan can be applied.
    column->addWidget(planHeader(title, canApply, r, &m_ready, this));
    column->addSpacing(scaled(r, 10));
    column->addWidget(
        new ui::TextBlockView(m_plan.rationale, {r.text(12), ui::FontWeight::Regular, 0, 1.45}, ui::color::TextBody, 0, this));

    const QStringList chips = aiPlanChipTexts(m_plan);
    // This holds exactly when chips has an entry: a group always gives its label, and applicable
    // changes give their count. A new sort of chip in aiPlanChipTexts that can appear without
    // either would need this condition widened, or it would not be shown.
    if (m_plan.group || !m_plan.applicableChanges().isEmpty()) {
        column->addSpacing(scaled(r, 10));
        auto *chipBox = new QWidget(this);
        auto *flow = new ui::FlowLayout(scaled(r, 6), chipBox);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &text : chips) {
            auto *chip = new AiPill(text,
                                    {.text = {r.text(10), ui::FontWeight::Medium},
                                     .textColor = ui::color::AccentLight,
                                     .fill = ui::color::Accent.withAlpha(0.12),
                                     .padH = scaled(r, 8),
                                     .padV = scaled(r, 4),
                                     .radius = ui::radius::Control},
                                    chipBox);
            flow->addWidget(chip);
            // m_chips only points at the pills; chipBox, their parent, owns them.
            m_chips << chip;
        }
        column->addWidget(chipBox);
    }
    // Shown whether or not the plan can be applied, so this line and the button can appear
    // together. Like the other optional blocks, it adds its own gap first, and a block left out
    // leaves no space.
    if (!m_plan.missingContext.isEmpty()) {
        column->addSpacing(scaled(r, 10));
        auto *missing = new ui::TextBlockView(QStringLiteral("Falta: ") + m_plan.missingContext.join(QStringLiteral(", ")),
                                              {r.text(11), ui::FontWeight::Regular}, ui::color::TextMuted, 0, this);
        m_missing = missing;
        column->addWidget(missing);
    }
    // The busy flag is a fixed false, as this card has no state for work in progress; busyFill
    // therefore just repeats the normal fill.
    if (canApply) {
        column->addSpacing(scaled(r, 12));
        m_button = new AiCardButton(QStringLiteral("Revisar e aplicar"),
                                    {.fill = ui::color::Accent,
                                     .busyFill = ui::color::Accent,
                                     .content = ui::color::TextPrimary,
                                     .icon = ai_icon::Review,
                                     .iconPx = r.icon(16),
                                     .text = {r.text(13), ui::FontWeight::SemiBold},
                                     .height = scaled(r, 42)},
                                    false, std::move(onReviewCyclePlan), this);
        column->addWidget(m_button);
    }
}

int AiStudyCyclePlanCard::heightForWidth(int width) const
{
    // The height comes from the layout set in the constructor, so it takes in whichever optional
    // blocks were added there.
    return layout()->heightForWidth(width);
}

QSize AiStudyCyclePlanCard::sizeHint() const
{
    return layout()->sizeHint();
}

void AiStudyCyclePlanCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that a thin border centred on the edge is not cut off by the
    // widget: at height 200 it runs from 0.5 to 199.5. With no header tint to clip, a single call
    // can fill and outline the box.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(ui::color::Accent.withAlpha(kAiPlanBorder)), ui::space::Hairline));
    p.setBrush(QColor(ui::color::Surface));
    p.drawRoundedRect(box, kAiPlanRadius, kAiPlanRadius);
}

} // namespace kelvra

#include "moc_ai_study_cycle_plan_card.cpp"
