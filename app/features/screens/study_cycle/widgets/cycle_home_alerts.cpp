/*
 * Builds the notices stacked at the top of the cycle home and the card that suggests talking to
 * the AI when a week runs late. The alerts column is assembled once, in its constructor, so new
 * data needs a new widget. For the nudge card, static functions derive the placement test,
 * percentage, text and storage key from a state, while the constructor checks the stored dismissal
 * and AI access before it builds any content. Dismissing collapses the card and then writes the
 * key that was derived at construction.
 */
#include "features/screens/study_cycle/widgets/cycle_home_alerts.h"

#include "core/db/app_storage.h"
#include "core/user/guardian/ai_access.h"
#include "core/utils/study_day.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/deadline_passed_banner.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kNoticeBorderOpacity = 0.5;
constexpr qreal kNudgeBehind = 0.4;
constexpr int kNudgeFirstWeekday = 4; // Thursday (Monday is 1)
constexpr char kNudgeKeyPrefix[] = "cycle_ai_nudge_";

// The fixed size is rounded up so that a fractional glyph size still fits: 13.5 would get a 14 by
// 14 view.
QWidget *alertGlyph(char32_t glyph, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{glyph, size, color});
    view->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    return view;
}

int alertGap(const Responsive &r)
{
    return int(std::round(r.space(ui::space::Px12)));
}

} // namespace

QString ExamNoticeBanner::text(const StudyExamNotice &n)
{
    return n.isDay ? QStringLiteral("Hoje é dia de prova (") + n.groupLabel + QStringLiteral("). Boa prova!")
                   : QStringLiteral("Amanhã é dia de prova (") + n.groupLabel + QStringLiteral("). Hoje é revisão leve e descanso.");
}

// The colour is parsed in the initializer list because both the glyph built here and the border
// drawn in paintEvent need it.
ExamNoticeBanner::ExamNoticeBanner(const Responsive &r, const StudyExamNotice &notice, QWidget *parent)
    : QWidget(parent), m_color(parseHexColor(notice.groupColor).color())
{
    auto *row = new QHBoxLayout(this);
    const int pad = int(std::round(r.space(ui::space::Px14)));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(alertGap(r));
    row->addWidget(alertGlyph(notice.isDay ? cyclehome::glyph::CalendarCheck : cyclehome::glyph::CalendarClock, 18, m_color), 0,
                   Qt::AlignVCenter);
    row->addWidget(cycleText(r, text(notice), 13, ui::FontWeight::SemiBold, cyclehome::White, 0), 1, Qt::AlignVCenter);
}

void ExamNoticeBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The alpha is set on a copy, so m_color stays as parsed for the next repaint.
    QColor border = m_color;
    border.setAlphaF(kNoticeBorderOpacity);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(QColor(cyclehome::PanelSurface));
    // A pen is centred on its path, so without the half-pixel inset the outer half of the border
    // would be clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cyclehome::PanelRadius, cyclehome::PanelRadius);
}

CycleHomeAlerts::CycleHomeAlerts(const Responsive &r, const CycleHomeData &data, const CycleHomeActions &actions, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int gap = alertGap(r);
    // A null today() means no exam notices, but passed deadlines are still listed below.
    if (const StudyCycleToday *today = data.today()) {
        for (const StudyExamNotice &n : today->examNotices) {
            column->addWidget(new ExamNoticeBanner(r, n));
            column->addSpacing(gap);
            ++m_count;
        }
    }
    for (const StudyCycleGroup &g : data.deadlineGroups()) {
        // The action and the group are captured by value, so a later tap does not depend on the
        // constructor's arguments still existing.
        auto tap = [run = actions.onResolveDeadline, g] {
            if (!run)
                return;
            // The lambda captures nothing and takes its values as parameters: a coroutine keeps
            // parameters in its own frame, while captures live in the lambda object, which is gone
            // when tap returns even if the task is still suspended.
            auto task = [](CycleHomeActions::GroupAction f, StudyCycleGroup group) -> QCoro::Task<> { co_await f(std::move(group)); };
            fireAndForget(task(run, g), "resolve a passed exam date");
        };
        column->addWidget(new DeadlinePassedBanner(r, g, tap, true));
        column->addSpacing(gap);
        ++m_count;
    }
    if (m_count == 0)
        setFixedHeight(0);
}

bool CycleAiNudgeCard::shouldConsider(const StudyCycleState &state)
{
    return shouldConsider(state, StudyDay::today().dayOfWeek());
}

// The result depends on the arguments alone, with isoWeekday running from 1 for Monday to 7 for
// Sunday.
bool CycleAiNudgeCard::shouldConsider(const StudyCycleState &state, int isoWeekday)
{
    if (state.setupStep() != StudyCycleSetupStep::ready)
        return false;
    const int target = state.totals.targetSecondsWeek;
    // A zero or negative target leaves here, before it could become the divisor below.
    if (target <= 0)
        return false;
    if (isoWeekday < kNudgeFirstWeekday)
        return false;
    // The comparison is strict: with a target of 36000 seconds, 14400 invested is exactly 0.4 and
    // gives false, while 14399 gives true. Without the casts, integer division would turn every
    // partly filled week into 0.
    return double(state.totals.investedSecondsWeek) / double(target) < kNudgeBehind;
}

// dismiss() finds old keys by this prefix and parses the rest as an ISO date, so the two must
// change together.
QString CycleAiNudgeCard::dismissKey(const StudyCycleState &state)
{
    return QLatin1String(kNudgeKeyPrefix) + StudyDay::iso(state.weekStart.date());
}

int CycleAiNudgeCard::percent(const StudyCycleState &state)
{
    const int target = state.totals.targetSecondsWeek;
    if (target <= 0)
        return 0;
    // Rounds to the nearest whole number: 5000 of 36000 seconds is 13.9 and shows as 14, and
    // 14399, just under the placement limit, shows as 40. Nothing caps the result, so a week past
    // its target gives more than 100.
    return int(std::lround(double(state.totals.investedSecondsWeek) / target * 100));
}

QString CycleAiNudgeCard::text(const StudyCycleState &state)
{
    return QStringLiteral("Você cumpriu ") + QString::number(percent(state))
         + QStringLiteral("% da meta. Isso costuma ser sinal de que a meta está grande demais, não de falta de esforço. "
                          "A IA pode olhar seu ciclo e propor um ajuste.");
}

// The key and the date come from the same weekStart and are not refreshed, so the card stands for
// the week it was built for even if it is still on screen when the next one starts.
CycleAiNudgeCard::CycleAiNudgeCard(const Responsive &r, const StudyCycleState &state, Navigate navigate, QWidget *parent)
    : QWidget(parent), m_key(dismissKey(state)), m_weekDate(state.weekStart.date()), m_navigate(std::move(navigate))
{
    // Read before the card is ever laid out, so a dismissed week never flashes it.
    m_visible = !AppStorage::settings().getBool(m_key).value_or(false);
    // This path leaves the card without a layout or children. m_visible holds only the stored
    // dismissal, so when AI access is denied shownFlag() is still true although the card is
    // hidden.
    if (!*m_visible || !AiAccess::allowed()) {
        hide();
        setFixedHeight(0);
        return;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(int(std::round(r.space(ui::space::Px8))));
    header->addWidget(alertGlyph(cyclehome::glyph::Sparkles, 16, cyclehome::Lilac), 0, Qt::AlignVCenter);
    header->addWidget(cycleText(r, QStringLiteral("A semana está apertada"), 13.5, ui::FontWeight::Bold, cyclehome::White, 2), 1,
                      Qt::AlignVCenter);
    // Both button callbacks check this guarded pointer, so a call that arrives after the card is
    // destroyed does nothing.
    QPointer<CycleAiNudgeCard> self(this);
    header->addWidget(CycleButton::icon(r, cyclehome::glyph::Close, cyclehome::GreyDim, QStringLiteral("Dispensar"), [self] {
        if (self)
            self->dismiss();
    }));
    column->addLayout(header);
    column->addSpacing(int(std::round(r.space(ui::space::Px4))));
    column->addWidget(cycleText(r, text(state), 12, ui::FontWeight::Regular, cyclehome::Grey, 0));
    column->addSpacing(int(std::round(r.space(ui::space::Px12))));
    CycleButtonStyle outlined{cyclehome::Lilac, std::nullopt, QColor(cyclehome::Lilac), 13, ui::FontWeight::SemiBold, 16, 38, 14};
    auto *chat = new CycleButton(r, QStringLiteral("Conversar sobre meu ciclo"), cyclehome::glyph::MessageCircle, outlined, [self] {
        if (self)
            self->openChat();
    });
    chat->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(chat, 0, Qt::AlignLeft);
    const int pad = int(std::round(r.space(ui::space::Px14)));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CyclePanel(body, CyclePanelStyle{QMargins(pad, pad, pad, pad), std::nullopt, std::nullopt, false}));
}

// A navigate callback takes precedence over the router; with neither available the press does
// nothing. The card is not dismissed by opening the chat.
void CycleAiNudgeCard::openChat()
{
    const QVariantMap extra{{QStringLiteral("initialMessage"), QString::fromUtf8(kChatMessage)}};
    if (m_navigate) {
        m_navigate(QStringLiteral("/ai-chat"), extra);
        return;
    }
    if (Router *router = Router::of(this))
        fireAndForget([](QCoro::Task<QVariant> t) -> QCoro::Task<> { (void)co_await std::move(t); }(router->push(QStringLiteral("/ai-chat"), extra)),
                      "talk about the cycle");
}

void CycleAiNudgeCard::dismiss()
{
    m_visible = false;
    hide();
    setFixedHeight(0);
    SettingsStore &settings = AppStorage::settings();
    // The keys of earlier weeks go when a new week's dismissal is stored.
    const QString prefix = QLatin1String(kNudgeKeyPrefix);
    for (const QString &key : settings.keys()) {
        // Other settings share the store, so keys without the prefix are left alone; the card's
        // own key is written after the loop.
        if (!key.startsWith(prefix) || key == m_key)
            continue;
        const QDate week = QDate::fromString(key.mid(prefix.size()), Qt::ISODate);
        // A suffix that is not a valid date names no week and is removed too. A key for a later
        // week stays, so dismissing a card left over from last week does not undo this week's
        // dismissal.
        if (!week.isValid() || week < m_weekDate)
            settings.remove(key);
    }
    settings.setBool(m_key, true);
}

} // namespace kelvra

#include "moc_cycle_home_alerts.cpp"
