/*
 * Turns an error code into a centred column of badge, title, message and up to two buttons.
 * JoinErrorTexts::of picks the words, and the constructor compares the same code again to pick the
 * badge and the buttons, so a new special case touches both places. Each resize then compares the
 * buttons' natural widths with the available width and lays them out in a row or a column.
 */
#include "features/screens/simulations/widgets/join/join_error_view.h"

#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kJoinErrorGlyphShield = 0xE1FE;
constexpr char32_t kJoinErrorGlyphSearchX = 0xE4AD;
constexpr char32_t kJoinErrorGlyphAlert = 0xE193;
constexpr char32_t kJoinErrorGlyphHub = 0xE0FF;
constexpr char32_t kJoinErrorGlyphSolo = 0xE286;
constexpr char32_t kJoinErrorGlyphRetry = 0xE145;
constexpr int kJoinErrorBadge = 88;
constexpr qreal kJoinErrorBadgeGlyph = 40;
constexpr qreal kJoinErrorTitleText = 20;
constexpr qreal kJoinErrorMessageText = 14;
const QString kJoinErrorAgeRestricted = QStringLiteral("age_restricted");
const QString kJoinErrorNotFound = QStringLiteral("room_not_found");

// A disc with a faint fill and a stronger outline of one colour, and the glyph on top in that
// colour at its own alpha.
class JoinErrorBadge : public QWidget {
public:
    JoinErrorBadge(char32_t glyph, ui::Rgba color) : m_glyph(glyph), m_color(color) { setFixedSize(kJoinErrorBadge, kJoinErrorBadge); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color.withAlpha(0.5).color(), 1.5));
        p.setBrush(m_color.withAlpha(0.12).color());
        // The 1.5 px outline reaches 0.75 px beyond its path, so an inset of 1 keeps it from being
        // cut at the widget's edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        ui::IconGlyph{m_glyph, kJoinErrorBadgeGlyph, m_color.color()}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_glyph;
    ui::Rgba m_color;
};
} // namespace

// Matches two codes exactly; any other one, the empty string included, gets the general title with
// the shared message for that code. The last value is true only for the age restriction.
JoinErrorTexts JoinErrorTexts::of(const QString &code)
{
    if (code == kJoinErrorAgeRestricted)
        return {QStringLiteral("Sala em grupo indisponível"), toSimulationErrorMessage(code), true};
    if (code == kJoinErrorNotFound)
        return {QStringLiteral("Sala não encontrada"),
                QStringLiteral("Esta sala não existe ou já foi encerrada.\nVerifique o link e tente novamente."), false};
    return {QStringLiteral("Sala indisponível"), toSimulationErrorMessage(code), false};
}

JoinErrorView::JoinErrorView(const QString &code, bool signedIn, std::function<void()> toSimulations, std::function<void()> retry,
                             QWidget *parent)
    : QWidget(parent), m_texts(JoinErrorTexts::of(code))
{
    const bool age = code == kJoinErrorAgeRestricted;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, ui::space::GapSection, 0, ui::space::GapSection);
    column->setSpacing(0);
    // Together with the stretch at the end this centres the content vertically when there is
    // height to spare.
    column->addStretch(1);
    column->addWidget(new JoinErrorBadge(age ? kJoinErrorGlyphShield : code == kJoinErrorNotFound ? kJoinErrorGlyphSearchX : kJoinErrorGlyphAlert,
                                         age ? ui::color::Gold : ui::color::Danger),
                      0, Qt::AlignHCenter);
    column->addSpacing(ui::space::GapSection);
    QLabel *title = configLabel(m_texts.title, kJoinErrorTitleText, ui::color::TextPrimary, ui::FontWeight::Bold);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(ui::space::GapSmall);
    QLabel *message = configLabel(m_texts.message, kJoinErrorMessageText, ui::color::TextBody);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(ui::space::GapSection);
    auto *row = new QHBoxLayout;
    // Kept so that resizeEvent can turn the row into a column without rebuilding the buttons.
    m_row = row;
    row->setSpacing(ui::space::Gap);
    row->addStretch(1);
    // Appends label and button together, so both lists share one index; button() depends on that.
    const auto add = [this, row](const QString &label, char32_t glyph, std::function<void()> action) {
        auto *button = new CustomDialogButton(label, glyph, false, false);
        button->onPressed = std::move(action);
        row->addWidget(button);
        m_labels << label;
        m_buttons << button;
    };
    // Needs a signed-in user. The age case changes only label and glyph; the action is the same
    // toSimulations callback.
    if (signedIn)
        add(age ? QStringLiteral("Criar simulado solo") : QStringLiteral("Meus Simulados"), age ? kJoinErrorGlyphSolo : kJoinErrorGlyphHub, toSimulations);
    // For an age restriction the retry callback is dropped unused, so that view holds at most one
    // button.
    if (!age)
        add(QStringLiteral("Tentar novamente"), kJoinErrorGlyphRetry, std::move(retry));
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

void JoinErrorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Side by side while both fit whole; stacked on a narrow window.
    qreal needed = 0;
    // Counts one gap per button, one more than lies between two of them: widths of 150 and 170
    // with a gap of 12 would stack below 344, not 332. The cast holds because add puts only
    // CustomDialogButton objects into the list.
    for (QWidget *b : std::as_const(m_buttons))
        needed += static_cast<CustomDialogButton *>(b)->naturalWidth() + ui::space::Gap;
    const auto direction = width() < needed ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_row->direction() != direction)
        m_row->setDirection(direction);
}

QWidget *JoinErrorView::button(const QString &label) const
{
    // Labels must match exactly. A button that was not created for this error gives null, such as
    // "Tentar novamente" under an age restriction, so callers have to check.
    const qsizetype i = m_labels.indexOf(label);
    return i < 0 ? nullptr : m_buttons.at(i);
}

} // namespace kelvra

#include "moc_join_error_view.cpp"
