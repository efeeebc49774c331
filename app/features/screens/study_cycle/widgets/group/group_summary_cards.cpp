/*
 * Builds the cards of the group summary: the question about passing to the second phase, the
 * coverage forecast and the exam card. The wording, colours and thresholds come from functions
 * that derive them from the group, and the constructors turn the results into widgets once, so a
 * changed group needs a new card. The coverage texts, border and bar colour share one test of
 * whether the real pace lags the plan. The prompt is the part that writes: its answer goes through
 * the controller as a coroutine, and the outcome is shown on the host widget. The exam card hands
 * its taps to the callbacks it was given.
 */
#include "features/screens/study_cycle/widgets/group/group_summary_cards.h"

#include "core/utils/dash_formats.h"
#include "core/widgets/app_message.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/utils/cycle_week_labels.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/ui/pressable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kSummaryRadius = 16;
constexpr qreal kCoverageBarHeight = 6;
// The label and value widths are given before scaling and are the same for each bar, so the tracks
// of stacked bars start and end at the same x.
constexpr int kBarLabelWidth = 90;
constexpr int kBarValueWidth = 36;
// The real pace may trail the plan by up to five percentage points before the card turns orange,
// which keeps small differences from reading as a delay.
constexpr double kBehindMargin = 0.05;
constexpr int kExamDefaultMinutes = 180;
// Stands in for the day count when a group has a date but no count, so that daysColor() still gets
// a number.
constexpr int kExamDaysUnknown = 99;
constexpr ui::Rgba kSummaryTrack{0xFF2E2E2E};
constexpr ui::Rgba kSummaryGrey{0xFF808080};

// Rounds to the nearest whole percent: 0.826 gives 83. The value is not clamped, so 1.2 gives 120.
int coveragePercentValue(double value)
{
    return int(std::lround(value * 100.0));
}

// A card with a rounded dark surface and a hairline border of a colour.
class SummaryFrame : public QWidget {
public:
    explicit SummaryFrame(QColor border) : m_border(border) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset keeps the 1 px border sharp and inside the widget; without it the
        // outer half of the line would be clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSummaryRadius, kSummaryRadius);
        p.fillPath(path, cyclehome::PanelSurface.color());
        p.setPen(QPen(m_border, 1));
        p.drawPath(path);
    }

private:
    QColor m_border;
};

// One bar of the coverage card: label, a rounded bar filled to the clamped value, the
// percentage of the unclamped one.
class CoverageBar : public QWidget {
public:
    CoverageBar(const Responsive &r, const QString &label, double value, QColor color) : m_value(value), m_color(color)
    {
        // The bar is painted, not made of readable widgets, so label and percentage are joined
        // here as the name for assistive tools.
        setAccessibleName(label + QLatin1Char(' ') + cyclePercent(value));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(groupui::px(r.space(8)));
        QWidget *name = cycleText(r, label, 12, ui::FontWeight::Medium, cyclehome::Grey);
        name->setFixedWidth(groupui::px(r.space(kBarLabelWidth)));
        row->addWidget(name);
        // An empty widget that just reserves the bar's place in the row. paintEvent() of the
        // parent reads its geometry and draws there, so the track must stay a direct child, or the
        // coordinates would no longer match.
        m_track = new QWidget;
        m_track->setFixedHeight(int(kCoverageBarHeight));
        m_track->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(m_track, 1, Qt::AlignVCenter);
        QWidget *figure = cycleText(r, cyclePercent(value), 12, ui::FontWeight::Bold, color);
        figure->setFixedWidth(groupui::px(r.space(kBarValueWidth)));
        figure->setLayoutDirection(Qt::RightToLeft);
        row->addWidget(figure);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(m_track->geometry());
        const qreal radius = box.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(kSummaryTrack.color());
        p.drawRoundedRect(box, radius, radius);
        // Clamped so that a ratio above 1 cannot draw past the track: 1.2 fills the bar while the
        // figure beside it says 120%. At 0 or below the fill is skipped and the bare track shows.
        const double fill = std::clamp(m_value, 0.0, 1.0);
        if (fill > 0) {
            p.setBrush(m_color);
            p.drawRoundedRect(QRectF(box.left(), box.top(), box.width() * fill, box.height()), radius, radius);
        }
    }

private:
    double m_value;
    QColor m_color;
    QWidget *m_track = nullptr;
};

// One row of the exam card: the badge, title and value, the help line and the button.
class ExamRow : public ui::Pressable {
public:
    ExamRow(const Responsive &r, char32_t icon, QColor color, const QString &title, const QString &value, const QString &help,
            QWidget *button, std::function<void()> onTap)
    {
        setAccessibleName(title + QStringLiteral("  ") + value);
        // Without a tap action the row gets neither the hand cursor nor a handler, and its button
        // is what acts.
        if (onTap) {
            setCursor(Qt::PointingHandCursor);
            onPressed = std::move(onTap);
        }
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, groupui::px(r.space(10)), 0, groupui::px(r.space(10)));
        row->setSpacing(groupui::px(r.space(12)));
        const int badge = groupui::px(r.space(38));
        auto *box = new BadgeBox(color);
        box->setFixedSize(badge, badge);
        auto *boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->addWidget(groupui::glyphView(icon, r.icon(18), color), 0, Qt::AlignCenter);
        row->addWidget(box, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(groupui::px(r.space(3)));
        auto *line = new QHBoxLayout;
        line->setSpacing(groupui::px(r.space(8)));
        QWidget *t = cycleText(r, title, 14, ui::FontWeight::SemiBold, cyclehome::White);
        t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The title is pinned to its natural width and the value next to it has an ignored size
        // hint, so on a narrow card the value gives way and the title stays whole.
        t->setFixedWidth(t->sizeHint().width());
        line->addWidget(t);
        QWidget *v = cycleText(r, value, 14, ui::FontWeight::Bold, groupui::readable(color));
        v->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(v, 1);
        texts->addLayout(line);
        texts->addWidget(cycleText(r, help, 12, ui::FontWeight::Regular, kSummaryGrey, 3));
        row->addLayout(texts, 1);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }

private:
    class BadgeBox : public QWidget {
    public:
        // Lets presses on the badge fall through to the row, which would otherwise not react
        // there.
        explicit BadgeBox(QColor color) : m_color(color) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(groupui::withAlpha(m_color, 0.14));
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }

    private:
        QColor m_color;
    };
};

} // namespace

QString cyclePercent(double value)
{
    return QString::number(coveragePercentValue(value)) + QLatin1Char('%');
}

// Returns the phase with the time left, or nothing when phases are off, the group is not in
// planejado mode, the day count is missing or negative, or the phase is semData. The day count can
// be dereferenced after this check.
std::optional<QString> phaseLine(const StudyCycleGroup &group)
{
    if (group.phaseMode == QLatin1String("off") || group.mode != StudyGroupMode::planejado || !group.daysUntilTarget
        || *group.daysUntilTarget < 0 || group.phase == StudyPhase::semData)
        return std::nullopt;
    const int d = *group.daysUntilTarget;
    if (group.phase == StudyPhase::vespera) {
        if (d == 0)
            return QStringLiteral("Véspera · a prova é hoje");
        if (d == 1)
            return QStringLiteral("Véspera · a prova é amanhã");
        return QStringLiteral("Véspera · prova em %1 dias").arg(d);
    }
    QString label;
    // vespera and semData have returned above, so the three named cases are the ones that reach
    // this switch.
    switch (group.phase) {
    case StudyPhase::base: label = QStringLiteral("Base"); break;
    case StudyPhase::consolidacao: label = QStringLiteral("Consolidação"); break;
    case StudyPhase::retaFinal: label = QStringLiteral("Reta final"); break;
    default: break;
    }
    // Rounds up to whole weeks: 7 days give (7 + 6) / 7 = 1, 8 days give 2 and 15 give 3. Zero
    // days give 0, which falls into the singular text below.
    const int weeks = (d + 6) / 7;
    return label + QStringLiteral(" · ") + (weeks > 1 ? QStringLiteral("faltam %1 semanas").arg(weeks) : QStringLiteral("falta 1 semana"));
}

// ---- stage prompt ----

QString StagePromptBanner::question(const StudyCycleGroup &group)
{
    if (!group.effectiveTargetDate)
        return QStringLiteral("A próxima prova é a 2ª fase. Você passou?");
    return QStringLiteral("A próxima prova é a 2ª fase, dia ") + fmtDayMonth(group.effectiveTargetDate->date()) + QStringLiteral(". Você passou?");
}

QString StagePromptBanner::passedMessage(const StudyCycleGroup &group)
{
    return group.hasSecondPhaseSubject() ? QStringLiteral("Boa! A 2ª fase ganhou o peso inteiro no seu ciclo.")
                                         : QStringLiteral("Boa! Seu ciclo segue até a 2ª fase.");
}

StagePromptBanner::StagePromptBanner(const Responsive &r, const StudyCycleGroup &group, StudyCycleController *controller,
                                     std::function<QCoro::Task<>()> onNotPassed, QWidget *host, QWidget *parent)
    : QWidget(parent), m_group(group), m_controller(controller), m_onNotPassed(std::move(onNotPassed)), m_host(host)
{
    setObjectName(QStringLiteral("StagePromptBanner"));
    const QColor color = groupui::groupColor(group.colorHex);
    auto *frame = new SummaryFrame(groupui::withAlpha(color, 0.45));
    auto *column = new QVBoxLayout(frame);
    const int pad = groupui::px(r.space(16));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(groupui::px(r.space(12)));
    auto *line = new QHBoxLayout;
    line->setSpacing(groupui::px(r.space(10)));
    line->addWidget(groupui::glyphView(groupui::glyph::Flame, r.icon(18), color), 0, Qt::AlignTop);
    line->addWidget(cycleText(r, question(group), 14, ui::FontWeight::SemiBold, cyclehome::White, 3), 1);
    column->addLayout(line);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(groupui::px(r.space(10)));
    // Read once while building: the buttons do not follow the controller afterwards, so the banner
    // has to be rebuilt for them to change. Without a controller they stay enabled, and answer()
    // returns without doing anything.
    const bool busy = controller && controller->busy();
    const QPointer<StagePromptBanner> self(this);
    CycleButtonStyle passed;
    passed.foreground = groupui::readable(color);
    passed.border = groupui::withAlpha(color, 0.6);
    passed.shrinkToFit = true;
    // The handler holds a guarded pointer, so a press that arrives after the banner is destroyed
    // does nothing.
    auto *yes = new CycleButton(r, QStringLiteral("Passei"), 0, passed, [self] {
        if (self)
            fireAndForget(self->answer(true), "stage passed");
    });
    CycleButtonStyle notPassed;
    notPassed.foreground = cyclehome::Grey.color();
    notPassed.border = groupui::withAlpha(cyclehome::PanelBorder.color(), 0.6);
    notPassed.shrinkToFit = true;
    auto *no = new CycleButton(r, QStringLiteral("Não passei dessa vez"), 0, notPassed, [self] {
        if (self)
            fireAndForget(self->answer(false), "stage not passed");
    });
    yes->setEnabled(!busy);
    no->setEnabled(!busy);
    // Ignoring the size hints and giving both the same stretch splits the width in halves, though
    // one label is much longer than the other.
    yes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    no->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    buttons->addWidget(yes, 1);
    buttons->addWidget(no, 1);
    column->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

QCoro::Task<> StagePromptBanner::answer(bool passed)
{
    // The screen redraws its summary after the write, so the banner itself may be gone:
    // the screen that holds it is the one whose presence counts and that shows the message.
    QPointer<QWidget> host(m_host ? m_host.data() : this);
    // Guarded because the controller can also go away during the write; it is checked again before
    // lastError() is read.
    QPointer<StudyCycleController> controller(m_controller);
    if (!controller || !host)
        co_return;
    // Copied into the coroutine before the first suspension. After the co_await the banner may no
    // longer exist, so no member may be read from there on.
    const StudyCycleGroup group = m_group;
    const std::function<QCoro::Task<>()> onNotPassed = m_onNotPassed;
    // Stage 2 records a pass and stage 1 a fail. The stage is saved before any message or
    // follow-up.
    const bool ok = co_await controller->setGroupStage(group.id, passed ? 2 : 1);
    // A host that is gone or hidden gets neither a message nor the follow-up step, but the write
    // itself has already run.
    if (!host || !host->isVisible())
        co_return;
    if (!ok) {
        const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
        AppMessage::error(host, error.value_or(QStringLiteral("Não deu para salvar.")));
        co_return;
    }
    if (passed)
        AppMessage::success(host, passedMessage(group));
    else if (onNotPassed)
        co_await onNotPassed();
}

// ---- coverage ----

bool CoverageCard::behind(const StudyCycleGroup &group)
{
    // Without a real ratio the answer is false, as there is no pace to compare. With a plan of
    // 0.80, a pace of 0.70 is behind (0.75 < 0.80), while 0.78 is not (0.83). A missing plan
    // counts as 0.
    const double p = group.coverage.planRatio.value_or(0.0);
    return group.coverage.realRatio && *group.coverage.realRatio + kBehindMargin < p;
}

bool CoverageCard::finalStretch(const StudyCycleGroup &group)
{
    // Phases switched off win over the stored phase, so such a group keeps the plan and pace texts
    // even if its phase says retaFinal.
    return group.phaseMode != QLatin1String("off") && (group.phase == StudyPhase::retaFinal || group.phase == StudyPhase::vespera);
}

QString CoverageCard::title(const StudyCycleGroup &group)
{
    const QString day = group.effectiveTargetDate ? fmtDayMonth(group.effectiveTargetDate->date()) : QString();
    return QStringLiteral("Até a prova (") + day + (group.targetDateEstimated ? QStringLiteral(", data estimada)") : QStringLiteral(")"));
}

// Picks one sentence, and the order of the tests decides it. The final stretch comes first and
// hides the percentages; inside it, vespera wins over topics left out. Outside it, a missing pace
// leaves just the plan's figure, and then the lag decides between the two remaining texts.
QString CoverageCard::explanation(const StudyCycleGroup &group)
{
    const double p = group.coverage.planRatio.value_or(0.0);
    const std::optional<double> q = group.coverage.realRatio;
    const int o = group.topicsOutOfScope();
    const int d = group.daysUntilTarget.value_or(0);
    if (finalStretch(group)) {
        if (group.phase == StudyPhase::vespera)
            return QStringLiteral("Semana da prova: só revisão do que você já viu. Nada novo agora.");
        if (o == 0)
            return QStringLiteral("Reta final: conteúdo novo vira 1 bloco de questões e o que você já aprendeu ganha treino.");
        // With 20 days, 12 topics in scope and 5 out, this reads "Em 20 dias dá pra treinar os 12
        // assuntos que mais caem. Os outros 5 ficam de fora".
        return QStringLiteral("Em %1 dias dá pra treinar os %2 assuntos que mais caem. Os outros %3 ficam de fora, e você pode trocar quais.")
            .arg(d)
            .arg(group.topicsInScope().size())
            .arg(o);
    }
    if (!q)
        return QStringLiteral("Você cobre ") + cyclePercent(p) + QStringLiteral(" da ementa até a prova seguindo o plano.");
    if (behind(group))
        return QStringLiteral("No plano dá ") + cyclePercent(p) + QStringLiteral(" da ementa. No ritmo das últimas 4 semanas, ") + cyclePercent(*q)
             + QStringLiteral(". Mais blocos por semana fecham essa diferença.");
    return QStringLiteral("Seu ritmo está acompanhando o plano: ") + cyclePercent(*q) + QStringLiteral(" da ementa até a prova.");
}

std::optional<QString> CoverageCard::leftOutLabel(const StudyCycleGroup &group)
{
    // Zero or less gives no label, and so no button on the card; 1 takes the singular text and 5
    // gives "5 conteúdos ficaram de fora. Ver quais".
    const int o = group.topicsOutOfScope();
    if (o <= 0)
        return std::nullopt;
    if (o == 1)
        return QStringLiteral("1 conteúdo ficou de fora. Ver qual");
    return QStringLiteral("%1 conteúdos ficaram de fora. Ver quais").arg(o);
}

CoverageCard::CoverageCard(const Responsive &r, const StudyCycleGroup &group, std::function<void()> onShowLeftOut, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CoverageCard"));
    const QColor color = groupui::groupColor(group.colorHex);
    const bool late = behind(group);
    const QColor orange = cyclehome::Orange.color();
    // Kept as a member because paintEvent() draws the border later, when the group is no longer at
    // hand.
    m_border = groupui::withAlpha(late ? orange : color, 0.35);
    auto *column = new QVBoxLayout(this);
    const int pad = groupui::px(r.space(16));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(groupui::px(r.space(10)));
    auto *head = new QHBoxLayout;
    head->setSpacing(groupui::px(r.space(8)));
    head->addWidget(groupui::glyphView(groupui::glyph::Calendar, r.icon(16), late ? orange : groupui::readable(color)));
    head->addWidget(cycleText(r, title(group), 14, ui::FontWeight::Bold, cyclehome::White), 1);
    column->addLayout(head);
    if (const std::optional<QString> phase = phaseLine(group)) {
        // Needs no test for phases being off: phaseLine() has already returned nothing in that
        // case, so this block is not entered.
        const bool stretch = group.phase == StudyPhase::retaFinal || group.phase == StudyPhase::vespera;
        column->addWidget(cycleText(r, *phase, 12.5, ui::FontWeight::SemiBold, stretch ? orange : groupui::readable(color)));
    }
    column->addWidget(new CoverageBar(r, QStringLiteral("No seu plano"), group.coverage.planRatio.value_or(0.0), color));
    // The second bar appears only when a real pace is known. A missing value shown as 0% would
    // read as no progress at all.
    if (group.coverage.realRatio)
        column->addWidget(new CoverageBar(r, QStringLiteral("No seu ritmo"), *group.coverage.realRatio, late ? orange : cyclehome::Green.color()));
    column->addWidget(cycleText(r, explanation(group), 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));
    if (const std::optional<QString> leftOut = leftOutLabel(group)) {
        CycleButtonStyle style;
        style.foreground = orange;
        style.paddingH = 0;
        style.height = 32;
        column->addWidget(new CycleButton(r, *leftOut, groupui::glyph::EyeOff, style, std::move(onShowLeftOut)), 0, Qt::AlignLeft);
    }
}

void CoverageCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSummaryRadius, kSummaryRadius);
    p.fillPath(path, cyclehome::PanelSurface.color());
    p.setPen(QPen(m_border, 1));
    p.drawPath(path);
}

// ---- exam card ----

QString GroupExamCard::dateValue(const StudyCycleGroup &group)
{
    if (!group.effectiveTargetDate)
        return QStringLiteral("Sem data");
    static const char *const months[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    const QDate d = group.effectiveTargetDate->date();
    // QDate counts months from 1, hence the - 1. An invalid date reports month 0, and the clamp
    // keeps the index inside the table. A valid date gives, for example, "5 mar 2030".
    QString text = QStringLiteral("%1 %2 %3").arg(d.day()).arg(QLatin1String(months[std::clamp(d.month(), 1, 12) - 1])).arg(d.year());
    if (group.targetDateEstimated)
        text += QStringLiteral(" (estimada)");
    return text;
}

QColor GroupExamCard::dateColor(const StudyCycleGroup &group)
{
    // A missing or past date is grey, whatever the day count says; otherwise the colour follows
    // the days left.
    if (!group.effectiveTargetDate || group.deadlinePassed)
        return kSummaryGrey.color();
    return groupui::daysColor(group.daysUntilTarget.value_or(kExamDaysUnknown));
}

QString GroupExamCard::dateHelp(const StudyCycleGroup &group)
{
    // The text about phases changing appears just while the date is still ahead. With no date, or
    // one that has passed, the help explains what setting a date brings.
    if (group.effectiveTargetDate && !group.deadlinePassed)
        return QStringLiteral("Perto dela o ciclo muda de fase sozinho: consolidação, reta final e véspera.");
    return QStringLiteral("Com a data, o ciclo conta os dias e ajusta o foco perto da prova.");
}

QString GroupExamCard::frequencyLabel(CommitmentFrequency frequency)
{
    return commitmentFrequencyLabel(frequency);
}

QString GroupExamCard::examValue(const std::optional<StudyCommitment> &examEvent)
{
    if (!examEvent)
        return QStringLiteral("Desligado");
    // Joins weekday, duration and frequency with middle dots. The frequency label is lowercased
    // because it stands inside the line here.
    return examEvent->weekdayLabel() + QStringLiteral(" · ") + examDurationLabel(examEvent->minutes) + QStringLiteral(" · ")
         + frequencyLabel(examEvent->frequency).toLower();
}

QString GroupExamCard::switchOnLabel(const StudyCycleGroup &group)
{
    // The button names the length that will be used: the group's own exam minutes, or 180 when
    // none are set.
    return QStringLiteral("Ligar · ") + examDurationLabel(group.examMinutes.value_or(kExamDefaultMinutes));
}

GroupExamCard::GroupExamCard(const Responsive &r, const StudyCycleGroup &group, const std::optional<StudyCommitment> &examEvent,
                             bool busy, Actions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupExamCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CycleSectionTitle(r, groupui::glyph::Flame, QStringLiteral("RUMO À PROVA")));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QColor dateTint = dateColor(group);
    // The wording depends on whether a date exists, but both forms run onEditDate. The date row
    // itself gets an empty tap action, so this button is the one way in from that row.
    CycleButton *dateButton = CycleButton::text(r, group.effectiveTargetDate ? QStringLiteral("Mudar") : QStringLiteral("Definir"),
                                                cyclehome::Gold.color(), actions.onEditDate);
    column->addWidget(new ExamRow(r, groupui::glyph::Calendar, dateTint, QStringLiteral("Data da prova"), dateValue(group), dateHelp(group),
                                  dateButton, {}));
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain widget does not fill its background by default; with auto-fill on, the palette's
    // window colour becomes the 1 px line.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, kSummaryTrack.color());
    divider->setPalette(pal);
    column->addWidget(divider);

    CycleButton *examButton = nullptr;
    QColor examTint = kSummaryGrey.color();
    QString help;
    if (!examEvent) {
        CycleButtonStyle style;
        style.foreground = cyclehome::White.color();
        style.border = cyclehome::GhostBorder.color();
        style.height = 34;
        examButton = new CycleButton(r, switchOnLabel(group), 0, style, actions.onSwitchOn);
        examButton->setEnabled(!busy);
        // Assigned in this branch alone, so code that uses m_switchOn must allow for a card that
        // shows the adjust button instead.
        m_switchOn = examButton;
        help = QStringLiteral("A prova inteira, cronometrada. Você liga uma vez e ele entra sozinho na rodada.");
    } else {
        examTint = cyclehome::Green.color();
        examButton = CycleButton::text(r, QStringLiteral("Ajustar"), cyclehome::Gold.color(), actions.onAdjust);
        help = QStringLiteral("Entra sozinho na rodada. Você não precisa marcar de novo.");
    }
    // The row's own tap runs onAdjust in both states. While the event is off, pressing the button
    // switches it on, but pressing elsewhere on the row goes to onAdjust.
    column->addWidget(new ExamRow(r, groupui::glyph::ClipboardCheck, examTint, QStringLiteral("Simulado"), examValue(examEvent), help,
                                  examButton, actions.onAdjust));
    outer->addWidget(new CyclePanel(content, CyclePanelStyle{QMargins(16, 4, 16, 4), {}, {}, false}));
}

} // namespace kelvra

#include "moc_group_summary_cards.cpp"
