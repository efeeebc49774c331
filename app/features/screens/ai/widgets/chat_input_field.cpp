/*
 * A plain-text editor that grows with its content between a minimum and a maximum height and turns
 * Return into a submit callback. Each change of the document's size leads to followContent, which
 * fixes the widget's height and keeps it for the size hints.
 */
#include "features/screens/ai/widgets/chat_input_field.h"

#include "platform/ui/tokens.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kChatFieldTextPx = 15;
constexpr int kChatFieldPadV = 11;
} // namespace

// Only the first press of the main Return key without Shift submits. Shift+Return, the keypad's
// Enter and auto-repeat from a held key pass on to QTextEdit.
ChatKeyAction chatKeyAction(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return ChatKeyAction::pass;
    if (event.key() != Qt::Key_Return || event.modifiers().testFlag(Qt::KeypadModifier))
        return ChatKeyAction::pass;
    if (event.modifiers().testFlag(Qt::ShiftModifier))
        return ChatKeyAction::pass;
    return ChatKeyAction::submit;
}

ChatInputField::ChatInputField(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(ui::font(ui::TextStyle{kChatFieldTextPx, ui::FontWeight::Regular}));
    setViewportMargins(0, kChatFieldPadV, 0, kChatFieldPadV);
    // With no margin of its own, the document's height is the text alone, as followContent assumes
    // when it adds the padding.
    document()->setDocumentMargin(0);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, ui::color::TextPrimary);
    pal.setColor(QPalette::Disabled, QPalette::Text, ui::color::TextBody);
    pal.setColor(QPalette::PlaceholderText, ui::color::TextMuted);
    setPalette(pal);
    viewport()->setAutoFillBackground(false);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ChatInputField::followContent);
    followContent();
}

void ChatInputField::setHint(const QString &hint)
{
    setPlaceholderText(hint);
    setAccessibleName(hint);
}

void ChatInputField::followContent()
{
    // Rounded up so that no fraction of a line is cut: a document 17.6 high gives 18 + 22 = 40
    // before clamping.
    const int content = int(std::ceil(document()->size().height())) + 2 * kChatFieldPadV;
    const int h = std::clamp(content, kMinHeight, kMaxHeight);
    if (h == m_contentHeight && height() == h)
        return;
    // Stored before the resize because both size hints report it.
    m_contentHeight = h;
    setFixedHeight(h);
}

QSize ChatInputField::sizeHint() const
{
    return {QTextEdit::sizeHint().width(), m_contentHeight};
}

QSize ChatInputField::minimumSizeHint() const
{
    // The zero width lets the row squeeze the field rather than the buttons beside it.
    return {0, m_contentHeight};
}

void ChatInputField::keyPressEvent(QKeyEvent *event)
{
    if (chatKeyAction(*event) == ChatKeyAction::submit) {
        // Returning without the base class keeps the line break out of the text.
        event->accept();
        if (onSubmit)
            onSubmit();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_chat_input_field.cpp"
