/*
 * Paints the start-up error as two wrapped, centred texts on the page colour, with no child
 * widgets or layout. Sizes are worked out on each paint, so the block follows the window. The same
 * strings serve as accessible name and description, since painted text is invisible to a screen
 * reader.
 */
#include "core/app/startup_failure_view.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace kelvra {

namespace {
const QString kTitle = QStringLiteral("Não foi possível iniciar o Kelvra");
const QString kBody = QStringLiteral("Feche o aplicativo e abra de novo. Se o problema continuar, reinstale o Kelvra.");
constexpr int kGap = 12;
constexpr int kMaxTextWidth = 420;
} // namespace

StartupFailureView::StartupFailureView(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(kTitle);
    setAccessibleDescription(kBody);
}

//   ┌──────────── page ────────────┐
//   │          title (18/600)      │  centred block, at most 420 wide
//   │   ↕ 12                       │
//   │          body (14/400)       │
//   └──────────────────────────────┘
void StartupFailureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppPalette::page));
    const Theme theme = AppTheme::theme();
    const TextStyle &title = theme.text(TextRole::headlineSmall);
    const TextStyle &body = theme.text(TextRole::bodyMedium);
    // Leaves at least 24 pixels on each side: a 400 wide window gives 352, a 1000 wide one the
    // full 420.
    const int w = qMin(kMaxTextWidth, width() - 2 * kGap * 2);
    const QFontMetrics titleFm(title.font()), bodyFm(body.font());
    // The 1000 is only room to measure in. Measuring and drawing must share width and flags, or
    // the lines would break differently and overrun their box.
    const QRect titleBox = titleFm.boundingRect(QRect(0, 0, w, 1000), Qt::TextWordWrap | Qt::AlignHCenter, kTitle);
    const QRect bodyBox = bodyFm.boundingRect(QRect(0, 0, w, 1000), Qt::TextWordWrap | Qt::AlignHCenter, kBody);
    const int top = (height() - titleBox.height() - kGap - bodyBox.height()) / 2;
    const int left = (width() - w) / 2;
    p.setFont(title.font());
    p.setPen(QColor::fromRgba(title.color));
    p.drawText(QRect(left, top, w, titleBox.height()), Qt::TextWordWrap | Qt::AlignHCenter, kTitle);
    p.setFont(body.font());
    p.setPen(QColor::fromRgba(AppPalette::secondaryText));
    p.drawText(QRect(left, top + titleBox.height() + kGap, w, bodyBox.height()), Qt::TextWordWrap | Qt::AlignHCenter, kBody);
}

} // namespace kelvra

#include "moc_startup_failure_view.cpp"
