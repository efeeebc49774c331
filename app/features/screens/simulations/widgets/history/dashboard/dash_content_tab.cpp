#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_panels.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_skill_tile.h"
#include "features/screens/simulations/widgets/shared/practice_now_button.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/async/async.h"
#include "platform/ui/fonts.h"
#include "platform/ui/horizontal_scroll_row.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kCtBrain = 0xE3C6;   // brain
constexpr char32_t kCtTimer = 0xE1E0;   // timer
constexpr char32_t kCtBlank = 0xE077;   // alert-circle
constexpr char32_t kCtHourglass = 0xE296;
constexpr char32_t kCtTarget = 0xE180;  // target
constexpr char32_t kCtFlame = 0xE0D2;   // flame
constexpr ui::Rgba kCtBlue = stats::Neutral; // light blue
constexpr int kCtTagTiles = 12;
constexpr int kCtHighlights = 4;
constexpr int kCtColumnsGap = 20;
constexpr int kCtPracticeGap = 12;
constexpr std::chrono::milliseconds kCtChipLook{180};
constexpr qreal kCtChipText = 13;
constexpr qreal kCtChipPadX = 14;
constexpr qreal kCtChipHeight = 32;

QFont ctChipFont(bool bold)
{
    return ui::font(ui::TextStyle{kCtChipText, bold ? ui::FontWeight::Bold : ui::FontWeight::Medium});
}

QWidget *ctSummary(const AnalyticsSummary &s)
{
    QList<StatsMetric> m;
    m << StatsMetric{kCtBrain, QStringLiteral("Assuntos"), QString::number(s.distinctTags), QStringLiteral("diferentes vistos"),
                     stats::Purple.color()};
    m << StatsMetric{stats::glyph::Check, QStringLiteral("Acerto"), QStringLiteral("%1%").arg(s.accuracyPct),
                     QStringLiteral("%1 de %2").arg(s.correct).arg(s.questionsAnswered), stats::accuracyColor(double(s.accuracyPct))};
    m << StatsMetric{kCtTimer, QStringLiteral("Ritmo de leitura"), QStringLiteral("%1s").arg(s.avgSecondsPerQuestion),
                     QStringLiteral("tempo em cima de cada questão"), kCtBlue.color()};
    if (s.blank > 0)
        m << StatsMetric{kCtBlank, QStringLiteral("Em branco"), QString::number(s.blank), QStringLiteral("questões sem resposta"),
                         stats::Attention.color()};
    if (s.timedOutCount > 0)
        m << StatsMetric{kCtHourglass, QStringLiteral("Tempo esgotado"), QString::number(s.timedOutCount),
                         QStringLiteral("provas encerradas assim"), stats::Bad.color()};
    return dash::metricStrip(std::move(m), 148);
}

QWidget *ctHighlightColumn(const QString &title, const QString &subtitle, char32_t icon, QColor color, const QList<TagHighlight> &entries,
                           const Responsive &rs, QWidget *trailing)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Gap)));
    col->addWidget(new StatsPanelHeader(title, subtitle, icon, color));
    for (int i = 0; i < entries.size() && i < kCtHighlights; ++i) {
        const TagHighlight &h = entries.at(i);
        col->addWidget(new StatsLabeledBar(tagLabel(h.tag), double(h.accuracyPct), 100, stats::accuracyColor(double(h.accuracyPct)),
                                           QStringLiteral("%1%").arg(h.accuracyPct),
                                           QStringLiteral("%1 de %2 questões").arg(h.correct).arg(h.total), false, i));
    }
    col->addStretch(1);
    if (trailing) {
        col->addSpacing(int(rs.space(kCtPracticeGap)) - col->spacing());
        col->addWidget(trailing);
    }
    return w;
}

QWidget *ctTagPanel(const SimAnalytics &a, const Responsive &rs)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapSmall)));
    const QList<TagPerformance> ranked = a.rankedTags();
    const qsizetype shown = std::min<qsizetype>(ranked.size(), kCtTagTiles);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Suas habilidades"), dash::tagPanelSubtitle(shown, a.byTag.size()), kCtBrain,
                                        stats::Purple.color()));
    for (qsizetype i = 0; i < shown; ++i) {
        const TagPerformance &t = ranked.at(i);
        StatsSkillTileInput in;
        in.tag = t.tag;
        in.pct = int(t.accuracyPct);
        in.correct = int(t.correct);
        in.total = int(t.total);
        if (t.avgDifficulty > 0)
            in.avgDifficulty = t.avgDifficulty;
        in.delta = int(t.deltaVsMe);
        in.lowSample = !t.enoughSample;
        in.entranceIndex = int(i);
        col->addWidget(new StatsSkillTile(in));
    }
    if (a.period.tagsOverlap)
        col->addWidget(new StatsSampleNote);
    return new StatsPanel(body);
}

} // namespace

namespace dash {

QString emptyForFilterMessage(AnalyticsWindow window, AnalyticsSource source)
{
    QString m = QStringLiteral("Você não tem simulados");
    if (source != AnalyticsSource::all)
        m += QStringLiteral(" de ") + AnalyticsSourceExt::label(source);
    m += QLatin1Char(' ');
    m += window == AnalyticsWindow::all ? QStringLiteral("no seu histórico")
                                        : QStringLiteral("nos últimos ") + AnalyticsWindowExt::label(window);
    return m + QStringLiteral(".\nTroque o filtro acima ou faça um simulado novo.");
}

QString tagPanelSubtitle(qsizetype shown, qsizetype total)
{
    if (shown < total)
        return QStringLiteral("Top %1 de %2 assuntos, por volume").arg(shown).arg(total);
    return QStringLiteral("%1 assuntos, por volume").arg(shown);
}

std::optional<QString> practiceSource(const QString &periodSource)
{
    if (periodSource.isEmpty() || periodSource == QLatin1String("all"))
        return std::nullopt;
    return periodSource;
}

FilterChip::FilterChip(const QString &label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(label), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_look.animateTo([this] { update(); }, selected ? 1 : 0, kCtChipLook);
}

QSize FilterChip::sizeHint() const
{
    const qreal w = QFontMetricsF(ctChipFont(true)).horizontalAdvance(m_label) + 2 * kCtChipPadX;
    return {int(std::ceil(w)), int(kCtChipHeight)};
}

void FilterChip::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_look.value();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal rad = box.height() / 2;
    QPainterPath path;
    path.addRoundedRect(box, rad, rad);
    p.fillPath(path, stats::statsTint(stats::Purple, 0.04 + 0.18 * t));
    p.setPen(QPen(ui::withAlpha(stats::Purple, t), ui::space::Hairline));
    p.drawPath(path);
    p.setFont(ctChipFont(m_selected));
    const QColor grey = stats::TextSecondary.color();
    const QColor purple = QColor::fromRgba(0xFFAB68C4);
    p.setPen(QColor::fromRgbF(ui::lerp(grey.redF(), purple.redF(), t), ui::lerp(grey.greenF(), purple.greenF(), t),
                              ui::lerp(grey.blueF(), purple.blueF(), t)));
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

FilterBar::FilterBar(SimulationAnalyticsController *controller, QWidget *parent) : QWidget(parent), m_ctrl(controller)
{
    const Responsive rs = stats::rs(this);
    auto *box = new QVBoxLayout(this);
    const int pad = int(rs.space(ui::space::GapLarge));
    box->setContentsMargins(0, int(rs.space(ui::space::GapSmall)), 0, int(rs.space(ui::space::GapSmall)));
    auto *row = new ui::HorizontalScrollRow;
    const int gap = int(rs.space(ui::space::GapSmall));
    auto *lead = new QWidget;
    lead->setFixedWidth(0);
    row->addItem(lead, pad);
    const QPointer<SimulationAnalyticsController> ctrl = m_ctrl;
    for (AnalyticsWindow w : AnalyticsWindowExt::members) {
        auto *chip = new FilterChip(AnalyticsWindowExt::label(w), [ctrl, w] {
            if (ctrl)
                ctrl->setWindow(w);
        });
        m_windows << chip;
        row->addItem(chip, gap);
    }
    auto *divider = new QWidget;
    divider->setFixedSize(1, int(rs.space(20)));
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, stats::BorderQuiet.color());
    divider->setPalette(pal);
    row->addItem(divider, gap);
    for (AnalyticsSource s : AnalyticsSourceExt::members) {
        auto *chip = new FilterChip(AnalyticsSourceExt::label(s), [ctrl, s] {
            if (ctrl)
                ctrl->setSource(s);
        });
        m_sources << chip;
        row->addItem(chip, gap);
    }
    row->addItem(new QWidget, pad);
    box->addWidget(row);
    sync();
}

void FilterBar::sync()
{
    if (!m_ctrl)
        return;
    for (int i = 0; i < m_windows.size(); ++i)
        m_windows.at(i)->setSelected(AnalyticsWindowExt::members[i] == m_ctrl->window());
    for (int i = 0; i < m_sources.size(); ++i)
        m_sources.at(i)->setSelected(AnalyticsSourceExt::members[i] == m_ctrl->source());
}

void FilterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), stats::BorderQuiet.color());
}

} // namespace dash

DashContentTab::DashContentTab(SimulationAnalyticsController *controller, QWidget *parent) : DashTab(parent), m_ctrl(controller)
{
    stats::ScaleScope scope(windowWidth());
    m_bar = new dash::FilterBar(m_ctrl);
    column()->addWidget(m_bar);
    if (m_ctrl)
        connect(m_ctrl, &SimulationAnalyticsController::changed, this, &DashContentTab::onControllerChanged);
    setAccessibleName(QStringLiteral("Conteúdo"));
    onChanged();
}

void DashContentTab::onControllerChanged()
{
    if (m_bar)
        m_bar->sync();
    onChanged();
}

DashTab::Shows DashContentTab::wanted() const
{
    if (!m_ctrl)
        return Shows::loading;
    switch (m_ctrl->analyticsState()) {
    case AnalyticsLoadState::idle:
    case AnalyticsLoadState::loading: return Shows::loading;
    case AnalyticsLoadState::error: return Shows::error;
    case AnalyticsLoadState::loaded: break;
    }
    if (!m_ctrl->analytics())
        return Shows::loading;
    return formFor(!m_ctrl->analytics()->summary.isEmpty());
}

QWidget *DashContentTab::buildError()
{
    const QPointer<SimulationAnalyticsController> ctrl = m_ctrl;
    return new HistoryErrorView(m_ctrl ? m_ctrl->analyticsError().value_or(kUnknownError) : kUnknownError, [ctrl] {
        if (ctrl)
            fireAndForget(ctrl->loadAnalytics(true), "content retry");
    });
}

QWidget *DashContentTab::buildEmpty()
{
    return new HistoryEmptyView(kEmptyTitle, dash::emptyForFilterMessage(m_ctrl->window(), m_ctrl->source()));
}

void DashContentTab::firstLoad()
{
    if (m_ctrl)
        fireAndForget(m_ctrl->loadAnalytics(), "content tab");
}

QCoro::Task<> DashContentTab::forcedLoad()
{
    const QPointer<SimulationAnalyticsController> ctrl = m_ctrl;
    if (ctrl)
        co_await ctrl->loadAnalytics(true);
}

QWidget *DashContentTab::buildLoaded(bool desktop)
{
    m_panels.clear();
    m_columns = nullptr;
    m_practice = nullptr;
    const SimAnalytics &a = *m_ctrl->analytics();
    const Responsive rs = stats::rs(this);

    QList<QWidget *> head{ctSummary(a.summary)};
    if (!a.weaknesses.isEmpty() || !a.strengths.isEmpty()) {
        QWidget *weak = nullptr;
        QWidget *strong = nullptr;
        if (!a.weaknesses.isEmpty()) {
            m_practice = new PracticeNowButton(dash::practiceSource(a.period.source));
            weak = ctHighlightColumn(QStringLiteral("Estude isto primeiro"), QStringLiteral("Seus assuntos mais fracos com amostra suficiente"),
                                     kCtTarget, stats::Bad.color(), a.weaknesses, rs, m_practice);
        }
        if (!a.strengths.isEmpty())
            strong = ctHighlightColumn(QStringLiteral("Você domina"), QStringLiteral("Onde você acerta mais que a sua média"), kCtFlame,
                                       stats::Good.color(), a.strengths, rs, nullptr);
        auto *body = new QWidget;
        const int gap = int(rs.space(kCtColumnsGap));
        QBoxLayout *box = (!rs.isPhone() && weak && strong) ? static_cast<QBoxLayout *>(new QHBoxLayout(body))
                                                            : static_cast<QBoxLayout *>(new QVBoxLayout(body));
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(gap);
        for (QWidget *c : {weak, strong})
            if (c)
                box->addWidget(c, 1);
        head << new StatsPanel(body, std::nullopt, a.weaknesses.isEmpty() ? stats::Good.color() : stats::Attention.color(), true);
    }
    QList<QWidget *> first;
    if (!a.byTag.isEmpty())
        first << ctTagPanel(a, rs);
    if (!a.disciplines().isEmpty())
        first << new dash::DisciplinePanel(a);
    QList<QWidget *> second;
    if (!a.byDifficulty.isEmpty())
        second << new dash::DifficultyPanel(a);
    if (a.time)
        second << new dash::TimePanel(*a.time);
    if (a.byYear.size() >= 2)
        second << new dash::YearPanel(a.byYear);

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto stack = [&](QVBoxLayout *into, const QList<QWidget *> &views, int fromIndex) {
        for (int i = 0; i < views.size(); ++i) {
            if (i > 0)
                into->addWidget(new StatsGap);
            into->addWidget(new SimEntrance(views.at(i), fromIndex + i, dash::kSlide));
            m_panels << views.at(i);
        }
    };
    if (desktop) {
        stack(col, head, 0);
        if (!first.isEmpty() || !second.isEmpty()) {
            col->addWidget(new StatsGap);
            auto *row = new QWidget;
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(int(rs.space(ui::space::GapLarge)));
            for (const auto &[views, from] : {std::pair{first, 2}, std::pair{second, 3}}) {
                auto *c = new QWidget;
                auto *v = new QVBoxLayout(c);
                v->setContentsMargins(0, 0, 0, 0);
                v->setSpacing(0);
                stack(v, views, from);
                v->addStretch(1);
                h->addWidget(c, 1, Qt::AlignTop);
            }
            col->addWidget(row);
            m_columns = row;
        }
    } else {
        stack(col, head + first + second, 0);
    }
    col->addStretch(1);
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    return scrolled(centred(inner, pad));
}

} // namespace kelvra

#include "moc_dash_content_tab.cpp"
