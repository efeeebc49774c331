/*
 * Builds a labelled one-line input as a two-row column; after construction, text() and
 * setInputEnabled() only forward to the line edit, which alone holds the typed text and the
 * enabled state.
 */
#include "core/user/guardian/guardian_text_field.h"

#include "core/user/guardian/guardian_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kGuardianFieldLabelPx = 12.5;
constexpr qreal kGuardianFieldTextPx = 14;
constexpr int kGuardianFieldHeight = 48;
} // namespace

GuardianTextField::GuardianTextField(const QString &label, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px6);
    m_label = guardianLabel(label, kGuardianFieldLabelPx, ui::color::TextBody, ui::FontWeight::Medium);
    m_edit = new QLineEdit;
    m_edit->setAccessibleName(label);
    m_edit->setFixedHeight(kGuardianFieldHeight);
    m_edit->setFont(ui::font(ui::TextStyle{kGuardianFieldTextPx, ui::FontWeight::Regular}));
    // The focused border is 1 px thicker, so its side padding is 1 px smaller: 1 + 14 and 2 + 13
    // both start the text 15 px from the edge, and it does not shift on focus.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                         " padding: 0 14px; selection-background-color: %4; }"
                                         "QLineEdit:focus { border: 2px solid %5; padding: 0 13px; }"
                                         "QLineEdit:disabled { color: %6; }")
                              .arg(ui::color::Hairline.color().name(), ui::color::TextPrimary.color().name(),
                                   ui::color::Outline.color().name(), guardian_color::Teal.color().darker(160).name(),
                                   guardian_color::Teal.color().name(), ui::color::TextMuted.color().name()));
    // Both widgets were made without a parent; adding them to this widget's layout makes it their
    // owner.
    column->addWidget(m_label);
    column->addWidget(m_edit);
}

QString GuardianTextField::text() const
{
    return m_edit->text();
}

void GuardianTextField::setInputEnabled(bool enabled)
{
    // The label stays enabled, so only the typed text takes the muted colour.
    m_edit->setEnabled(enabled);
}

} // namespace kelvra

#include "moc_guardian_text_field.cpp"
