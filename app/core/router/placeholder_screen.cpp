#include "core/router/placeholder_screen.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kLineGap = 8;
}

PlaceholderScreen::PlaceholderScreen(QString title, QStringList arguments, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_arguments(std::move(arguments))
{
    setAccessibleName(m_title);
    setAccessibleDescription(m_arguments.join(QLatin1Char('\n')));
}

//   title (headline medium, white), centred
//   ↕ 8
//   one line per argument (body medium, secondary text)
void PlaceholderScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppPalette::page));
    const Theme theme = AppTheme::theme();
    const TextStyle &title = theme.text(TextRole::headlineMedium);
    const TextStyle &body = theme.text(TextRole::bodyMedium);
    const QFontMetrics tf(title.font()), bf(body.font());
    const int total = tf.height() + int(m_arguments.size()) * (bf.height() + kLineGap);
    int y = (height() - total) / 2;
    p.setFont(title.font());
    p.setPen(QColor::fromRgba(title.color));
    p.drawText(QRect(0, y, width(), tf.height()), Qt::AlignHCenter, m_title);
    y += tf.height() + kLineGap;
    p.setFont(body.font());
    p.setPen(QColor::fromRgba(AppPalette::secondaryText));
    for (const QString &line : m_arguments) {
        p.drawText(QRect(0, y, width(), bf.height()), Qt::AlignHCenter, line);
        y += bf.height() + kLineGap;
    }
}

} // namespace kelvra
