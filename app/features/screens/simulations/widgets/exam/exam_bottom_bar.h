#pragma once
// The phone layout's bar under the question: "Anterior", the position ("3 / 45") and
// "Próxima", moving the controller's current question. Colours follow the question
// display theme of the nearest scope and ease over 280 ms when it changes. The screen
// calls refresh() whenever its controller notifies.
//
//   ┌───────────────────────────────────────────────┐
//   │ [‹ Anterior]          3 / 45        [Próxima ›]│
//   └───────────────────────────────────────────────┘

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPointer>

namespace kelvra {

class SimulationExamController;

// One of the bar's two buttons; disabled it is drawn faint, shows the normal pointer and
// ignores taps; hovered while enabled it takes a purple tint.
class ExamNavButton : public ui::Pressable {
    Q_OBJECT
public:
    ExamNavButton(char32_t glyph, QString label, bool glyphFirst, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    void setColors(const QColor &text);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    char32_t m_glyph;
    QString m_label;
    bool m_glyphFirst;
    bool m_active = true;
    bool m_hovered = false;
    QColor m_text;
    ui::ValueAnimation m_tint{0};
    ui::ValueAnimation m_opacity{1};
};

class ExamBottomBar : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit ExamBottomBar(SimulationExamController *controller, QWidget *parent = nullptr);

    void refresh();
    [[nodiscard]] ExamNavButton *previousButton() const { return m_prev; }
    [[nodiscard]] ExamNavButton *nextButton() const { return m_next; }
    [[nodiscard]] QString position() const { return m_position; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void themeChanged() override;

private:
    void placeButtons();

    QPointer<SimulationExamController> m_controller;
    ExamNavButton *m_prev;
    ExamNavButton *m_next;
    QString m_position;
    QColor m_fromSurface, m_toSurface, m_fromText, m_toText;
    ui::ValueAnimation m_theme{1};
};

} // namespace kelvra
