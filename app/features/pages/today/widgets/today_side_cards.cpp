#include "features/pages/today/widgets/today_side_cards.h"

#include "core/widgets/today_buttons.h"
#include "core/widgets/today_labels.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kSideValueText = 15;
constexpr qreal kSideBodyText = 13;
constexpr qreal kSideSmallText = 12;
constexpr int kSideInsightChip = 34;
constexpr QRgb kSideUp = 0xFF4CAF50;
constexpr QRgb kSideDown = 0xFFEF5350;

QWidget *sidePanel(QWidget *body, const QString &name)
{
    auto *holder = new QWidget;
    holder->setObjectName(name);
    auto *l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(18, 16, 18, 16)));
    return holder;
}

QVBoxLayout *sideColumn(QWidget *body)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    return col;
}

void adoptInto(QWidget *self, QWidget *panel)
{
    auto *l = new QVBoxLayout(self);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
}

QWidget *boardRow(const TodayBoardRow &row)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(ui::space::GapSmall);
    const QColor ink = row.isMe ? ui::color::Gold.color() : ui::color::TextBody.color();
    auto *pos = new ui::TextBlockView(QStringLiteral("%1º").arg(row.position), {kSideSmallText, ui::FontWeight::Bold}, ink, 1);
    pos->setFixedWidth(40);
    l->addWidget(pos);
    l->addWidget(new ui::TextBlockView(row.isMe ? QStringLiteral("Você") : row.name,
                                       {kSideSmallText, row.isMe ? ui::FontWeight::Bold : ui::FontWeight::Medium}, ink, 1),
                 1);
    l->addWidget(new ui::TextBlockView(row.xpLabel, {kSideSmallText, ui::FontWeight::SemiBold}, ui::color::TextMuted.color(), 1));
    return box;
}
} // namespace

TodayInsightsCard::TodayInsightsCard(const QList<TodayInsight> &insights, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    QVBoxLayout *col = sideColumn(body);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Sua semana")));
    for (const TodayInsight &i : insights) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Gap);
        row->addWidget(new TodayIconChip(i.icon, QColor::fromRgba(i.accent), kSideInsightChip), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *value = new ui::TextBlockView(i.value, {kSideValueText, ui::FontWeight::ExtraBold}, ui::color::TextPrimary.color());
        value->setObjectName(QStringLiteral("today-insight-value"));
        texts->addWidget(value);
        texts->addWidget(new ui::TextBlockView(i.label, {kSideSmallText, ui::FontWeight::Regular}, ui::color::TextBody.color()));
        row->addLayout(texts, 1);
        col->addLayout(row);
    }
    adoptInto(this, sidePanel(body, QStringLiteral("today-insights")));
}

QString TodayLeagueCard::positionLine(const TodayBoard &b)
{
    if (!b.position)
        return QStringLiteral("Sem posição ainda");
    QString line = QStringLiteral("%1º").arg(*b.position);
    if (b.delta && *b.delta > 0)
        line += QStringLiteral(" · subiu %1").arg(*b.delta);
    else if (b.delta && *b.delta < 0)
        line += QStringLiteral(" · caiu %1").arg(-*b.delta);
    return line;
}

TodayLeagueCard::TodayLeagueCard(const QList<TodayBoard> &boards, const TodayActions &actions, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    QVBoxLayout *col = sideColumn(body);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Sua liga"), QStringLiteral("Ver liga"),
                                         [open = actions.openRoute] { open(QStringLiteral("/liga")); }));
    if (boards.isEmpty())
        col->addWidget(new ui::TextBlockView(QStringLiteral("Responda questões para entrar no ranking."), {kSideBodyText, ui::FontWeight::Regular},
                                             ui::color::TextBody.color()));
    for (const TodayBoard &b : boards) {
        auto *head = new QHBoxLayout;
        head->setSpacing(ui::space::GapSmall);
        head->addWidget(new TodayEyebrow(b.title, b.scope == QLatin1String("estadual") ? QColor::fromRgba(0xFF4FC3D9) : ui::color::Gold.color()),
                        1, Qt::AlignVCenter);
        const QColor ink = b.delta && *b.delta > 0 ? QColor::fromRgba(kSideUp) : b.delta && *b.delta < 0 ? QColor::fromRgba(kSideDown)
                                                                                                   : ui::color::TextPrimary.color();
        auto *pos = new ui::TextBlockView(positionLine(b), {kSideValueText, ui::FontWeight::ExtraBold}, ink, 1);
        pos->setObjectName(QStringLiteral("today-board-position"));
        head->addWidget(pos, 0, Qt::AlignVCenter);
        col->addLayout(head);
        if (b.xpToNext && *b.xpToNext > 0 && b.position && *b.position > 1)
            col->addWidget(new ui::TextBlockView(QStringLiteral("Faltam %L1 XP para o %2º lugar").arg(*b.xpToNext).arg(*b.position - 1),
                                                 {kSideSmallText, ui::FontWeight::Regular}, ui::color::TextMuted.color()));
        for (const TodayBoardRow &r : b.rows)
            col->addWidget(boardRow(r));
    }
    adoptInto(this, sidePanel(body, QStringLiteral("today-league")));
}

TodayNoticesCard::TodayNoticesCard(const QList<TodayNotice> &notices, const TodayActions &actions, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    QVBoxLayout *col = sideColumn(body);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Comunicados"), QStringLiteral("Ver todos"),
                                         [open = actions.openRoute] { open(QStringLiteral("/noticias-e-avisos")); }));
    if (notices.isEmpty())
        col->addWidget(new ui::TextBlockView(QStringLiteral("Nenhum comunicado por enquanto."), {kSideBodyText, ui::FontWeight::Regular},
                                             ui::color::TextBody.color()));
    for (const TodayNotice &n : notices) {
        auto *box = new QWidget;
        auto *texts = new QVBoxLayout(box);
        texts->setContentsMargins(0, 4, 0, 4);
        texts->setSpacing(ui::space::GapText);
        auto *title = new ui::TextBlockView(n.title, {kSideBodyText + 1, ui::FontWeight::Bold}, ui::color::TextPrimary.color());
        title->setObjectName(QStringLiteral("today-notice-title"));
        texts->addWidget(title);
        if (!n.preview.isEmpty()) {
            auto *preview = new ui::TextBlockView(n.preview, {kSideSmallText, ui::FontWeight::Regular}, ui::color::TextBody.color(), 2);
            preview->setProperty(kTodayMayElide, true); // a preview: the page opens the whole text
            texts->addWidget(preview);
        }
        texts->addWidget(new ui::TextBlockView(n.dateLabel, {kSideSmallText - 1, ui::FontWeight::Medium}, ui::color::TextMuted.color(), 1));
        col->addWidget(new TodayPressable(box, [open = actions.openNotice, n] { open(n); }, ui::radius::Control, n.title));
    }
    adoptInto(this, sidePanel(body, QStringLiteral("today-notices")));
}

TodayNoEventsCard::TodayNoEventsCard(const TodayActions &actions, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    QVBoxLayout *col = sideColumn(body);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Vem aí"), QStringLiteral("Calendário"),
                                         [open = actions.openRoute] { open(QStringLiteral("/calendario-olimpico")); }));
    col->addWidget(new ui::TextBlockView(QStringLiteral("Nenhuma data de olimpíada nos próximos dias."), {kSideBodyText, ui::FontWeight::Regular},
                                         ui::color::TextBody.color()));
    adoptInto(this, sidePanel(body, QStringLiteral("today-events")));
}

} // namespace kelvra

#include "moc_today_side_cards.cpp"
