/*
 * Lays out a fixed-width card that offers a room as a scannable code and as readable text, and
 * shows it in a dialog route. The QR image encodes the link while the label shows the room code,
 * so the two strings are passed separately. show() hands the card to the route and waits for its
 * result; the close button finds that route again from inside the card. paintEvent() supplies only
 * the background and outline behind the child widgets.
 */
#include "features/screens/simulations/widgets/lobby/room_qr_dialog.h"

#include "core/qr/kelvra_qr_code.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kQrTitleText = 18;
constexpr qreal kQrCodeText = 26;
constexpr qreal kQrHintText = 12.5;
constexpr qreal kQrPadding = 14;
constexpr qreal kQrRadius = 8;
constexpr int kQrDialogWidth = 340;
constexpr qreal kQrCorner = ui::radius::Px28;
} // namespace

QString spacedRoomCode(const QString &code)
{
    // Spaces go only between characters: "AB12" becomes "A B 1 2", and an empty code stays empty.
    QStringList chars;
    for (const QChar c : code)
        chars << QString(c);
    return chars.join(QLatin1Char(' '));
}

RoomQrDialog::RoomQrDialog(const QString &title, const QString &code, const QString &link, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomQrDialog"));
    setFixedWidth(kQrDialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel);
    column->setSpacing(ui::space::GapLarge);
    QLabel *heading = configLabel(title, kQrTitleText, ui::color::TextPrimary, ui::FontWeight::Bold);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    m_qr = new KelvraQrCode({.data = link, .size = kQrSize, .padding = kQrPadding, .radius = kQrRadius});
    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    QLabel *codeLabel = configLabel(spacedRoomCode(code), kQrCodeText, ui::color::Gold, ui::FontWeight::ExtraBold);
    // setFont() is given a complete font, so size and weight are set again here. The style hint
    // lets Qt pick another fixed-pitch font if no family has this name.
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(int(kQrCodeText));
    mono.setWeight(QFont::ExtraBold);
    codeLabel->setFont(mono);
    codeLabel->setAlignment(Qt::AlignHCenter);
    m_codeLabel = codeLabel;
    column->addWidget(codeLabel);
    QLabel *hint = configLabel(QString::fromUtf8(kHint), kQrHintText, ui::color::TextBody);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto *close = new CustomDialogButton(QStringLiteral("Fechar"), 0, false, false);
    close->onPressed = [this] {
        // Looked up at the press because the card is built before it has a route; without one, the
        // press does nothing.
        if (ui::ModalRoute *route = ui::ModalRoute::of(this))
            route->close();
    };
    m_close = close;
    column->addWidget(close);
}

QString RoomQrDialog::codeText() const
{
    // Returns the spaced form, not the raw code. The unchecked cast relies on the constructor
    // having stored a QLabel in m_codeLabel.
    return static_cast<QLabel *>(m_codeLabel)->text();
}

// The strings are taken by value so the coroutine owns them, and context is used only before the
// wait.
QCoro::Task<> RoomQrDialog::show(QWidget *context, QString title, QString code, QString link)
{
    if (!context)
        co_return;
    ui::DialogOptions options;
    options.barrierLabel = title;
    ui::DialogRoute *route = ui::DialogRoute::show(context, new RoomQrDialog(title, code, link), options);
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

void RoomQrDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // A stroke is centred on its path, so the half-pixel inset keeps a one-pixel outline within
    // the widget instead of cutting off its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kQrCorner, kQrCorner);
}

} // namespace kelvra

#include "moc_room_qr_dialog.cpp"
