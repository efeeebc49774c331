/*
 * Shows how many questions are attached next to the confirm button. setState() is the one way in:
 * it feeds the count to both label and button, the limit to the label and the callback to the
 * button.
 */
#include "features/screens/questions/widgets/desktop/attach_bottom_bar.h"

#include "core/theme/app_theme.h"
#include "features/screens/questions/widgets/desktop/attach_confirm_button.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kAttachBarStatusPx = 12;
constexpr int kAttachBarGap = ui::space::Px12;
constexpr int kAttachBarPadH = ui::space::Px16;
constexpr int kAttachBarPadV = ui::space::Px10;
constexpr qreal kAttachBarBorderAlpha = 0.90;
} // namespace

AttachBottomBar::AttachBottomBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // The extra hairline on top makes room for the border that paintEvent draws there, so the
    // content stays centred below it.
    row->setContentsMargins(kAttachBarPadH, kAttachBarPadV + ui::space::Hairline, kAttachBarPadH, kAttachBarPadV);
    row->setSpacing(kAttachBarGap);
    m_status = new QLabel(this);
    m_status->setFont(ui::font(ui::TextStyle{kAttachBarStatusPx, ui::FontWeight::Regular}));
    QPalette pal = m_status->palette();
    // fromRgba keeps the alpha of the palette value, which the plain QColor constructor would
    // drop.
    pal.setColor(QPalette::WindowText, QColor::fromRgba(AppPalette::secondaryText));
    m_status->setPalette(pal);
    row->addWidget(m_status, 1);
    m_button = new AttachConfirmButton(this);
    row->addWidget(m_button);
    // Starts with nothing attached and an empty callback until the first real state arrives.
    setState(0, 1, {});
}

QString AttachBottomBar::statusText(int count, int limit)
{
    if (count < 1)
        return QStringLiteral("Marque \"Anexar esta questão\"");
    // Only the participle takes a plural: 1 of 3 gives "1 de 3 selecionada", 2 of 3 gives "2 de 3
    // selecionadas".
    return QStringLiteral("%1 de %2 selecionada").arg(count).arg(limit) + (count >= 2 ? QStringLiteral("s") : QString());
}

void AttachBottomBar::setState(int count, int limit, std::function<void()> confirm)
{
    m_status->setText(statusText(count, limit));
    m_button->setState(count, std::move(confirm));
}

void AttachBottomBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppPalette::surface));
    p.fillRect(QRect(0, 0, width(), ui::space::Hairline), ui::withAlpha(QColor::fromRgba(AppPalette::raised), kAttachBarBorderAlpha));
}

} // namespace kelvra

#include "moc_attach_bottom_bar.cpp"
