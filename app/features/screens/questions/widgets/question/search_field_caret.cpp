/*
 * Replaces a line edit's cursor by filtering its events and painting over it. A proxy style hides
 * the built-in cursor, m_blink toggles m_on, and the paint handler lets the field draw itself
 * before filling caretRect. Focus, cursor and text changes meet in restartBlink, which makes the
 * caret visible and begins a new blink period. The destructor takes the filter off and puts the
 * former style back.
 */
#include "features/screens/questions/widgets/question/search_field_caret.h"

#include "platform/ui/tokens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

namespace kelvra {

namespace {
constexpr QRgb kCaretPurple = 0xFF8B45A3;

// The application's style with a cursor of no width, so the field draws none of its own.
class NoCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

SearchFieldCaret::SearchFieldCaret(QLineEdit *field, QObject *parent) : QObject(parent), m_field(field)
{
    if (!field)
        return;
    m_previousStyle = field->style();
    m_style = new NoCaretStyle;
    // QWidget::setStyle does not take ownership, so the caret owns the style and the destructor
    // has to detach it from the field first.
    m_style->setParent(this);
    field->setStyle(m_style);
    field->installEventFilter(this);
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers a full on-off cycle, so 1000 ms toggles every 500. Zero or less means
    // no blinking; restartBlink then never starts the timer and the caret stays lit.
    m_blink.setInterval(flash > 0 ? flash / 2 : 0);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_on = !m_on;
        if (QLineEdit *f = liveField())
            f->update(caretRect());
    });
    connect(field, &QLineEdit::cursorPositionChanged, this, &SearchFieldCaret::restartBlink);
    connect(field, &QLineEdit::textChanged, this, &SearchFieldCaret::restartBlink);
    if (field->hasFocus())
        restartBlink();
}

SearchFieldCaret::~SearchFieldCaret()
{
    if (QLineEdit *f = liveField()) {
        f->removeEventFilter(this);
        // A style set by someone else in the meantime is left in place. Null makes the field
        // follow the application's style again instead of pinning today's.
        if (f->style() == m_style)
            f->setStyle(m_previousStyle == QApplication::style() ? nullptr : m_previousStyle);
    }
}

bool SearchFieldCaret::shown() const
{
    const QLineEdit *f = liveField();
    return f && f->hasFocus() && m_on && !f->isReadOnly();
}

QRect SearchFieldCaret::caretRect() const
{
    const QLineEdit *f = liveField();
    if (!f)
        return {};
    const QRect at = f->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return {at.left(), at.top(), kWidth, at.height()};
}

void SearchFieldCaret::restartBlink()
{
    // A move or an edit shows the cursor at once, then it blinks again.
    m_on = true;
    QLineEdit *f = liveField();
    if (!f)
        return;
    // Starting a running timer resets it, so the caret stays lit during steady typing.
    if (f->hasFocus() && m_blink.interval() > 0)
        m_blink.start();
    // The whole field is repainted, since the caret must also vanish from its old position, which
    // is not kept.
    f->update();
}

bool SearchFieldCaret::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_field.is(watched))
        return QObject::eventFilter(watched, event);
    QLineEdit *f = liveField();
    if (!f) {
        m_blink.stop();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        restartBlink();
        break;
    case QEvent::FocusOut:
        m_blink.stop();
        f->update();
        break;
    case QEvent::Paint: {
        // The field paints first; the cursor goes on top of its text.
        static_cast<QObject *>(f)->event(event);
        if (shown()) {
            QPainter p(f);
            p.fillRect(caretRect(), QColor::fromRgba(kCaretPurple));
        }
        // The direct event() call above bypasses event filters, so it cannot come back here.
        // Passing the paint on as well would draw the field again over the caret.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_search_field_caret.cpp"
