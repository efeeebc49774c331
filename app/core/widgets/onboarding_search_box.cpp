/*
 * Builds a line edit styled from the ui tokens with two actions inside its frame. The hint serves
 * as both placeholder and accessible name. All setup happens in the constructor; after that,
 * signals do the work: the trailing action clears the text, and each text change decides whether
 * that action is shown.
 */
#include "core/widgets/onboarding_search_box.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QAction>
#include <QIcon>

namespace kelvra {

namespace {
constexpr char32_t kSearchGlyph = 0xE151;
constexpr char32_t kClearGlyph = 0xE1B2;
constexpr int kSearchIcon = 17;
constexpr int kClearIcon = 15;

} // namespace

OnboardingSearchBox::OnboardingSearchBox(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setFont(ui::font(ui::FontRole::BodyMedium));
    // The first arg call fills %1 to %3 together, and each later call fills the lowest marker
    // left, so the radius must come before the accent.
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                                 " padding: 8px 10px; }"
                                 "QLineEdit:focus { border: 1.5px solid %5; }")
                      .arg(QColor(ui::color::Surface).name(), QColor(ui::color::TextPrimary).name(),
                           QColor(ui::color::Hairline).name())
                      .arg(int(ui::radius::Card))
                      .arg(QColor(ui::color::Accent).name()));
    addAction(ui::IconGlyph{kSearchGlyph, qreal(kSearchIcon), ui::color::TextMuted}.icon(), QLineEdit::LeadingPosition);
    m_clear = addAction(ui::IconGlyph{kClearGlyph, qreal(kClearIcon), ui::color::TextBody}.icon(), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Limpar busca"));
    m_clear->setText(QStringLiteral("Limpar busca"));
    // An empty new field emits no textChanged, so the button has to start hidden here.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &QLineEdit::clear);
    // Whatever empties the field (the button, a program, the keyboard) hides the button.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
}

} // namespace kelvra

#include "moc_onboarding_search_box.cpp"
