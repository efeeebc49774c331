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
    m_style->setParent(this);
    field->setStyle(m_style);
    field->installEventFilter(this);
    const int flash = QApplication::cursorFlashTime();
    m_blink.setInterval(flash > 0 ? flash / 2 : 0);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_on = !m_on;
        if (m_field)
            m_field->update(caretRect());
    });
    connect(field, &QLineEdit::cursorPositionChanged, this, &SearchFieldCaret::restartBlink);
    connect(field, &QLineEdit::textChanged, this, &SearchFieldCaret::restartBlink);
    if (field->hasFocus())
        restartBlink();
}

SearchFieldCaret::~SearchFieldCaret()
{
    if (m_field) {
        m_field->removeEventFilter(this);
        if (m_field->style() == m_style)
            m_field->setStyle(m_previousStyle == QApplication::style() ? nullptr : m_previousStyle);
    }
}

bool SearchFieldCaret::shown() const
{
    return m_field && m_field->hasFocus() && m_on && !m_field->isReadOnly();
}

QRect SearchFieldCaret::caretRect() const
{
    if (!m_field)
        return {};
    const QRect at = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return {at.left(), at.top(), kWidth, at.height()};
}

void SearchFieldCaret::restartBlink()
{
    // A move or an edit shows the cursor at once, then it blinks again.
    m_on = true;
    if (!m_field)
        return;
    if (m_field->hasFocus() && m_blink.interval() > 0)
        m_blink.start();
    m_field->update();
}

bool SearchFieldCaret::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        restartBlink();
        break;
    case QEvent::FocusOut:
        m_blink.stop();
        m_field->update();
        break;
    case QEvent::Paint: {
        // The field paints first; the cursor goes on top of its text.
        static_cast<QObject *>(m_field.data())->event(event);
        if (shown()) {
            QPainter p(m_field);
            p.fillRect(caretRect(), QColor::fromRgba(kCaretPurple));
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_search_field_caret.cpp"
