/*
 * Asks the user to type a fixed word and reports the answer as a bool; it deletes nothing itself.
 * Each text change runs follow(), which asks accepts() and sets the state of the delete button.
 * Cancel, delete and the Return key all end in closeWith(), which passes the result to the modal
 * route around the widget.
 */
#include "features/user/config/widgets/config_typed_confirm.h"

#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kConfirmTitlePx = 18;
constexpr int kConfirmTextPx = 13;
constexpr int kConfirmWordPx = 15;
constexpr int kConfirmButtonPx = 14;
constexpr int kConfirmFieldHeight = 44;

QLabel *typedConfirmLabel(const QString &text, int px, ui::FontWeight weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{.px = qreal(px), .weight = weight}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// HexArgb writes the colour as #AARRGGBB, so a translucent ink keeps its alpha in the style sheet.
QString buttonSheet(const QColor &ink)
{
    return QStringLiteral("QPushButton { background: transparent; border: none; padding: 8px 12px; color: %1; }"
                          "QPushButton:hover { background: rgba(255,255,255,10); border-radius: 8px; }")
        .arg(ink.name(QColor::HexArgb));
}

} // namespace

ConfigTypedConfirm::ConfigTypedConfirm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigTypedConfirm"));
    setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::GapLarge);
    column->setSpacing(ui::space::Gap);
    column->addWidget(typedConfirmLabel(QStringLiteral("Confirmar exclusão"), kConfirmTitlePx, ui::FontWeight::SemiBold, ui::color::Danger));
    column->addWidget(typedConfirmLabel(QStringLiteral("Para confirmar, escreva a palavra:"), kConfirmTextPx, ui::FontWeight::Regular,
                                   ui::color::TextBody));
    // The word shown, the placeholder and the comparison in accepts() all come from kWord, so a
    // change there reaches all three.
    column->addWidget(typedConfirmLabel(QString::fromLatin1(kWord), kConfirmWordPx, ui::FontWeight::Bold, ui::color::Danger));
    m_field = new QLineEdit;
    m_field->setPlaceholderText(QString::fromLatin1(kWord));
    m_field->setAccessibleName(QStringLiteral("Palavra de confirmação"));
    m_field->setFixedHeight(kConfirmFieldHeight);
    m_field->setFont(ui::font(ui::TextStyle{.px = kConfirmButtonPx}));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 12px; "
                                          "color: white; } QLineEdit:focus { border: 1.5px solid %3; }")
                               .arg(ui::color::PageBackground.color().name(), ui::color::Outline.color().name(),
                                    ui::color::Danger.color().name()));
    column->addWidget(m_field);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"));
    m_delete = new QPushButton(QStringLiteral("Excluir conta"));
    for (QPushButton *b : {m_cancel, m_delete}) {
        b->setFont(ui::font(ui::TextStyle{.px = kConfirmButtonPx, .weight = ui::FontWeight::SemiBold}));
        b->setCursor(Qt::PointingHandCursor);
        actions->addWidget(b);
    }
    // Only the cancel button gets a fixed sheet; follow() sets the delete button's, because its
    // colour changes with the text.
    m_cancel->setStyleSheet(buttonSheet(ui::color::TextBody));
    column->addLayout(actions);
    // textChanged also fires when the text is set from code, so the button can't fall out of step
    // with the field.
    connect(m_field, &QLineEdit::textChanged, this, &ConfigTypedConfirm::follow);
    // Return bypasses the delete button, so the button's state is checked here; with a wrong word
    // the key does nothing.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_delete->isEnabled())
            closeWith(true);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_delete, &QPushButton::clicked, this, [this] { closeWith(true); });
    // The empty field has sent no signal yet, so this first call disables the delete button and
    // greys it. It needs m_field and m_delete to exist.
    follow();
}

// Trimming drops white space at the ends only: "  EXCLUIR " is accepted, while "exc luir" and an
// empty text are not. QString::toLower() doesn't depend on the system's locale, so the result is
// the same on every machine.
bool ConfigTypedConfirm::accepts(const QString &typed)
{
    return typed.trimmed().toLower() == QLatin1String(kWord);
}

void ConfigTypedConfirm::follow()
{
    // One result drives both the enabled state and the colour, since the sheet has no rule of its
    // own for a disabled button.
    const bool ok = accepts(m_field->text());
    m_delete->setEnabled(ok);
    m_delete->setStyleSheet(buttonSheet(ok ? ui::color::Danger.color() : ui::color::TextMuted.color()));
}

void ConfigTypedConfirm::closeWith(bool confirmed)
{
    // With no route around the widget the call does nothing, and the widget stays as it is.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(confirmed);
}

void ConfigTypedConfirm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The zero timer puts the focus off until control is back in the event loop, after the current
    // show handling. The field is the timer's context object, so the call is dropped if the field
    // is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void ConfigTypedConfirm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Surface.color());
    // Only the rounded shape is filled; the corners outside it are left unpainted.
    p.drawRoundedRect(QRectF(rect()), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_config_typed_confirm.cpp"
