/*
 * Builds the loading, error and empty pages and the picture or number of a ranking position. The
 * loading page stacks skeleton cards in a child whose geometry it sets by hand, and each card runs
 * its own shimmer between its show and hide events. The error and empty pages fill the same
 * centred column. Sizes are read from stats::rs() in the constructors, so a page keeps the scale
 * it was built with.
 */
#include "features/screens/simulations/widgets/history/history_state_views.h"

#include "core/app/app_paths.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/widgets/history/ui/stats_icon_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_pill.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tinted_svg_view.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr ui::Rgba kStateSkeletonFill = ui::color::Hairline;
constexpr ui::Rgba kStateShimmer = ui::color::Surface;
constexpr double kStateShimmerOpacity = 0.5;
constexpr double kStateShimmerShare = 0.4;   // of the card's width
constexpr int kStateCircle = 76;
constexpr double kStateTint = 0.08;
constexpr int kStateMaxStateWidth = 420;

// Equal stretch factors let the cards share the row's width evenly for any count.
void stateAddCardsRow(QVBoxLayout *col, int count, double height, int gap)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(gap);
    for (int i = 0; i < count; ++i)
        row->addWidget(new HistorySkeletonCard(height), 1);
    col->addLayout(row);
}

// Centres a box in host and returns the layout inside it, for the caller to fill. The stretches 1
// : 4 : 1 give the box two thirds of the width until the maximum stops it: about 400 of 600, but
// 420 rather than 600 of 900.
QVBoxLayout *stateCentredColumn(QWidget *host)
{
    auto *outer = new QVBoxLayout(host);
    outer->addStretch(1);
    auto *inner = new QVBoxLayout;
    inner->setSpacing(ui::space::Gap);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *box = new QWidget;
    box->setMaximumWidth(kStateMaxStateWidth);
    box->setLayout(inner);
    row->addWidget(box, 4);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    return inner;
}

ui::TextBlockView *stateCentredText(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *view = new ui::TextBlockView(text, style, color);
    view->setAlignment(Qt::AlignHCenter);
    return view;
}
} // namespace

HistorySkeletonCard::HistorySkeletonCard(double height, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(int(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double HistorySkeletonCard::shimmerPosition() const
{
    const double v = m_sweep.value();
    // The way back is folded onto the same range: a sweep value of 1.5 stands at 0.5, and 2 is
    // back at 0, so the loop restarts without a jump.
    return v <= 1 ? v : 2 - v;
}

void HistorySkeletonCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Across and back: one loop of 0 … 2, read as a position that turns at 1.
    ui::AnimationOptions loop{QEasingCurve::Linear};
    loop.loop = true;
    // The time covers both directions, hence twice kSweep: 2.8 s for a loop, 1.4 s each way. Each
    // step repaints the card, which reads the position again.
    m_sweep.start([this] { update(); }, 0, 2, 2 * kSweep, loop);
}

void HistorySkeletonCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden card needs no repaints; the next show starts the sweep from 0 again.
    m_sweep.stop();
}

void HistorySkeletonCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    p.fillPath(shape, QColor(kStateSkeletonFill));
    const double band = width() * kStateShimmerShare;
    // The band starts wholly left of the card and turns wholly right of it. At a width of 200 the
    // band is 80, so x runs from -80 to 200, and at position 0.5 it covers 60 to 140, the middle.
    const double x = -band + (width() + band) * shimmerPosition();
    QLinearGradient g(x, 0, x + band, 0);
    const QColor clear = ui::withAlpha(kStateShimmer, 0);
    g.setColorAt(0, clear);
    g.setColorAt(0.5, ui::withAlpha(kStateShimmer, kStateShimmerOpacity));
    g.setColorAt(1, clear);
    // Outside its two ends the gradient goes on with the end colours, which are clear here, so
    // filling the whole shape lights only the band and keeps the rounded corners.
    p.fillPath(shape, g);
}

// The content is a plain child with no layout around it, so its height puts no demand on this
// view; resizeEvent() gives it its geometry.
HistoryLoadingView::HistoryLoadingView(QWidget *parent)
    : QWidget(parent), m_firstRow(stats::rs(this).isPhone() ? 2 : 4), m_content(new QWidget(this))
{
    const Responsive rs = stats::rs(this);
    const int gap = int(rs.space(ui::space::GapLarge));
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(gap, gap, gap, gap);
    col->setSpacing(gap);
    stateAddCardsRow(col, m_firstRow, rs.space(80), gap);
    col->addWidget(new HistorySkeletonCard(rs.space(220)));
    stateAddCardsRow(col, 2, rs.space(180), gap);
    for (int i = 0; i < 3; ++i)
        col->addWidget(new HistorySkeletonCard(rs.space(56)));
    // Never scrolls and never asks for more height than the tab has: the content keeps
    // its own height and what does not fit is cut at the bottom.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    setMinimumHeight(0);
    setAccessibleName(QStringLiteral("Carregando"));
}

void HistoryLoadingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width follows the view but the height is the layout's own: with 700 of content in a view
    // of 500, the lowest 200 are cut rather than the cards squeezed.
    m_content->setGeometry(0, 0, width(), m_content->layout()->totalSizeHint().height());
}

HistoryErrorView::HistoryErrorView(const QString &message, std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    QVBoxLayout *col = stateCentredColumn(this);
    col->addWidget(new StatsIconTile(stats::glyph::Error, stats::Bad, int(rs.space(kStateCircle)), true, kStateTint), 0,
                   Qt::AlignHCenter);
    col->addWidget(stateCentredText(kTitle, {rs.text(18), ui::FontWeight::Bold}, ui::color::TextPrimary));
    col->addWidget(stateCentredText(message, {rs.text(13), ui::FontWeight::Regular}, stats::TextSecondary));
    auto *retry = new CustomDialogButton(kRetry, stats::glyph::Refresh, true, false);
    retry->applyScale(rs);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setAccessibleName(kRetry);
    retry->onPressed = [onRetry = std::move(onRetry)] {
        // Calling an empty std::function would throw, so without a callback the button does
        // nothing.
        if (onRetry)
            onRetry();
    };
    col->addSpacing(ui::space::GapSmall);
    col->addWidget(retry, 0, Qt::AlignHCenter);
    setAccessibleName(kTitle);
}

HistoryEmptyView::HistoryEmptyView(const QString &title, const QString &subtitle, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    QVBoxLayout *col = stateCentredColumn(this);
    col->addWidget(new StatsIconTile(stats::glyph::Dashboard, stats::Purple, int(rs.space(kStateCircle)), true, kStateTint), 0,
                   Qt::AlignHCenter);
    col->addWidget(stateCentredText(title, {rs.text(18), ui::FontWeight::Bold}, ui::color::TextPrimary));
    col->addWidget(stateCentredText(subtitle, {rs.text(13), ui::FontWeight::Regular}, stats::TextSecondary));
    col->addSpacing(ui::space::GapSmall);
    col->addWidget(StatsPill::labelled(0, kHint, stats::Purple, rs.text(12), rs.icon(12), true), 0, Qt::AlignHCenter);
    setAccessibleName(title);
}

QString medalAsset(int position)
{
    if (position == 1)
        return QStringLiteral("bradges/medal-gold.svg");
    if (position == 2)
        return QStringLiteral("bradges/medal-silver.svg");
    // The order of the tests matters: 1 and 2 have returned by now, so this takes 3 and whatever
    // lies below 1, such as 0.
    if (position <= 3)
        return QStringLiteral("bradges/medal-bronze.svg");
    return {};
}

QWidget *medalWidget(int position, int size, std::optional<ui::TextStyle> textStyle, std::optional<QColor> textColor)
{
    // An empty path is the sign that the position has no picture and is written as a number.
    const QString asset = medalAsset(position);
    if (!asset.isEmpty()) {
        auto *pic = new ui::TintedSvgView(AppPaths::asset(asset), QSize(size, size));
        // Positions below 1 get the bronze picture, so they are also announced as third.
        pic->setAccessibleName(QStringLiteral("%1º lugar").arg(position < 1 ? 3 : position));
        return pic;
    }
    auto *text = new ui::TextBlockView(QStringLiteral("#") + QString::number(position),
                                       textStyle.value_or(ui::TextStyle{12, ui::FontWeight::Bold}),
                                       textColor.value_or(QColor(stats::Grey)), 1);
    text->setAlignment(Qt::AlignCenter);
    // At least as wide as a medal, so numbers and pictures line up in a ranking, but wider when a
    // long number such as "#1000" needs more than size.
    text->setFixedWidth(std::max(size, text->sizeHint().width()));
    return text;
}

} // namespace kelvra

#include "moc_history_state_views.cpp"
