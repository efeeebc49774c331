/*
 * Holds at most one note and replaces it whole when its icon, text or colour changes. showNote()
 * deletes the old note, builds the new one and runs m_fade, whose value drives the opacity effect
 * until the fade ends.
 */
#include "features/user/onboarding/steps/step_note_slot.h"

#include "features/user/onboarding/widgets/onboarding_note.h"
#include "platform/ui/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr auto kNoteFade = ui::duration::Ms250;
} // namespace

StepNoteSlot::StepNoteSlot(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

void StepNoteSlot::showNote(char32_t icon, const QString &text, const QColor &color)
{
    // Repeating the same note must not rebuild it and start the fade again.
    if (text == m_text && color == m_color && icon == m_icon)
        return;
    m_text = text;
    m_color = color;
    m_icon = icon;
    delete m_note;
    m_note = nullptr;
    // The effect belonged to the deleted note and went with it, so this pointer must not outlive
    // it.
    m_effect = nullptr;
    if (text.isEmpty()) {
        m_fade.jumpTo(1);
        setVisible(false);
        return;
    }
    m_note = new OnboardingNote(icon, text, color, this);
    m_effect = new QGraphicsOpacityEffect(m_note);
    m_note->setGraphicsEffect(m_effect);
    layout()->addWidget(m_note);
    setVisible(true);
    ui::AnimationOptions options;
    options.onFinished = [this] {
        // A finished fade leaves no effect behind: plain painting, sharp text.
        if (m_note)
            m_note->setGraphicsEffect(nullptr);
        // Taking the effect off the note deleted it, hence the check in the fade's callback.
        m_effect = nullptr;
    };
    m_fade.start(
        [this] {
            if (m_effect)
                m_effect->setOpacity(m_fade.value());
        },
        0, 1, kNoteFade, options);
}

} // namespace kelvra

#include "moc_step_note_slot.cpp"
