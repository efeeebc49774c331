/*
 * Lays out an assistant reply beside its avatar and keeps it current while it is being processed.
 * pieceMask turns a message into a set of bits, and build(), called once from the constructor,
 * creates the widget for each set bit; absent pieces leave their pointers null. updateInPlace
 * compares the masks of the old and the new message to decide whether the widgets can stay. The
 * avatar shows a spinner while the reply is processing and a sparkle otherwise.
 */
#include "features/screens/ai/widgets/chat_assistant_bubble.h"

#include "core/app/app_paths.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_markdown_content.h"
#include "features/screens/ai/widgets/ai_permission_card.h"
#include "features/screens/ai/widgets/ai_process_timeline.h"
#include "features/screens/ai/widgets/ai_reply_artifacts.h"
#include "features/screens/ai/widgets/ai_simulation_draft_card.h"
#include "features/screens/ai/widgets/ai_study_cycle_plan_card.h"
#include "features/screens/ai/widgets/chat_bubble_actions.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kAssistantAvatarGap = ui::space::Px10;
constexpr int kAssistantTimelineBelow = ui::space::Px10;
constexpr int kAssistantArtifactsAbove = ui::space::Px12;
constexpr int kAssistantCardAbove = ui::space::Px14;
constexpr qreal kAvatarRadius = ui::radius::Px8;
constexpr int kAvatarIcon = 16;
constexpr qreal kAvatarSpinner = 14;
constexpr qreal kAvatarSpinnerStroke = 2;
constexpr int kAvatarDarker = 140; // the gradient's far end, QColor::darker's factor
constexpr auto kAvatarTurn = std::chrono::milliseconds(900);

// One bit per piece, combined by pieceMask. Comparing two masks tells whether two states of a
// message need the same widgets.
enum AssistantPiece : int {
    pieceTimeline = 1 << 0,
    pieceText = 1 << 1,
    pieceArtifacts = 1 << 2,
    pieceDraft = 1 << 3,
    piecePermission = 1 << 4,
    piecePlan = 1 << 5,
    pieceActions = 1 << 6,
};

// Shared by build() and updateInPlace, so the timeline gets the same fields on creation and on
// each update.
AiProcessTimelineInput timelineInput(const ChatMessage &m)
{
    return {m.steps, m.isProcessing, m.thinkingMs, m.autoLevelLabel};
}

// A gap as a widget, which unlike layout spacing can be hidden and be recognised by its pointer in
// pieces().
QWidget *assistantSpacer(int height, QWidget *parent)
{
    auto *gap = new QWidget(parent);
    gap->setFixedHeight(height);
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return gap;
}

} // namespace

AiAvatar::AiAvatar(bool processing, QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("Kelvra AI"));
    setProcessing(processing);
}

void AiAvatar::setProcessing(bool processing)
{
    // A repeated true leaves a running spinner alone, so it does not jump back to its start; if
    // the animation is not running, true starts it again. A repeated false has nothing to do.
    if (processing == m_processing && (m_spin.animating() || !processing))
        return;
    m_processing = processing;
    if (processing)
        m_spin.start([this] { update(); }, 0, 1, kAvatarTurn, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_spin.stop();
    update();
}

void AiAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    const QColor purple = ui::color::Accent;
    fill.setColorAt(0, ui::color::AccentLight.color());
    fill.setColorAt(1, purple.darker(kAvatarDarker));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, kAvatarRadius, kAvatarRadius);
    if (m_processing) {
        const QRectF ring(r.center() - QPointF(kAvatarSpinner, kAvatarSpinner) / 2, QSizeF(kAvatarSpinner, kAvatarSpinner));
        QPen pen(ui::color::TextPrimary.color(), kAvatarSpinnerStroke);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock, so the
        // minus sign turns the arc clockwise. At value 0.25 it starts at -90 degrees (-1440), and
        // the span of 270 degrees leaves a quarter open.
        p.drawArc(ring, int(-m_spin.value() * 360 * 16), 270 * 16);
        return;
    }
    const QPixmap icon = ui::TintedSvg::pixmap(AppPaths::asset(QStringLiteral("icons/sparkles.svg")),
                                               QSize(kAvatarIcon, kAvatarIcon), ui::color::TextPrimary, devicePixelRatioF());
    const QRectF iconBox(r.center().x() - kAvatarIcon / 2.0, r.center().y() - kAvatarIcon / 2.0, kAvatarIcon, kAvatarIcon);
    if (!icon.isNull())
        p.drawPixmap(iconBox.topLeft(), icon);
    else // without the packed artwork, the sparkle glyph of the chat's icon table
        ui::IconGlyph::of(ai_icon::Sparkle, kAvatarIcon, ui::color::TextPrimary).paint(p, iconBox);
}

bool AiAssistantBubble::canCopy(const ChatMessage &message)
{
    // Text of white space alone counts as empty, here and in pieceMask.
    return !message.isProcessing && !message.content.trimmed().isEmpty();
}

bool AiAssistantBubble::hasArtifacts(const ChatMessage &message, const ChatBubbleInputs &inputs)
{
    return inputs.showArtifacts && (!message.insightCards.isEmpty() || !message.suggestedRoutes.isEmpty());
}

bool AiAssistantBubble::permissionCleared(const ChatMessage &message)
{
    // No request at all counts as cleared. A request without an outcome, or with one other than
    // exactly "granted", holds the plan back.
    return !message.permission || (message.permissionOutcome && *message.permissionOutcome == QLatin1String("granted"));
}

bool AiAssistantBubble::hasCyclePlan(const ChatMessage &message, const ChatBubbleInputs &inputs)
{
    return inputs.showCyclePlan && message.studyCyclePlan.has_value() && permissionCleared(message);
}

AiAssistantBubble::AiAssistantBubble(ChatMessage message, ChatBubbleInputs inputs, AiLayout layout, QWidget *parent)
    : QWidget(parent), m_message(std::move(message)), m_inputs(std::move(inputs)), m_layout(layout)
{
    setObjectName(QStringLiteral("AiAssistantBubble"));
    setAccessibleName(QStringLiteral("Resposta da Kelvra AI"));
    build();
}

// Only the message varies between calls, since inputs and layout stay as the constructor set them.
// A processing reply with just steps and text gives 1 + 2 = 3; once it is finished on the wide
// layout the actions add 64 and it becomes 67.
int AiAssistantBubble::pieceMask(const ChatMessage &m) const
{
    int mask = 0;
    const bool text = !m.content.trimmed().isEmpty();
    if (!m.steps.isEmpty())
        mask |= pieceTimeline;
    if (text)
        mask |= pieceText;
    if (hasArtifacts(m, m_inputs))
        mask |= pieceArtifacts;
    if (m_inputs.showSimulationDraft && m.simulationDraft)
        mask |= pieceDraft;
    if (m.permission)
        mask |= piecePermission;
    if (hasCyclePlan(m, m_inputs))
        mask |= piecePlan;
    if (canCopy(m) && isWide(m_layout))
        mask |= pieceActions;
    return mask;
}

void AiAssistantBubble::build()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kAssistantAvatarGap);
    m_avatar = new AiAvatar(m_message.isProcessing, this);
    auto *avatarColumn = new QVBoxLayout;
    avatarColumn->setContentsMargins(0, AiAvatar::kTopOffset, 0, 0);
    avatarColumn->addWidget(m_avatar);
    // The stretch keeps the avatar at the top while the reply grows beside it.
    avatarColumn->addStretch(1);
    row->addLayout(avatarColumn);

    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    row->addLayout(m_column, 1);

    const ChatMessage &m = m_message;
    // The mask has already checked the optionals: the dereferences of draft, permission and plan
    // below rely on pieceMask testing for their presence.
    const int mask = pieceMask(m);
    if (mask & pieceTimeline) {
        m_timeline = new AiProcessTimeline(this);
        m_timeline->setAccessibleName(QStringLiteral("Etapas da resposta"));
        m_timeline->setInput(timelineInput(m));
        m_column->addWidget(m_timeline);
        m_timelineGap = assistantSpacer(kAssistantTimelineBelow, this);
        // With steps but no text yet, the gap is present and hidden. The first text changes the
        // mask, so updateInPlace refuses it and the gap need not be toggled later.
        m_timelineGap->setVisible(mask & pieceText);
        m_column->addWidget(m_timelineGap);
    }
    if (mask & pieceText) {
        m_content = new AiMarkdownContent(m.content, this);
        m_column->addWidget(m_content);
    }
    if (mask & pieceArtifacts) {
        m_column->addSpacing(kAssistantArtifactsAbove);
        m_artifacts = new AiArtifacts(m.insightCards, m.suggestedRoutes, this);
        m_artifacts->setAccessibleName(QStringLiteral("Destaques da resposta"));
        m_column->addWidget(m_artifacts);
    }
    if (mask & pieceDraft) {
        m_column->addSpacing(kAssistantCardAbove);
        m_draft = new AiSimulationDraftCard(*m.simulationDraft, m.simulationState, m_inputs.isCreatingSimulation,
                                            m_inputs.onCreateSimulation, this);
        m_column->addWidget(m_draft);
    }
    if (mask & piecePermission) {
        m_permission = new AiPermissionCard(*m.permission, m.permissionOutcome, m_inputs.onPermission, this);
        m_column->addWidget(m_permission);
    }
    if (mask & piecePlan) {
        m_column->addSpacing(kAssistantCardAbove);
        m_plan = new AiStudyCyclePlanCard(*m.studyCyclePlan, m_inputs.onReviewCyclePlan, this, this);
        m_column->addWidget(m_plan);
    }
    if (mask & pieceActions) {
        m_actions = new AiHoverActions(m.content, m_inputs.onReport, this);
        m_column->addWidget(m_actions);
    }
}

bool AiAssistantBubble::updateInPlace(const ChatMessage &message)
{
    // Both masks are taken before m_message is replaced, because a refusal must leave the bubble
    // as it was. The first text after steps changes the mask from 1 to 3 and is refused, and so is
    // the state that ends processing.
    if (!m_message.isProcessing || !message.isProcessing || pieceMask(message) != pieceMask(m_message))
        return false;
    m_message = message;
    if (m_timeline)
        m_timeline->setInput(timelineInput(message));
    if (m_content)
        m_content->setText(message.content);
    // A child's size change reaches only its parent's top layout: the column's own cache
    // of heights for widths is dropped here.
    m_column->invalidate();
    updateGeometry();
    return true;
}

QList<QWidget *> AiAssistantBubble::pieces() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget *w = m_column->itemAt(i)->widget();
        // Spacing items have no widget and the timeline gap is no piece, so both are left out.
        if (w && w != m_timelineGap)
            out << w;
    }
    return out;
}

} // namespace kelvra

#include "moc_chat_assistant_bubble.cpp"
