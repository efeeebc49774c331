/*
 * Wraps one of two Qt editors, chosen once in the constructor from the line counts of the spec,
 * behind a common interface. Exactly one of m_line and m_area is set from then on, and the other
 * methods branch on which it is. Each text change passes through applyLimit first and is reported
 * afterwards, so the owner receives the text as cut. The look is a style sheet built by restyle,
 * which runs at construction and again when the enabled state changes.
 */
#include "core/widgets/planning/planning_text_field.h"

#include "core/widgets/planning/planning_style.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kFieldPadding = ui::space::PaddingControl;
constexpr int kFieldLineHeight = 44;

// The first n code points of text (a surrogate pair is never split).
QString fieldFirstCodePoints(const QString &text, int n)
{
    // Counts in UTF-16 units while stepping by code points: for a letter, an emoji and a letter
    // with n = 2, units goes 1, then 3, and the emoji stays whole. A text shorter than n comes
    // back unchanged.
    int units = 0;
    for (int seen = 0; seen < n && units < text.size(); ++seen)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

int fieldCodePointCount(const QString &text)
{
    return int(text.toUcs4().size());
}
} // namespace

PlanningTextField::PlanningTextField(PlanningTextFieldSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QFont font = ui::font(ui::TextStyle{14, ui::FontWeight::Regular});
    if (m_spec.maxLines > 1 || m_spec.minLines > 1) {
        // Created without a parent; addWidget below hands it to this widget, which then owns it.
        m_area = new QPlainTextEdit;
        m_area->setFont(font);
        m_area->setPlaceholderText(m_spec.hint);
        // Tab moves on to the next field instead of typing a tab character.
        m_area->setTabChangesFocus(true);
        const int line = QFontMetrics(font).lineSpacing();
        m_area->setMinimumHeight(line * std::max(1, m_spec.minLines) + 2 * kFieldPadding);
        // The larger of the two counts is used, so a spec with minLines 4 and maxLines left at 1
        // gets a box fixed at four lines, not a maximum below its minimum.
        m_area->setMaximumHeight(line * std::max(m_spec.minLines, m_spec.maxLines) + 2 * kFieldPadding);
        m_area->setInputMethodHints(m_spec.capitalise ? Qt::ImhNone : Qt::ImhNoAutoUppercase);
        connect(m_area, &QPlainTextEdit::textChanged, this, [this] {
            applyLimit();
            if (onChanged)
                onChanged(m_area->toPlainText());
        });
        column->addWidget(m_area);
    } else {
        m_line = new QLineEdit;
        m_line->setFont(font);
        m_line->setPlaceholderText(m_spec.hint);
        m_line->setMinimumHeight(kFieldLineHeight);
        m_line->setInputMethodHints(m_spec.url ? Qt::ImhUrlCharactersOnly
                                               : (m_spec.capitalise ? Qt::ImhNone : Qt::ImhNoAutoUppercase));
        connect(m_line, &QLineEdit::textChanged, this, [this] {
            applyLimit();
            if (onChanged)
                onChanged(m_line->text());
        });
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (onSubmit)
                onSubmit();
        });
        column->addWidget(m_line);
    }
    restyle();
}

void PlanningTextField::applyLimit()
{
    // Replacing the text below emits textChanged again, which re-enters this method; the flag ends
    // that inner call at once.
    if (m_spec.maxChars <= 0 || m_limiting)
        return;
    const QString current = text();
    if (fieldCodePointCount(current) <= m_spec.maxChars)
        return;
    m_limiting = true;
    const QString cut = fieldFirstCodePoints(current, m_spec.maxChars);
    if (m_line) {
        m_line->setText(cut);
    } else {
        m_area->setPlainText(cut);
        // setPlainText puts the cursor back at the start, so it is moved to the end for typing to
        // go on there. QLineEdit::setText already leaves it at the end.
        m_area->moveCursor(QTextCursor::End);
    }
    m_limiting = false;
}

void PlanningTextField::setText(const QString &text)
{
    // Both editors emit textChanged for text set from code too, so the limit applies here and
    // onChanged hears of the change.
    if (m_line)
        m_line->setText(text);
    else
        m_area->setPlainText(text);
}

QString PlanningTextField::text() const
{
    return m_line ? m_line->text() : m_area->toPlainText();
}

QWidget *PlanningTextField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_area);
}

void PlanningTextField::focusEditor()
{
    editor()->setFocus(Qt::OtherFocusReason);
}

void PlanningTextField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        restyle();
}

void PlanningTextField::restyle()
{
    // The three-argument arg fills %1 to %3 in one pass; each later call fills the lowest place
    // left, so the order of the calls matters.
    const QString css = QStringLiteral("background:%1;color:%2;border:1px solid %3;border-radius:12px;padding:%4px;"
                                       "selection-background-color:%5;")
                            .arg(ui::color::PageBackground.color().name(),
                                 isEnabled() ? ui::color::TextPrimary.color().name() : planning::MutedText.color().name(),
                                 planning::ControlOutline.color().name())
                            .arg(kFieldPadding / 2)
                            .arg(planning::DefaultAccent.color().name());
    if (m_line)
        m_line->setStyleSheet(QStringLiteral("QLineEdit{%1}").arg(css));
    else
        m_area->setStyleSheet(QStringLiteral("QPlainTextEdit{%1}").arg(css));
}

} // namespace kelvra

#include "moc_planning_text_field.cpp"
