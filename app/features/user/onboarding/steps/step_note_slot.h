#pragma once
// The place under an option grid where the note of the chosen option appears: empty
// while nothing is chosen, and a new note fades in over the old one when the choice
// changes.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace kelvra {

class StepNoteSlot : public QWidget {
    Q_OBJECT
public:
    explicit StepNoteSlot(QWidget *parent = nullptr);

    // An empty text clears the slot.
    void showNote(char32_t icon, const QString &text, const QColor &color);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] double opacity() const { return m_fade.value(); }

private:
    QWidget *m_note = nullptr;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QString m_text;
    QColor m_color;
    char32_t m_icon = 0;
    ui::ValueAnimation m_fade{1};
};

} // namespace kelvra
