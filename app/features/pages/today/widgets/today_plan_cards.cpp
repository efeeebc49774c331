/*
 * Builds the two plan cards of the Today page from finished values: the next step with its single
 * button, and the day's agenda with actions on its first block. Both are laid out once in their
 * constructors and hold no state, so a change in the plan, or in the busy flag, needs a new card.
 * The next action's kind selects its glyph, accent and button label through three switches that
 * must be kept in step. Taps leave through copies of the TodayActions callbacks, carrying a route
 * or a block id.
 */
#include "features/pages/today/widgets/today_plan_cards.h"

#include "core/widgets/today_buttons.h"
#include "core/widgets/today_labels.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "core/models/parse_hex_color.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kPlanPlayGlyph = 0xE13C;
constexpr char32_t kPlanCheckGlyph = 0xE06C;
constexpr char32_t kPlanLaterGlyph = 0xE148; // rotate-ccw
constexpr char32_t kPlanCycleGlyph = 0xE529; // layers
constexpr char32_t kPlanTimerGlyph = 0xE1E0;
constexpr char32_t kPlanMockGlyph = 0xE373;
constexpr char32_t kPlanReviewGlyph = 0xE05F;
constexpr char32_t kPlanBankGlyph = 0xE05F;
constexpr qreal kPlanTitleText = 17;
constexpr qreal kPlanBodyText = 13;
constexpr qreal kPlanSmallText = 12;
constexpr int kPlanChip = 44;

// The switch has no default, so a compiler that checks enum switches can point out a new kind left
// unhandled here. The return after it covers a value outside the enum with the study cycle's
// glyph.
char32_t nextGlyph(NextAction::Kind kind)
{
    switch (kind) {
    case NextAction::Kind::timer: return kPlanTimerGlyph;
    case NextAction::Kind::simulation: return kPlanMockGlyph;
    case NextAction::Kind::studyCycle: return kPlanCycleGlyph;
    case NextAction::Kind::review: return kPlanReviewGlyph;
    }
    return kPlanCycleGlyph;
}

// Colours are ARGB with a full alpha byte, read later by QColor::fromRgba. The value after the
// switch repeats the study cycle's green, pairing with the fallback in nextGlyph.
QRgb nextAccent(NextAction::Kind kind)
{
    switch (kind) {
    case NextAction::Kind::timer: return 0xFFA585E6;
    case NextAction::Kind::simulation: return 0xFFE8A93A;
    case NextAction::Kind::studyCycle: return 0xFF66BB6A;
    case NextAction::Kind::review: return 0xFF6B9BF2;
    }
    return 0xFF66BB6A;
}

// One agenda block as a panel: title and time on top, the subtitle if there is one, then the
// buttons when live. Busy does not remove the buttons, it only takes their callbacks away, so the
// row keeps its layout while an action runs.
QWidget *planRow(const TodayPlanItem &item, bool live, bool busy, const TodayActions &actions)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapTight);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapSmall);
    auto *title = new ui::TextBlockView(item.title, {kPlanBodyText + 1, ui::FontWeight::Bold}, ui::color::TextPrimary.color());
    title->setObjectName(QStringLiteral("today-plan-title"));
    top->addWidget(title, 1);
    // A block labelled "14:00" with 50 minutes reads "14:00 · 50 min", or "Agora · 14:00 · 50 min"
    // when it is under way; without a label it is just "50 min". The number is put into the
    // literal before the label is joined, so a percent sign in the label is left alone.
    QString when = item.timeLabel.isEmpty() ? QStringLiteral("%1 min").arg(item.minutes)
                                            : item.timeLabel + QStringLiteral(" · %1 min").arg(item.minutes);
    if (item.isNow)
        when = QStringLiteral("Agora · ") + when;
    top->addWidget(new ui::TextBlockView(when, {kPlanSmallText, ui::FontWeight::SemiBold},
                                         item.isNow ? ui::color::Gold.color() : ui::color::TextMuted.color(), 1),
                   0, Qt::AlignTop);
    col->addLayout(top);
    if (!item.subtitle.isEmpty())
        col->addWidget(new ui::TextBlockView(item.subtitle, {kPlanSmallText, ui::FontWeight::Regular}, ui::color::TextBody.color()));
    if (live) {
        auto *buttonsBox = new QWidget;
        auto *buttons = new ui::FlowLayout(ui::space::GapSmall, buttonsBox);
        // Binds a block id to one of the actions. While busy, or when the action is unset, it
        // returns an empty function, since calling an unset std::function throws. Otherwise the
        // closure owns copies of both the action and the id, because the button outlives the plan
        // item and actions passed in by reference.
        const auto with = [busy](std::function<void(const QString &)> f, QString id) -> std::function<void()> {
            if (busy || !f)
                return {};
            return [f = std::move(f), id = std::move(id)] { f(id); };
        };
        auto *study = new TodayGhostButton(QStringLiteral("Estudar"), kPlanPlayGlyph, with(actions.startBlock, item.blockId));
        study->setObjectName(QStringLiteral("today-plan-start"));
        buttons->addWidget(study);
        auto *done = new TodayGhostButton(QStringLiteral("Já fiz"), kPlanCheckGlyph, with(actions.doneBlock, item.blockId));
        done->setObjectName(QStringLiteral("today-plan-done"));
        buttons->addWidget(done);
        buttons->addWidget(new TodayGhostButton(QStringLiteral("Adiar"), kPlanLaterGlyph, with(actions.skipBlock, item.blockId)));
        col->addSpacing(ui::space::GapTight);
        col->addWidget(buttonsBox);
    }
    const QColor accent = parseHexColor(item.color).color();
    return new TodayPanel(box, QMargins(14, 12, 12, 12), ui::color::PageBackground.color(), std::nullopt, accent);
}
} // namespace

// Words for the button of an existing action only; the card without an action uses its own label
// and never asks here.
QString TodayNextActionCard::buttonLabel(NextAction::Kind kind)
{
    switch (kind) {
    case NextAction::Kind::timer: return QStringLiteral("Voltar ao timer");
    case NextAction::Kind::simulation: return QStringLiteral("Continuar");
    case NextAction::Kind::studyCycle: return QStringLiteral("Estudar agora");
    case NextAction::Kind::review: return QStringLiteral("Revisar");
    }
    return QStringLiteral("Continuar");
}

// Without an action the card still has a full set of contents: each part below falls back to the
// question bank's text, glyph or route, so the button leads somewhere in both cases.
TodayNextActionCard::TodayNextActionCard(const std::optional<NextAction> &action, const TodayActions &actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("today-next"));
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap + 2);
    // The review value is a mere placeholder when there is no action, as each use of kind below is
    // guarded by the same test.
    const NextAction::Kind kind = action ? action->kind : NextAction::Kind::review;
    // One accent colours the chip, the eyebrow and the panel, so the three change together with
    // the kind.
    const QColor accent = QColor::fromRgba(action ? nextAccent(kind) : 0xFF6B9BF2);
    row->addWidget(new TodayIconChip(action ? nextGlyph(kind) : kPlanBankGlyph, accent, kPlanChip), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(new TodayEyebrow(QStringLiteral("Seu próximo passo"), accent));
    auto *title = new ui::TextBlockView(action ? action->title : QStringLiteral("Resolva algumas questões"),
                                        {kPlanTitleText, ui::FontWeight::ExtraBold}, ui::color::TextPrimary.color());
    title->setObjectName(QStringLiteral("today-next-title"));
    texts->addWidget(title);
    const QString subtitle = action ? action->subtitle : QStringLiteral("O banco tem questões de todas as olimpíadas esperando por você.");
    if (!subtitle.isEmpty())
        texts->addWidget(new ui::TextBlockView(subtitle, {kPlanBodyText, ui::FontWeight::Regular}, ui::color::TextBody.color()));
    texts->addSpacing(ui::space::GapSmall);
    const QString route = action ? action->route : QStringLiteral("/questions");
    // The route is captured by value along with openRoute, as the tap comes after the
    // constructor's locals are gone.
    auto *go = new TodayPrimaryButton(action ? buttonLabel(kind) : QStringLiteral("Abrir o banco"), kPlanPlayGlyph,
                                      [open = actions.openRoute, route] { open(route); }, false);
    go->setObjectName(QStringLiteral("today-next-go"));
    texts->addWidget(go, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(18, 18, 18, 18), std::nullopt, std::nullopt, accent));
}

// With no time set for the day there is no total to compare with, and "35 de 0 min" would make no
// sense. So 35 minutes done reads "35 min estudados hoje" when 0 are available and "35 de 120 min
// hoje" when 120 are.
QString TodayPlanCard::minutesLine(const TodayPlanSnapshot &plan)
{
    if (plan.availableMinutes <= 0)
        return QStringLiteral("%1 min estudados hoje").arg(plan.doneMinutes);
    return QStringLiteral("%1 de %2 min hoje").arg(plan.doneMinutes).arg(plan.availableMinutes);
}

TodayPlanCard::TodayPlanCard(const TodayPlanSnapshot &plan, bool liveBlocks, bool busy, const TodayActions &actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("today-plan"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    // Shared by the section's link and the create button, of which just one has it at a time: the
    // link with a cycle, the button without.
    const auto openCycle = [open = actions.openRoute] { open(QStringLiteral("/ciclo-de-estudos")); };
    // Label and callback are emptied together, so no link is offered to a cycle that does not
    // exist. The casts give both branches of the conditional the same type, which a lambda and an
    // std::function would otherwise lack.
    col->addWidget(new TodaySectionLabel(QStringLiteral("Plano do dia"), plan.hasCycle ? QStringLiteral("Ver ciclo") : QString(),
                                         plan.hasCycle ? std::function<void()>(openCycle) : std::function<void()>()));
    if (!plan.hasCycle) {
        col->addWidget(new ui::TextBlockView(QStringLiteral("Monte um ciclo de estudos e o Kelvra organiza o que estudar a cada dia, "
                                                            "no tempo que você tem."),
                                             {kPlanBodyText, ui::FontWeight::Regular}, ui::color::TextBody.color()));
        auto *create = new TodayPrimaryButton(QStringLiteral("Criar meu ciclo"), kPlanCycleGlyph, openCycle, false);
        create->setObjectName(QStringLiteral("today-plan-create"));
        col->addWidget(create, 0, Qt::AlignLeft);
    } else {
        col->addWidget(new ui::TextBlockView(minutesLine(plan) + (plan.flexible ? QStringLiteral(" · na ordem da fila") : QString()),
                                             {kPlanSmallText, ui::FontWeight::SemiBold}, ui::color::TextMuted.color()));
        // The rest-day line is chosen only when the list is empty. A rest day that still has items
        // shows them like any other day.
        if (plan.items.isEmpty()) {
            const QString line = plan.restDay ? QStringLiteral("Hoje é dia de descanso no seu ciclo. Aproveite!")
                                              : QStringLiteral("Tudo feito por hoje. Bom trabalho!");
            col->addWidget(new ui::TextBlockView(line, {kPlanBodyText, ui::FontWeight::Medium}, ui::color::TextBody.color()));
        }
        // The block under way, or the first of the queue, carries the actions; the rest are the
        // day's order.
        for (qsizetype i = 0; i < plan.items.size(); ++i)
            col->addWidget(planRow(plan.items.at(i), liveBlocks && i == 0, busy, actions));
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(18, 16, 18, 18)));
}

} // namespace kelvra

#include "moc_today_plan_cards.cpp"
