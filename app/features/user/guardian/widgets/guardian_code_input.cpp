/*
 * Draws a one-time code as a row of cells while a transparent QLineEdit above them owns the text,
 * focus and keyboard input. Each text change runs filter() and then rebuild(), which pulls the
 * caret to the end, works out every cell's look from the field and starts a border animation where
 * that look changed. Focus, busy and error changes enter at rebuild() too. paintEvent() reads the
 * digits afresh and takes from m_motion only the animated borders.
 */
#include "features/user/guardian/widgets/guardian_code_input.h"

#include "core/user/guardian/guardian_ui.h"

#include <QEvent>
#include <algorithm>
#include <QPainter>
#include <QProxyStyle>

namespace kelvra {

namespace {
constexpr int kCodeCellHeight = 52;
constexpr int kCodeCellGap = ui::space::Px8;
constexpr qreal kCodeCellRadius = ui::radius::Px12;
constexpr qreal kCodeDigitPx = 22;
constexpr qreal kCodeActiveBorder = 2;
constexpr auto kCodeCellMotion = std::chrono::milliseconds(120);
constexpr int kCodeCellMinWidth = 28;

class GuardianNoCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

// length must be at least 1: cellRect() divides by it and activeCell() clamps to length - 1.
GuardianCodeInput::GuardianCodeInput(int length, QWidget *parent) : QWidget(parent), m_length(length)
{
    setObjectName(QStringLiteral("GuardianCodeInput"));
    // From here m_motion has one entry per cell, the size rebuild() and paintEvent() index by.
    // Equal from and to looks make a cell draw the same at whatever progress its animation
    // reports.
    m_motion.resize(size_t(m_length));
    for (int i = 0; i < m_length; ++i)
        m_motion[size_t(i)].from = m_motion[size_t(i)].to = lookOf({});
    m_edit = new QLineEdit(this);
    m_edit->setAccessibleName(QStringLiteral("Código de %1 números").arg(m_length));
    m_edit->setFrame(false);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Only the cells show: the field's text, selection and fill are transparent and its
    // caret has no width.
    QPalette clear = m_edit->palette();
    for (const auto role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText, QPalette::Window})
        clear.setColor(role, Qt::transparent);
    m_edit->setPalette(clear);
    m_edit->setAutoFillBackground(false);
    // setStyle() does not take ownership, so the field becomes the style's parent and deletes it.
    auto *noCaret = new GuardianNoCaretStyle;
    noCaret->setParent(m_edit);
    m_edit->setStyle(noCaret);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        filter();
        rebuild();
    });
    // textEdited fires for the user's edits only, so clear() and the setText() in filter() update
    // the cells without emitting changed.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { Q_EMIT changed(text()); });
    connect(m_edit, &QLineEdit::cursorPositionChanged, this, [this] { keepCaretAtEnd(); });
    connect(m_edit, &QLineEdit::selectionChanged, this, [this] { keepCaretAtEnd(); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(); });
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

GuardianCodeInput::~GuardianCodeInput()
{
    // First: the field's focus changes while it goes must not reach a half-destroyed input.
    m_edit->removeEventFilter(this);
}

QString GuardianCodeInput::text() const
{
    return m_edit->text();
}

void GuardianCodeInput::clear()
{
    m_edit->clear();
}

void GuardianCodeInput::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_edit->setReadOnly(busy);
    rebuild();
}

// Typing does not reset the error; the cells stay red until the owner passes false.
void GuardianCodeInput::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    rebuild();
}

QList<GuardianCodeInput::Cell> GuardianCodeInput::cells() const
{
    const QString digits = text();
    const int active = activeCell();
    QList<Cell> out;
    for (int i = 0; i < m_length; ++i)
        out.append({i < digits.size() ? QString(digits.at(i)) : QString(), i == active, m_error});
    return out;
}

// The cell index is the number of digits, held inside the row: with 8 cells, 3 digits give index 3
// and 8 digits give 7.
int GuardianCodeInput::activeCell() const
{
    if (!m_edit->hasFocus() || m_busy)
        return -1;
    return std::clamp(int(text().size()), 0, m_length - 1);
}

// Eight cells with gaps of 8 ask for 8 * (28 + 16) + 7 * 8 = 408 px, and minimumSizeHint() allows
// 8 * 28 + 56 = 280.
QSize GuardianCodeInput::sizeHint() const
{
    return {m_length * (kCodeCellMinWidth + ui::space::Px16) + (m_length - 1) * kCodeCellGap, kCodeCellHeight};
}

QSize GuardianCodeInput::minimumSizeHint() const
{
    return {m_length * kCodeCellMinWidth + (m_length - 1) * kCodeCellGap, kCodeCellHeight};
}

// Digits only and at most the length, whether typed or pasted: the first digits stay.
void GuardianCodeInput::filter()
{
    // The setText() below emits textChanged and so comes back here; the flag ends that nested call
    // at once.
    if (m_filtering)
        return;
    const QString current = m_edit->text();
    QString digits;
    // With length 8, "12a34-56789" becomes "12345678". The explicit range also drops digits of
    // other scripts, which QChar::isDigit() would let through.
    for (const QChar c : current) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < m_length)
            digits.append(c);
    }
    if (digits == current)
        return;
    m_filtering = true;
    m_edit->setText(digits);
    m_filtering = false;
}

// Typing therefore appends and Backspace removes the last digit, wherever the user clicks or moves
// the caret. The signals are blocked because deselect() and setCursorPosition() emit the very ones
// that call this method.
void GuardianCodeInput::keepCaretAtEnd()
{
    const int end = int(m_edit->text().size());
    if (m_edit->hasSelectedText() || m_edit->cursorPosition() != end) {
        const QSignalBlocker block(m_edit);
        m_edit->deselect();
        m_edit->setCursorPosition(end);
    }
}

// The order of the tests is the priority: error, active, filled, empty. An active cell in error
// keeps the thicker border, so the place of the next digit still shows.
GuardianCodeInput::Look GuardianCodeInput::lookOf(const Cell &cell)
{
    if (cell.error)
        return {ui::color::Danger.color(), cell.active ? kCodeActiveBorder : 1};
    if (cell.active)
        return {guardian_color::Teal.color(), kCodeActiveBorder};
    if (!cell.digit.isEmpty())
        return {ui::color::Outline.color(), 1};
    return {ui::color::Hairline.color(), 1};
}

void GuardianCodeInput::rebuild()
{
    keepCaretAtEnd();
    const QList<Cell> now = cells();
    for (int i = 0; i < m_length; ++i) {
        CellMotion &m = m_motion[size_t(i)];
        // The comparison is with the look the cell is heading for, not the one on screen, so a
        // running animation is not restarted by an unrelated change.
        const Look target = lookOf(now.at(i));
        if (target.border == m.to.border && target.width == m.to.width)
            continue;
        const double t = m.progress->value();
        // Freezes what is on screen as the new start, so a change in mid-animation does not jump:
        // going from width 1 to 2 at t = 0.5 it starts from 1.5. This needs the old target and
        // must come before m.to is replaced.
        m.from = {ui::blend(m.from.border, m.to.border, t), m.from.width + (m.to.width - m.from.width) * t};
        m.to = target;
        m.progress->start([this] { update(); }, 0, 1, kCodeCellMotion, {.easing = QEasingCurve::OutCubic});
    }
    // Needed even when no look changed, since one digit may have replaced another in a cell with
    // the same border.
    update();
}

// At a width of 408 with eight cells and gaps of 8, each cell is (408 - 56) / 8 = 44 wide and cell
// 1 starts at 52.
QRectF GuardianCodeInput::cellRect(int i) const
{
    const qreal w = (width() - (m_length - 1) * kCodeCellGap) / qreal(m_length);
    return {i * (w + kCodeCellGap), 0, w, qreal(kCodeCellHeight)};
}

void GuardianCodeInput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The field is in no layout; covering the whole row lets a click on any cell reach it.
    m_edit->setGeometry(rect());
}

void GuardianCodeInput::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool GuardianCodeInput::eventFilter(QObject *watched, QEvent *event)
{
    // Focus decides the active cell but changes no text, so textChanged would not refresh the row.
    // The event is only observed and still reaches the field.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        rebuild();
    return QWidget::eventFilter(watched, event);
}

void GuardianCodeInput::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<Cell> now = cells();
    p.setFont(ui::font(ui::TextStyle{kCodeDigitPx, ui::FontWeight::Bold}));
    for (int i = 0; i < m_length; ++i) {
        const CellMotion &m = m_motion[size_t(i)];
        const double t = m.progress->value();
        const qreal borderWidth = m.from.width + (m.to.width - m.from.width) * t;
        // The pen is centred on the outline, so insetting by half its width keeps the border
        // inside the cell: 1 px on each side for a width of 2.
        const QRectF box = cellRect(i).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
        p.setPen(QPen(ui::blend(m.from.border, m.to.border, t), borderWidth));
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(box, kCodeCellRadius, kCodeCellRadius);
        if (!now.at(i).digit.isEmpty()) {
            p.setPen(ui::color::TextPrimary.color());
            p.drawText(box, Qt::AlignCenter, now.at(i).digit);
        }
    }
}

} // namespace kelvra

#include "moc_guardian_code_input.cpp"
