/*
 * Draws the card that says what to study now and offers two ways to act on it. The constructor
 * does nearly all the work: it takes the next block when the priority has one and the priority
 * topic otherwise, and that single choice sets the colour, caption, ring, text lines and button
 * labels. The static helpers repeat the same choice, so labels and ring follow the same rule as
 * the layout. After construction just the button arrangement changes: resizeEvent() compares the
 * width with a threshold and calls arrangeActions() when the side flips. paintEvent() draws the
 * background behind the child widgets from the stored colour.
 */
#include "features/screens/study_cycle/widgets/study_cycle_priority_card.h"

#include "features/screens/study_cycle/widgets/home/cycle_intent_look.h"
#include "core/utils/study_day.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/utils/block_tool_route.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kPriorityActionsSideBySideFrom = 340;
constexpr qreal kPriorityRingDiameter = 54;
constexpr qreal kPriorityRingMin = 48;
constexpr qreal kPriorityRingMax = 62;
constexpr qreal kPriorityRingStroke = 5;
constexpr qreal kPriorityFillOpacity = 0.16;
constexpr qreal kPriorityFadeOpacity = 0.60;
constexpr qreal kPriorityBorderOpacity = 0.40;
constexpr int kPriorityPrimaryStretch = 3;
constexpr int kPrioritySecondaryStretch = 2;

QWidget *priorityIcon(char32_t glyph, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{glyph, size, color});
    // Rounds up so that a scaled size with a fraction is not cut at the edge: a 12.6 px glyph gets
    // a 13 px view.
    view->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    return view;
}

// The intent line: a link to the block's tool when it has one, plain grey text otherwise.
class PriorityIntentLine : public ui::Pressable {
public:
    PriorityIntentLine(const Responsive &r, const StudyBlock &b, bool linked)
    {
        const cyclehome::IntentLook look = cyclehome::intentLook(b.intent);
        // A note on the block replaces the generic intent label, and the same text becomes the
        // link's accessible name below.
        const QString text = b.note ? *b.note : blockIntentLabel(b.intent);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Px6);
        row->addWidget(priorityIcon(look.icon, r.icon(14), look.color), 0, Qt::AlignVCenter);
        QWidget *label = cycleText(r, text, 12.5, linked ? ui::FontWeight::SemiBold : ui::FontWeight::Regular,
                                   linked ? QColor(look.color) : QColor(cyclehome::GreyDim), 1);
        // As wide as its text, shrinking (with an ellipsis) when the line is short; the
        // trailing icon follows the text.
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        label->setMinimumWidth(0);
        row->addWidget(label, 0, Qt::AlignVCenter);
        if (linked) {
            row->addWidget(priorityIcon(cyclehome::glyph::ArrowUpRight, r.icon(12), look.color), 0, Qt::AlignVCenter);
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
            ui::setAccessibleRole(this, QAccessible::Link);
            setAccessibleName(text);
        } else {
            // Without a tool the line must not act as a button, so mouse events pass through it to
            // whatever lies beneath.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        row->addStretch(1);
    }
};

QWidget *priorityLine(const Responsive &r, const QString &text, qreal px, ui::FontWeight weight, QColor color)
{
    QWidget *w = cycleText(r, text, px, weight, color, 1);
    // The Ignored policy drops the text's own width from the layout, so a long topic name cannot
    // widen the card; the line takes the width it is given.
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return w;
}

QWidget *priorityRingCenter(const Responsive &r, const QString &top, const std::optional<QString> &below)
{
    auto *center = new QWidget;
    auto *column = new QVBoxLayout(center);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The number is set at 15 when a second line follows and at 13 when it stands alone, since a
    // percentage such as "100%" has more characters to fit inside the ring.
    auto *a = new ui::TextBlockView(top, cyclehome::textStyle(r, below ? 15 : 13, ui::FontWeight::Bold), cyclehome::White, 1);
    a->setAlignment(Qt::AlignHCenter);
    column->addWidget(a, 0, Qt::AlignHCenter);
    if (below) {
        auto *b = new ui::TextBlockView(*below, cyclehome::textStyle(r, 9.5, ui::FontWeight::Medium), cyclehome::GreyDim, 1);
        b->setAlignment(Qt::AlignHCenter);
        column->addWidget(b, 0, Qt::AlignHCenter);
    }
    return center;
}

} // namespace

QColor StudyCyclePriorityCard::cardColor(const StudyCyclePriority &p)
{
    return parseHexColor(p.nextBlock ? p.nextBlock->groupColor : p.groupColor).color();
}

int StudyCyclePriorityCard::offeredMinutes(const StudyCyclePriority &p)
{
    return p.nextBlock ? p.nextBlock->remainingMinutes() : p.suggestedMinutes();
}

QString StudyCyclePriorityCard::studyLabel(const StudyCyclePriority &p)
{
    return QStringLiteral("Estudar ") + QString::number(offeredMinutes(p)) + QStringLiteral("min agora");
}

QString StudyCyclePriorityCard::recordLabel(const StudyCyclePriority &p)
{
    return p.nextBlock ? QStringLiteral("Já fiz") : QStringLiteral("Registrar");
}

double StudyCyclePriorityCard::ringValue(const StudyCyclePriority &p)
{
    // With a next block the ring counts blocks: 3 done of 4 gives 0.75. Without one it compares
    // seconds: 2700 invested of 7200 gives 0.375. A total or target below 1 yields 0 instead of a
    // division by zero, and the clamp keeps extra work from going past a full ring.
    if (p.nextBlock)
        return p.totalBlocks < 1 ? 0.0 : std::clamp(double(p.doneBlocks) / p.totalBlocks, 0.0, 1.0);
    return p.targetSecondsWeek < 1 ? 0.0 : std::clamp(double(p.investedSecondsWeek) / p.targetSecondsWeek, 0.0, 1.0);
}

// The colour is computed from m_input and not from the input parameter, which has already been
// moved from by then. This relies on m_input being declared before m_color in the class, because
// members are initialised in declaration order.
StudyCyclePriorityCard::StudyCyclePriorityCard(const Responsive &r, StudyCyclePriorityCardInput input, QWidget *parent)
    : QWidget(parent), m_input(std::move(input)), m_color(cardColor(m_input.priority))
{
    const StudyCyclePriority &p = m_input.priority;
    const std::optional<StudyBlock> &b = p.nextBlock;
    auto *column = new QVBoxLayout(this);
    const int pad = int(std::round(r.space(ui::space::Px16)));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(std::round(r.space(ui::space::Px12))));

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Px6);
    header->addWidget(priorityIcon(b ? cyclehome::glyph::Zap : cyclehome::glyph::Target, r.icon(14), m_color), 0, Qt::AlignVCenter);
    QWidget *caption = cycleText(r, b ? QStringLiteral("SEU PRÓXIMO BLOCO") : QStringLiteral("SUA PRIORIDADE AGORA"), 11,
                                 ui::FontWeight::ExtraBold, m_color, 1, 1.4);
    // Pinning the caption to its hinted width leaves the group name as the part that gives way
    // when the header is narrow.
    caption->setFixedWidth(caption->sizeHint().width());
    header->addWidget(caption, 0, Qt::AlignVCenter);
    header->addStretch(1);
    const QString groupName = b ? b->groupLabel : p.groupLabel;
    if (!groupName.isEmpty()) {
        auto *name = new ui::TextBlockView(groupName, cyclehome::textStyle(r, 11.5, ui::FontWeight::SemiBold), cyclehome::GreyDim, 1);
        name->setAlignment(Qt::AlignRight);
        // With its own width ignored, the name shares the spare room with the stretch before it at
        // 2 to 1: of 150 spare pixels it gets about 100 and is right-aligned inside them.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        header->addWidget(name, 2, Qt::AlignVCenter);
    }
    column->addLayout(header);

    // Body.
    auto *body = new QHBoxLayout;
    body->setSpacing(int(std::round(r.space(ui::space::Px14))));
    // The diameter follows the responsive scale but stays between 48 and 62, so a scaled value of
    // 45 is raised to 48 and one of 70 is lowered to 62.
    const qreal diameter = std::clamp(r.space(kPriorityRingDiameter), kPriorityRingMin, kPriorityRingMax);
    // Ring and percentage text share this value, so they cannot disagree: 0.375 fills the ring to
    // that share and is written as 38%, because lround takes 37.5 up.
    const double value = ringValue(p);
    QWidget *center = b ? priorityRingCenter(r, QString::number(p.doneBlocks), QStringLiteral("de ") + QString::number(p.totalBlocks))
                        : priorityRingCenter(r, QString::number(int(std::lround(value * 100))) + QStringLiteral("%"), std::nullopt);
    body->addWidget(new CycleProgressRing(value, diameter, kPriorityRingStroke, m_color, center), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(ui::space::Px2);
    if (b) {
        // An implicit topic has no name worth showing, so the subject's name takes the title line;
        // the line below still starts with the subject.
        lines->addWidget(priorityLine(r, b->topicImplicit ? b->subjectName : b->topicName, 16, ui::FontWeight::Bold, cyclehome::White));
        // displayOrder counts from zero and the label from one, so order 0 reads "Bloco 1".
        lines->addWidget(priorityLine(r, b->subjectName + QStringLiteral(" · Bloco ") + QString::number(b->displayOrder + 1), 12.5,
                                      ui::FontWeight::Regular, cyclehome::Grey));
        // Set on this branch alone, so toolRoute() stays empty for a priority without a next
        // block. The same value decides whether the intent line is built as a link.
        m_toolRoute = blockToolRoute(*b, m_input.groupFocusKind);
        auto *intent = new PriorityIntentLine(r, *b, m_toolRoute.has_value());
        if (m_toolRoute) {
            QPointer<StudyCyclePriorityCard> self(this);
            intent->onPressed = [self] {
                if (!self || !self->m_toolRoute)
                    return;
                // The route is copied before anything is called, because opening it may navigate
                // away and destroy the card together with m_toolRoute.
                const QString route = *self->m_toolRoute;
                if (self->m_input.onOpenTool) {
                    self->m_input.onOpenTool(route);
                    return;
                }
                // The task goes to the inner coroutine as a parameter, not as a capture.
                // Parameters are moved into the coroutine's frame and live until the push
                // completes, while captures would die with the temporary lambda.
                if (Router *router = Router::of(self))
                    fireAndForget([](QCoro::Task<QVariant> t) -> QCoro::Task<> { (void)co_await std::move(t); }(router->push(route)),
                                  "open a block's tool");
            };
        }
        lines->addWidget(intent);
    } else {
        lines->addWidget(priorityLine(r, p.topicImplicit ? p.subjectName : p.topicName, 16, ui::FontWeight::Bold, cyclehome::White));
        lines->addWidget(priorityLine(r, p.subjectName, 12.5, ui::FontWeight::Regular, cyclehome::Grey));
        // Computed in 64 bits and floored at zero, so a week already beyond its target gives 0 and
        // not a negative duration: 7200 minus 9000 becomes 0.
        const qint64 left = std::max<qint64>(0, qint64(p.targetSecondsWeek) - p.investedSecondsWeek);
        lines->addWidget(cycleText(r, QStringLiteral("Faltam ") + formatStudyDuration(left) + QStringLiteral(" para fechar a meta da semana"),
                                   12, ui::FontWeight::Regular, cyclehome::GreyDim, 2));
    }
    body->addLayout(lines, 1);
    column->addLayout(body);

    // Actions.
    CycleButtonStyle primary{cyclehome::White, m_color, std::nullopt, 13.5, ui::FontWeight::Bold, 16, 44, 12};
    primary.shrinkToFit = true;
    CycleButtonStyle secondary{cyclehome::Grey, std::nullopt, QColor(cyclehome::GhostBorder), 13, ui::FontWeight::SemiBold, 16, 44, 12};
    secondary.shrinkToFit = true;
    // The callback is copied into the button's handler and tested before the call, since invoking
    // an empty std::function throws. An unset callback makes the button do nothing.
    m_study = new CycleButton(r, studyLabel(p), cyclehome::glyph::Play, primary, [run = m_input.onStudy] {
        if (run)
            run();
    });
    m_record = new CycleButton(r, recordLabel(p), b ? cyclehome::glyph::Check : cyclehome::glyph::Pencil, secondary,
                               [run = m_input.onRecord] {
                                   if (run)
                                       run();
                               });
    m_actionsHost = new QWidget;
    m_actions = new QBoxLayout(QBoxLayout::TopToBottom, m_actionsHost);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(ui::space::Px8);
    column->addWidget(m_actionsHost);
    // The buttons enter the layout, and so gain a parent, through this call and not before.
    // Stacked is the starting form; resizeEvent() changes it once the card has a real width.
    arrangeActions(false);
}

void StudyCyclePriorityCard::arrangeActions(bool sideBySide)
{
    m_sideBySide = sideBySide;
    // Deleting a layout item frees the wrapper and not the button inside it, so both buttons
    // survive and can be added again in the other direction.
    while (QLayoutItem *item = m_actions->takeAt(0))
        delete item;
    m_actions->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Ignoring the label widths lets the stretch factors alone divide the row: of 332 px left for
    // the buttons, 3 to 2 gives about 199 and 133. In a column the stretch is 0 and the heights
    // stay fixed.
    m_study->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_record->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_actions->addWidget(m_study, sideBySide ? kPriorityPrimaryStretch : 0);
    m_actions->addWidget(m_record, sideBySide ? kPrioritySecondaryStretch : 0);
}

void StudyCyclePriorityCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QMargins m = layout()->contentsMargins();
    // The threshold applies to the width inside the margins: with margins of 16, a card 372 px
    // wide has exactly 340 and places the buttons side by side, while 371 stacks them. Rearranging
    // happens just on a change of side, not on every resize step.
    const bool side = width() - m.left() - m.right() >= kPriorityActionsSideBySideFrom;
    if (side != m_sideBySide)
        arrangeActions(side);
}

void StudyCyclePriorityCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a 1 px outline on whole pixels, which keeps it sharp and inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    // The alpha is set on copies, because m_color has to stay opaque as the card's stored colour.
    // Both gradient ends are translucent, so the parent's background shows through.
    QColor a = m_color;
    a.setAlphaF(kPriorityFillOpacity);
    QColor b = cyclehome::PanelSurface;
    b.setAlphaF(kPriorityFadeOpacity);
    fill.setColorAt(0, a);
    fill.setColorAt(1, b);
    QColor border = m_color;
    border.setAlphaF(kPriorityBorderOpacity);
    p.setBrush(fill);
    p.setPen(QPen(border, ui::space::Hairline));
    p.drawRoundedRect(box, cyclehome::PanelRadius, cyclehome::PanelRadius);
}

} // namespace kelvra

#include "moc_study_cycle_priority_card.cpp"
