#include "features/pages/today/widgets/today_state_views.h"

#include "core/widgets/skeleton_box.h"
#include "core/widgets/today_buttons.h"
#include "core/widgets/today_panel.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kStateRetryGlyph = 0xE145;   // refresh-cw
constexpr char32_t kStateOfflineGlyph = 0xE1AF; // wifi-off
constexpr int kStateSkeletonLine = 14;
constexpr int kStateSkeletonTitle = 18;
constexpr qreal kStateText = 13;
} // namespace

TodayPanelSkeleton::TodayPanelSkeleton(int lines, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    col->addWidget(new SkeletonBox(120, kStateSkeletonTitle, ui::radius::Px4));
    for (int i = 0; i < lines; ++i)
        col->addWidget(new SkeletonBox(std::nullopt, kStateSkeletonLine, ui::radius::Px4));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(18, 18, 18, 18)));
    setAccessibleName(QStringLiteral("Carregando"));
}

TodayRetryPanel::TodayRetryPanel(const QString &what, std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    auto *text = new ui::TextBlockView(QStringLiteral("Não foi possível carregar ") + what + QStringLiteral("."),
                                       {kStateText, ui::FontWeight::Medium}, ui::color::TextBody.color());
    text->setObjectName(QStringLiteral("today-retry-text"));
    col->addWidget(text);
    auto *retry = new TodayGhostButton(QStringLiteral("Tentar de novo"), kStateRetryGlyph, std::move(onRetry));
    retry->setObjectName(QStringLiteral("today-retry"));
    col->addWidget(retry, 0, Qt::AlignLeft);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(18, 16, 18, 16)));
}

TodayOfflineNote::TodayOfflineNote(std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("today-offline"));
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{kStateOfflineGlyph, 18, ui::color::Warning.color()});
    glyph->setFixedSize(18, 18);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(new ui::TextBlockView(QString::fromUtf8(kText), {kStateText, ui::FontWeight::Medium}, ui::color::TextBody.color()), 1,
                   Qt::AlignVCenter);
    row->addWidget(new TodayGhostButton(QStringLiteral("Tentar de novo"), kStateRetryGlyph, std::move(onRetry)), 0, Qt::AlignVCenter);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(14, 10, 10, 10), std::nullopt, ui::color::Warning.withAlpha(0.4).color()));
}

} // namespace kelvra

#include "moc_today_state_views.cpp"
