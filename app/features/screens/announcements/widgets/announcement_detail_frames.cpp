/*
 * Builds the two panels that hold an AnnouncementDetailView, one for a dialog and one for a sheet.
 * Each constructor creates the detail view from the record and gives it to a layout, and
 * paintEvent draws the rounded surface behind it. The dialog panel also takes its height from the
 * detail view, limits it by the host window, and keeps a close button that forwards its press to
 * onClose.
 */
#include "features/screens/announcements/widgets/announcement_detail_frames.h"

#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/announcements/widgets/announcement_detail_view.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kFrameCloseGlyph = 0xE1B2; // x
constexpr int kFrameDialogInset = 28;
constexpr int kFrameSheetInset = 20;
constexpr int kFrameCloseSize = 36;
constexpr qreal kFrameDialogHeightShare = 0.88;
constexpr qreal kFrameDialogRadius = ui::radius::Px16;
constexpr qreal kFrameSheetRadius = ui::radius::Px24;
} // namespace

AnnouncementDialogFrame::AnnouncementDialogFrame(const AnnouncementModel &record, QWidget *parent) : QWidget(parent)
{
    setMaximumWidth(kMaxWidth);
    setAccessibleName(record.title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Hairline, ui::space::Px12, ui::space::Hairline, ui::space::Hairline);
    m_detail = new AnnouncementDetailView(record, false, true, kFrameDialogInset);
    column->addWidget(m_detail);
    auto *close = new AppBarIconButton(kFrameCloseGlyph, QStringLiteral("Fechar (Esc)"), this);
    close->setAccessibleName(QStringLiteral("Fechar (Esc)"));
    close->setFixedSize(kFrameCloseSize, kFrameCloseSize);
    // onClose is looked up at press time, so it can be set after construction; while it is empty a
    // press does nothing.
    close->onPressed = [this] {
        if (onClose)
            onClose();
    };
    m_close = close;
    m_close->raise();
}

int AnnouncementDialogFrame::heightForWidth(int width) const
{
    const int content = m_detail->heightForWidth(width) + ui::space::Px12 + 2 * ui::space::Hairline;
    const QWidget *host = window();
    // In a window 1000 high the cap is 880: content of 950 is cut to 880 and has to scroll,
    // content of 600 stays 600. When the frame is itself the window there is no host to measure,
    // so the content height stands.
    const int cap = host && host != this ? int(host->height() * kFrameDialogHeightShare) : content;
    return std::min(content, cap);
}

QSize AnnouncementDialogFrame::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void AnnouncementDialogFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button is in no layout, so its place has to be worked out again from the new width on
    // each resize.
    m_close->move(width() - kFrameCloseSize - ui::space::Px8, ui::space::Px8);
    m_close->raise();
}

void AnnouncementDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // The half-pixel inset centres a one-pixel pen inside the widget, which would otherwise clip
    // the outer half of the border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFrameDialogRadius, kFrameDialogRadius);
}

AnnouncementSheetFrame::AnnouncementSheetFrame(const AnnouncementModel &record, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(record.title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_detail = new AnnouncementDetailView(record, true, true, kFrameSheetInset);
    column->addWidget(m_detail);
}

void AnnouncementSheetFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Surface.color());
    // The rectangle reaches one radius below the widget, so the lower rounded corners are clipped
    // away and the sheet meets the bottom edge square.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kFrameSheetRadius), kFrameSheetRadius, kFrameSheetRadius);
}

} // namespace kelvra

#include "moc_announcement_detail_frames.cpp"
