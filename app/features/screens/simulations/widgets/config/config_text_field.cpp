/*
 * Wraps one of two Qt editors in a box that the field paints itself, with a help or error line and
 * a counter below. Whichever editor exists sends its text changes to edited(), which cuts the text
 * to the limit, refits the height, refreshes the line below and then reports to the host. Exactly
 * one of m_line and m_plain is set, in the constructor, and the other methods branch on that.
 * m_cutting marks the time when the field itself is rewriting an overlong text.
 */
#include "features/screens/simulations/widgets/config/config_text_field.h"

#include "core/utils/code_points.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvra {

namespace {
constexpr qreal kFieldText = 14;
constexpr qreal kFieldUnderText = 11.5;
constexpr int kFieldPad = ui::space::PaddingControl;
constexpr int kFieldPadV = ui::space::Px10;
constexpr int kFieldMaxLines = 2;
constexpr qreal kBorderIdle = 1;
constexpr qreal kBorderFocused = 2;
constexpr qreal kBorderErrorFocused = 2.5;

// Makes the editor's background transparent, so the rounded box drawn by paintEvent() of the field
// shows through behind the text.
void styleEditor(QWidget *editor)
{
    editor->setFont(ui::font(ui::TextStyle{kFieldText}));
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, ui::color::TextPrimary.color());
    pal.setColor(QPalette::PlaceholderText, ui::color::TextMuted.color());
    pal.setColor(QPalette::Highlight, ui::color::Accent.color());
    editor->setPalette(pal);
    editor->setAutoFillBackground(false);
}
} // namespace

ConfigTextField::ConfigTextField(ConfigTextFieldSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    m_box = new QWidget;
    auto *boxLayout = new QHBoxLayout(m_box);
    boxLayout->setContentsMargins(kFieldPad, kFieldPadV, kFieldPad, kFieldPadV);
    if (m_spec.multiLine) {
        m_plain = new QPlainTextEdit;
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_plain->document()->setDocumentMargin(0);
        m_plain->setTabChangesFocus(true);
        m_plain->setPlaceholderText(m_spec.placeholder);
        m_plain->viewport()->setAutoFillBackground(false);
        styleEditor(m_plain);
        connect(m_plain, &QPlainTextEdit::textChanged, this, &ConfigTextField::edited);
        boxLayout->addWidget(m_plain);
    } else {
        m_line = new QLineEdit;
        m_line->setFrame(false);
        m_line->setPlaceholderText(m_spec.placeholder);
        m_line->setTextMargins(0, 0, 0, 0);
        styleEditor(m_line);
        connect(m_line, &QLineEdit::textChanged, this, &ConfigTextField::edited);
        // A typed character changes the text and moves the caret, so the host can receive the same
        // text twice and must tolerate repeats. The m_cutting test keeps the half-finished states
        // of a cut from being reported.
        connect(m_line, &QLineEdit::cursorPositionChanged, this, [this] {
            if (!m_cutting && onChanged)
                onChanged(m_line->text());
        });
        boxLayout->addWidget(m_line);
    }
    // The border belongs to this widget, but focus lands on the inner editor, so its events have
    // to be watched from here.
    editor()->installEventFilter(this);
    m_under = configLabel(QString(), kFieldUnderText, ui::color::TextMuted);
    m_under->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_count = configLabel(QString(), kFieldUnderText, ui::color::TextMuted);
    m_count->setWordWrap(false);
    m_count->setVisible(m_spec.counter);
    auto *under = new QHBoxLayout;
    under->setContentsMargins(ui::space::Px4, 0, ui::space::Px4, 0);
    under->setSpacing(ui::space::GapSmall);
    under->addWidget(m_under, 1);
    under->addWidget(m_count, 0, Qt::AlignTop | Qt::AlignRight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapTight);
    column->addWidget(m_box);
    column->addLayout(under);
    fitLines();
    refreshUnder();
}

QWidget *ConfigTextField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_plain);
}

QString ConfigTextField::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

bool ConfigTextField::hasFocusInside() const
{
    return editor()->hasFocus();
}

void ConfigTextField::fill(const QString &text)
{
    if (m_filled)
        return;
    // Set before the text goes in, because that change runs edited() and onChanged: a host that
    // answers by pushing its values again then finds the field already filled. A first text is cut
    // to the limit like a typed one.
    m_filled = true;
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
}

void ConfigTextField::refill(const QString &text)
{
    m_filled = true;
    if (this->text() == text)
        return;
    // With the callback taken out, edited() still cuts the text, refits the height and updates the
    // counter, but has no one to report to. The callback must be put back afterwards, or later
    // typing would go unreported.
    const auto report = std::exchange(onChanged, nullptr);
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
    onChanged = report;
}

void ConfigTextField::setPlaceholder(const QString &text)
{
    if (m_line)
        m_line->setPlaceholderText(text);
    else
        m_plain->setPlaceholderText(text);
}

void ConfigTextField::setError(const std::optional<QString> &error)
{
    if (error == m_error)
        return;
    m_error = error;
    refreshUnder();
    update();
}

void ConfigTextField::setHelp(const QString &help)
{
    if (help == m_help)
        return;
    m_help = help;
    refreshUnder();
}

QString ConfigTextField::helpShown() const
{
    return m_error ? QString() : m_help;
}

QString ConfigTextField::counterText() const
{
    return m_spec.counter ? QStringLiteral("%1/%2").arg(codePointCount(text())).arg(m_spec.maxChars) : QString();
}

void ConfigTextField::refreshUnder()
{
    // An error takes the place of the help text, which stays stored and returns when the error is
    // cleared. An error holding an empty string hides this line yet still turns the border red,
    // since the border tests only whether an error is present.
    const QString shown = m_error.value_or(m_help);
    m_under->setText(shown);
    m_under->setVisible(!shown.isEmpty());
    setConfigLabelColor(m_under, m_error ? ui::color::Danger.color() : ui::color::TextMuted.color());
    m_count->setText(counterText());
}

void ConfigTextField::edited()
{
    // The rewrite below fires textChanged and enters this method again; returning here leaves the
    // refresh and the report to the outer call, once the cut is complete.
    if (m_cutting)
        return;
    const QString current = text();
    if (codePointCount(current) > m_spec.maxChars) {
        // A paste (or a keystroke) past the limit: keep the first maxChars characters.
        m_cutting = true;
        // The limit counts code points, while QString counts UTF-16 units. With a limit of 100, a
        // text of 101 emoji of one code point each is cut to 100 characters, yet cut.size() is
        // 200, which is why the caret is placed by size() and not by maxChars.
        const QString cut = leftCodePoints(current, m_spec.maxChars);
        if (m_line) {
            m_line->setText(cut);
            m_line->setCursorPosition(int(cut.size()));
        } else {
            m_plain->setPlainText(cut);
            m_plain->moveCursor(QTextCursor::End);
        }
        m_cutting = false;
    }
    fitLines();
    refreshUnder();
    // The text is read again because current may still hold the uncut version.
    if (onChanged)
        onChanged(text());
}

void ConfigTextField::fitLines()
{
    if (!m_plain)
        return;
    const QFontMetrics fm(m_plain->font());
    // For a QPlainTextEdit the document height is a number of lines, not pixels. An empty text
    // counts as 1 and three lines are held at 2; with a line spacing of 17 that gives 2 * 17 + 2 =
    // 36 pixels.
    const int lines = std::clamp(int(std::ceil(m_plain->document()->size().height())), 1, kFieldMaxLines);
    m_plain->setFixedHeight(lines * fm.lineSpacing() + 2);
}

QRect ConfigTextField::boxRect() const
{
    return m_box->geometry();
}

bool ConfigTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    if (watched == editor() && event->type() == QEvent::Resize)
        fitLines();
    return QWidget::eventFilter(watched, event);
}

void ConfigTextField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = hasFocusInside();
    QColor border = ui::color::Outline.color();
    qreal width = kBorderIdle;
    if (m_error) {
        border = ui::color::Danger.color();
        width = focused ? kBorderErrorFocused : kBorderIdle;
    } else if (focused) {
        border = ui::color::Accent.color();
        width = kBorderFocused;
    }
    // A pen is centred on its path, so the box shrinks by half the pen's width to keep the stroke
    // inside: a 2.5 wide border moves each edge in by 1.25.
    const QRectF box = QRectF(boxRect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setPen(QPen(border, width));
    p.setBrush(ui::color::PageBackground.color());
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_config_text_field.cpp"
