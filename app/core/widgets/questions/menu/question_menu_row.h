#pragma once
// The row of a card header's actions menu that follows the window across the 700 line:
// from a 700-wide window one presentation (icon buttons in a row), below it the other
// (one "more" button). A subclass says which buttons each presentation has; the row lays
// them out and builds them again whenever the window crosses the line.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QList>
#include <QPointer>

namespace kelvra {

class WindowWidthRelay;

class QuestionMenuRow : public QuestionsThemedView {
    Q_OBJECT
public:
    enum class Presentation { inlineRow, sheetButton };

    [[nodiscard]] Presentation presentation() const { return m_presentation; }
    // The buttons of the row, in order.
    [[nodiscard]] QList<QWidget *> buttons() const { return m_buttons; }

    [[nodiscard]] static Presentation presentationFor(int windowWidth);
    // The window this row follows was resized (its window's relay tells it).
    void windowResized() { rebuild(); }

    static constexpr int kInlineFrom = 700;

protected:
    explicit QuestionMenuRow(QWidget *parent = nullptr);
    ~QuestionMenuRow() override;

    // The buttons of a presentation, in order, parented to this row.
    virtual QList<QWidget *> buildButtons(Presentation presentation) = 0;
    // Builds the first buttons; the subclass calls it once its own state is set.
    void start();

    bool event(QEvent *event) override;

private:
    void rebuild();

    bool m_started = false;
    Presentation m_presentation = Presentation::sheetButton;
    bool m_built = false;
    QList<QWidget *> m_buttons;
    // The relay of the window whose resizes are followed (one filter for all its rows).
    QPointer<WindowWidthRelay> m_relay;
};

} // namespace kelvra
