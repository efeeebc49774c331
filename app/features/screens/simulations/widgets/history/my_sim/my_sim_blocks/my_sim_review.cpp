#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_review.h"

#include "core/utils/counted_word.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr double kReviewTint = 0.16;
constexpr double kReviewEdge = 0.28;
constexpr double kReviewNumberSide = 34;
constexpr double kTrendChartWide = 200;
constexpr double kTrendChartNarrow = 150;

QVBoxLayout *reviewColumn(QWidget *body, const Responsive &rs)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapLarge)));
    return col;
}
} // namespace

QColor MySimReviewTile::colorOf(const MySimQuestion &q)
{
    const bool wrong = q.answered && !q.correct;
    return wrong && q.globalPct.value_or(0) >= kRedFrom ? stats::Bad.color() : stats::Attention.color();
}

QString MySimReviewTile::reason(const MySimQuestion &q)
{
    QStringList pieces;
    if (q.globalPct)
        pieces << (q.communityRated ? QStringLiteral("%1% das pessoas acertam").arg(*q.globalPct)
                                    : QStringLiteral("≈%1% de acerto esperado").arg(*q.globalPct));
    if (q.roomPct)
        pieces << QStringLiteral("%1% da sala acertou").arg(*q.roomPct);
    if (q.selectedLabel)
        pieces << QStringLiteral("você marcou ") + *q.selectedLabel;
    if (q.seconds > 0)
        pieces << QStringLiteral("%1s").arg(q.seconds);
    return pieces.isEmpty() ? QStringLiteral("Vale revisar.") : pieces.join(QStringLiteral(" · "));
}

QString MySimReviewTile::difficultyWord(int difficulty)
{
    return stats::difficultyWord(stats::difficultyBand(double(difficulty))).toLower();
}

MySimReviewTile::MySimReviewTile(const MySimQuestion &q, QWidget *parent) : QWidget(parent), m_color(colorOf(q))
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    const int pad = int(rs.space(ui::space::Gap));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    // The number centred on its square (painted in paintEvent).
    auto *number = new QWidget;
    number->setObjectName(QStringLiteral("number"));
    number->setFixedSize(int(rs.space(kReviewNumberSide)), int(rs.space(kReviewNumberSide)));
    auto *numberBox = new QVBoxLayout(number);
    numberBox->setContentsMargins(0, 0, 0, 0);
    auto *numberText = new ui::TextBlockView(QString::number(q.number), {rs.text(14), ui::FontWeight::ExtraBold}, m_color, 1);
    numberText->setAlignment(Qt::AlignCenter);
    numberBox->addWidget(numberText, 0, Qt::AlignCenter);
    row->addWidget(number, 0, Qt::AlignVCenter);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(int(rs.space(ui::space::Px4)));
    const QString title = q.group ? tagLabel(*q.group) : QStringLiteral("Questão %1").arg(q.number);
    middle->addWidget(new ui::TextBlockView(title, {rs.text(13.5), ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 1));
    const QString why = reason(q);
    middle->addWidget(new ui::TextBlockView(why, {rs.text(12), ui::FontWeight::Regular}, stats::TextTertiary.color(), 2));
    row->addLayout(middle, 1);
    auto *side = new QVBoxLayout;
    side->setSpacing(int(rs.space(ui::space::Px4)));
    if (q.correctLabel)
        side->addWidget(new StatsChip(QStringLiteral("Gab. ") + *q.correctLabel, stats::Good.color()), 0, Qt::AlignRight);
    if (q.difficulty)
        side->addWidget(new ui::TextBlockView(difficultyWord(*q.difficulty), {rs.text(11.5), ui::FontWeight::SemiBold},
                                              stats::difficultyColor(stats::difficultyBand(double(*q.difficulty))), 1),
                        0, Qt::AlignRight);
    if (side->count() > 0)
        row->addLayout(side);
    else
        delete side;
    setAccessibleName(title + QStringLiteral(": ") + why);
}

void MySimReviewTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, ui::radius::Card, ui::radius::Card);
    p.fillPath(path, stats::statsTint(m_color, kReviewTint / 3));
    p.setPen(QPen(ui::withAlpha(m_color, kReviewEdge), ui::space::Hairline));
    p.drawPath(path);
    if (auto *number = findChild<QWidget *>(QStringLiteral("number"))) {
        QPainterPath square;
        square.addRoundedRect(QRectF(number->geometry()), ui::radius::Control, ui::radius::Control);
        p.fillPath(square, stats::statsTint(m_color, kReviewTint));
    }
}

std::optional<MySimTakeaway> MySimReviewList::clutchTakeaway(const MySimView &view)
{
    QList<MySimQuestion> clutch = view.clutchQuestions();
    if (clutch.isEmpty())
        return std::nullopt;
    std::sort(clutch.begin(), clutch.end(), [](const MySimQuestion &a, const MySimQuestion &b) { return a.number < b.number; });
    QStringList numbers;
    for (const MySimQuestion &q : clutch)
        numbers << QString::number(q.number);
    MySimTakeaway t;
    t.tone = MySimTakeaway::Tone::good;
    t.text = clutch.size() == 1 ? QStringLiteral("Você acertou 1 questão que a maioria erra.")
                                : QStringLiteral("Você acertou %1 questões que a maioria erra.").arg(clutch.size());
    t.detail = QStringLiteral("Questão ") + numbers.join(QStringLiteral(", ")) + QLatin1Char('.');
    return t;
}

MySimReviewList::MySimReviewList(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = reviewColumn(body, rs);
    col->addWidget(new StatsPanelHeader(QStringLiteral("Comece por aqui"), QStringLiteral("As erradas mais fáceis de recuperar"), kHeaderGlyph,
                                        stats::Attention.color()));
    auto *list = new QWidget;
    auto *listCol = new QVBoxLayout(list);
    listCol->setContentsMargins(0, 0, 0, 0);
    listCol->setSpacing(int(rs.space(ui::space::GapSmall)));
    const QList<MySimQuestion> review = view.reviewList();
    for (int i = 0; i < review.size(); ++i) {
        auto *tile = new MySimReviewTile(review.at(i));
        listCol->addWidget(new SimEntrance(tile, i));
        m_tiles << tile;
    }
    col->addWidget(list);
    if (const std::optional<MySimTakeaway> t = clutchTakeaway(view))
        col->addWidget(mySimTakeawayView(*t));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body, std::nullopt, stats::Attention.color()));
    setAccessibleName(QStringLiteral("Comece por aqui"));
}

QString MySimTrend::subtitleFor(const MySimView &view)
{
    return QStringLiteral("%1 simulados · o dourado é este").arg(view.trendPoints().size());
}

bool MySimTrend::showsRecord(const MySimView &view)
{
    return view.insights() && view.insights()->personal.newRecord;
}

MySimTakeaway MySimTrend::takeaway(const MySimView &view)
{
    const std::optional<qint64> delta = view.insights() ? view.insights()->personal.deltaVsAvg : std::nullopt;
    MySimTakeaway t;
    if (!delta) {
        t.text = QStringLiteral("Ainda não dá para comparar com sua média.");
        t.detail = QStringLiteral("A partir do segundo simulado a linha começa a contar uma história.");
        return t;
    }
    if (*delta < 0) {
        t.text = QStringLiteral("Este foi %1 abaixo da média dos seus anteriores%2.")
                     .arg(counted(-*delta, QStringLiteral("ponto"), QStringLiteral("pontos")), view.previousAvgLabel());
        t.detail = QStringLiteral("Uma prova só não define tendência, vale olhar a linha inteira.");
        return t;
    }
    t.tone = MySimTakeaway::Tone::good;
    t.text = *delta == 0 ? QStringLiteral("Exatamente na média dos seus anteriores.")
                         : QStringLiteral("Este foi %1 acima da média dos seus anteriores%2.")
                               .arg(counted(*delta, QStringLiteral("ponto"), QStringLiteral("pontos")), view.previousAvgLabel());
    t.detail = view.recordLine();
    return t;
}

MySimTrend::MySimTrend(const MySimView &view, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    QVBoxLayout *col = reviewColumn(body, rs);
    QWidget *record = showsRecord(view) ? new StatsChip(QStringLiteral("RECORDE"), stats::Gold.color(), kRecordGlyph) : nullptr;
    if (record)
        record->setObjectName(QStringLiteral("record"));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Sua evolução"), subtitleFor(view), kHeaderGlyph, stats::Gold.color(), record));
    m_chart = new StatsTrendChart(view.trendPoints(), stats::Purple.color(), rs.space(rs.isPhone() ? kTrendChartNarrow : kTrendChartWide),
                                  QStringLiteral("%"), 100, StatsTrendChart::kEmpty);
    col->addWidget(m_chart);
    col->addWidget(mySimTakeawayView(takeaway(view)));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new StatsPanel(body));
    setAccessibleName(QStringLiteral("Sua evolução"));
}

} // namespace kelvra

#include "moc_my_sim_review.cpp"
