/*
 * Keeps the code in one text field and mirrors it into a row of boxes. Each edit reaches
 * fieldChanged, which filters the text, writes it back if it differs, refreshes the boxes and
 * calls onChanged last, so a listener finds field and boxes already in step. The boxes take no
 * input of their own; a tap on one only focuses the field.
 */
#include "features/screens/simulations/widgets/join/join_code_input.h"

#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr QSize kCodeInputWideBox{52, 64};
constexpr QSize kCodeInputNarrowBox{44, 54};
constexpr double kCodeInputWideFrom = 600;
} // namespace

QString joinCodeFilter(const QString &text)
{
    // Comparing code units instead of asking for letters in general also drops accented ones. The
    // limit counts kept characters, not read ones: "ab-12 cdef" gives "AB12CD".
    QString out;
    for (const QChar c : text) {
        if (out.size() == kJoinCodeLength)
            break;
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            out += c;
        else if (u >= u'a' && u <= u'z')
            out += QChar(char16_t(u - u'a' + u'A'));
    }
    return out;
}

QList<JoinCodeBoxState> joinCodeBoxes(const QString &code)
{
    QList<JoinCodeBoxState> out;
    // For "AB1" boxes 0 to 2 are filled, box 3 is active and the last two are plain. A complete
    // code leaves no box active.
    for (int i = 0; i < kJoinCodeLength; ++i)
        out.append({i < code.size() ? QString(code.at(i)) : QString(), i == code.size() && code.size() < kJoinCodeLength,
                    i < code.size()});
    return out;
}

JoinCodeInput::JoinCodeInput(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("JoinCodeField"));
    m_field->setAccessibleName(QStringLiteral("Código da sala"));
    m_field->setFrame(false);
    // The field is shrunk rather than hidden, because a hidden widget cannot hold the keyboard
    // focus.
    m_field->setFixedHeight(1);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    m_field->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:transparent;border:none;"
                                          "selection-background-color:transparent;selection-color:transparent;}"));
    column->addWidget(m_field);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, ui::space::GapSmall, 0, ui::space::GapSmall);
    row->setSpacing(0);
    for (int i = 0; i < kJoinCodeLength; ++i) {
        auto *box = new JoinCodeBox;
        box->onTap = [this] { focusField(); };
        // Stretches go only between boxes, so the first and last sit at the row's edges.
        if (i > 0)
            row->addStretch(1);
        row->addWidget(box);
        m_boxes.append(box);
    }
    column->addLayout(row);
    connect(m_field, &QLineEdit::textChanged, this, &JoinCodeInput::fieldChanged);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (onSubmit)
            onSubmit();
    });
    // No textChanged has fired yet; this call marks the first box as active for the empty code.
    refreshBoxes();
}

QString JoinCodeInput::code() const
{
    return m_field->text();
}

void JoinCodeInput::focusField()
{
    m_field->setFocus(Qt::OtherFocusReason);
    // Moves the cursor behind the last character and drops any selection, so the next key lands in
    // the box shown as active.
    m_field->end(false);
}

void JoinCodeInput::fieldChanged(const QString &text)
{
    const QString filtered = joinCodeFilter(text);
    if (filtered != text) {
        // Without the blocker setText would enter fieldChanged again and onChanged would run twice
        // for one edit, for example when "a" becomes "A".
        const QSignalBlocker quiet(m_field);
        m_field->setText(filtered);
    }
    refreshBoxes();
    if (onChanged)
        onChanged(filtered);
}

void JoinCodeInput::refreshBoxes()
{
    // Reads the field itself, so it must run after the filtered text has been written back.
    const QList<JoinCodeBoxState> states = joinCodeBoxes(code());
    for (int i = 0; i < kJoinCodeLength; ++i)
        m_boxes.at(i)->setState(states.at(i));
}

void JoinCodeInput::fitBoxes()
{
    const QSize size = Responsive(this).width() >= kCodeInputWideFrom ? kCodeInputWideBox : kCodeInputNarrowBox;
    for (JoinCodeBox *box : std::as_const(m_boxes))
        box->setBoxSize(size);
}

void JoinCodeInput::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitBoxes();
    // Show events come again whenever the widget reappears; only the first one takes the focus.
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    // After the first frame: a focus taken while the route still lays out is lost.
    QTimer::singleShot(0, this, [this] { focusField(); });
}

void JoinCodeInput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBoxes();
}

void JoinCodeInput::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Covers presses that land in the gaps between the boxes.
    focusField();
}

} // namespace kelvra

#include "moc_join_code_input.cpp"
