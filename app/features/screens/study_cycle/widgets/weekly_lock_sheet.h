#pragma once
// How many minutes a week one subject gets whatever its weight (its lock): a gold slider
// from the lowest useful lock (half a block, 15 to 100 minutes) up to the week's pool
// (1200 without one, never above 3000), the value it stands for, and "Travar", which
// answers the value rounded to a multiple of 15 (capped at 3000, not at the slider's end).
// From a 700-wide window it is a DesktopDialog, below a bottom sheet at most 460 wide.
// Every other way out ("Cancelar", the barrier, a drag down, Esc, the close button)
// answers none. Nothing is saved here: the distribution panel saves the answer.
//
//   ╭──────────────────────────────╮
//   │ Travar Matemática            │
//   │ As outras matérias dividem … │
//   │           2h                 │
//   │ ───────────●──────────────── │
//   │ Mínimo de 25min, abaixo …    │
//   │ [ Cancelar ]  [ 🔒 Travar  ] │
//   ╰──────────────────────────────╯

#include "features/screens/study_cycle/models/study_cycle_subject.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class PlanningMainButton;

namespace ui {
class Pressable;
}

// The sheet's arithmetic (halves rounded away from zero throughout).
struct WeeklyLockMath {
    static constexpr int kStep = 15;
    static constexpr int kMaxLock = 3000;
    static constexpr int kNoPoolMaximum = 1200;

    // clamp(ceil(block / 2), 15, 100).
    [[nodiscard]] static int minLock(int blockMinutes);
    // The subject's weekly target in minutes, held to minLock..3000.
    [[nodiscard]] static double initialMinutes(int targetSecondsWeek, int minLock);
    // clamp(pool, minLock + 45, 3000), or 1200 without a pool.
    [[nodiscard]] static int maximum(int poolMinutes, int minLock);
    // clamp(round((maximum − minLock) / 15), 1, 200).
    [[nodiscard]] static int divisions(int maximum, int minLock);
    [[nodiscard]] static double position(double minutes, int minLock, int maximum);
    [[nodiscard]] static QString shown(double minutes);
    // clamp(round(minutes / 15) × 15, minLock, 3000).
    [[nodiscard]] static int chosen(double minutes, int minLock);
};

// The gold slider of the sheet: a track from minimum to maximum that stops at its
// divisions, a thumb at the position, and the value label over the thumb while it is
// held (when one is given). Announced as a slider with the label as its value.
class WeeklyLockSlider : public QWidget {
    Q_OBJECT
public:
    WeeklyLockSlider(double minimum, double maximum, int divisions, QWidget *parent = nullptr);

    std::function<void(double)> onChanged;

    void setPosition(double value);
    void setValueLabel(QString label, bool shownWhileHeld);
    [[nodiscard]] double position() const { return m_value; }
    [[nodiscard]] double minimum() const { return m_min; }
    [[nodiscard]] double maximum() const { return m_max; }
    [[nodiscard]] int divisions() const { return m_divisions; }
    // The value a press at x stands for, on a division.
    [[nodiscard]] double valueAt(qreal x) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveTo(double value);
    [[nodiscard]] QRectF track() const;

    double m_min;
    double m_max;
    int m_divisions;
    double m_value;
    QString m_label;
    bool m_labelWhileHeld = false;
    bool m_held = false;
};

class WeeklyLockSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetMaxWidth = 460;
    static constexpr int kDialogMaxWidth = 520;

    // The chosen minutes after "Travar"; none for every other way out.
    static QCoro::Task<std::optional<int>> show(QWidget *context, int blockMinutes, int poolMinutes, StudyCycleSubject subject);
    // The view of the sheet in either layout; the dialog form is a DesktopDialog around it.
    [[nodiscard]] static QWidget *build(int blockMinutes, int poolMinutes, const StudyCycleSubject &subject, bool desktop,
                                        int windowWidth);

    WeeklyLockSheet(int blockMinutes, int poolMinutes, StudyCycleSubject subject, bool desktop, int windowWidth,
                    QWidget *parent = nullptr);
    ~WeeklyLockSheet() override;

    [[nodiscard]] static QString title(const StudyCycleSubject &subject);
    [[nodiscard]] static QString explanation();
    [[nodiscard]] static QString minimumNote(int minLock);

    [[nodiscard]] int minLock() const { return m_minLock; }
    [[nodiscard]] double minutes() const { return m_minutes; }
    [[nodiscard]] int maximum() const;
    [[nodiscard]] int divisions() const;
    [[nodiscard]] double position() const;
    [[nodiscard]] QString shownValue() const;
    [[nodiscard]] int chosen() const;
    [[nodiscard]] WeeklyLockSlider *slider() const { return m_slider; }
    // The buttons: in the phone layout under the body, in the dialog's footer otherwise
    // ("Cancelar" a grey text button there, an outlined one on the phone).
    [[nodiscard]] PlanningMainButton *lockButton() const { return m_lock; }
    [[nodiscard]] ui::Pressable *cancelButton() const { return m_cancel; }

    // A slider move: the value it stands for becomes the sheet's minutes.
    void moveSlider(double value);
    // Closes the sheet with the chosen minutes.
    void confirm();

private:
    void refresh();

    StudyCycleSubject m_subject;
    int m_poolMinutes;
    bool m_desktop;
    int m_minLock;
    double m_minutes;
    WeeklyLockSlider *m_slider = nullptr;
    QWidget *m_value = nullptr;
    PlanningMainButton *m_lock = nullptr;
    ui::Pressable *m_cancel = nullptr;
};

} // namespace kelvra
