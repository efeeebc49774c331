#pragma once
// Registers study of one topic done without the focus timer: how many minutes (1 to 240,
// from the suggestion) and on which day (today or one of the six before, through the
// planning kit's date picker), credited through StudyCycleController::markStudied. A
// centred dialog at every width (content at most 420 wide). show() answers the credit of
// an accepted registration, none after "Cancelar" or a dismissal (also while saving: a
// registration already sent is not withdrawn).
//
//   ╭──────────────────────────────╮
//   │ [✎] Registrar estudo         │
//   │      Matemática › Funções    │
//   │            45 min            │
//   │ ━━━━━━━━●───────────────     │
//   │ (15min)(30min)(45min)(60min)(90min) │
//   │ 📅 Quando: Ontem          ›  │
//   │ ⓘ Registro manual conta …    │
//   │ [Cancelar] [ ✓ Registrar   ] │
//   ╰──────────────────────────────╯

#include "features/screens/study_cycle/models/study_credit_result.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace kelvra {

class PlanningChip;
class PlanningMainButton;
class StudyCycleController;

// The dialog's minutes slider: 5 to 240 in 47 steps, the active track in the accent.
class ManualMinutesSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMin = 5;
    static constexpr int kMax = 240;
    static constexpr int kDivisions = 47;

    explicit ManualMinutesSlider(QColor accent, QWidget *parent = nullptr);

    std::function<void(double)> onChanged;

    // Shows value (held to 5..240, snapped) without a report.
    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }
    // Moves the thumb as a drag to value does, with its report.
    void dragTo(double value);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QRectF track() const;
    [[nodiscard]] double valueAt(qreal x) const;
    [[nodiscard]] static double snap(double value);

    QColor m_accent;
    double m_value = kMin;
};

class ManualSessionDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 240;
    static constexpr int kEarlierDayHour = 20;
    static constexpr int kDaysBack = 6;
    static constexpr std::array<int, 5> kChoices{15, 30, 45, 60, 90};

    static QCoro::Task<std::optional<StudyCreditResult>> show(QWidget *context, QColor accent, StudyCycleController *controller,
                                                              QString topicId, int suggestedMinutes, QString topicName,
                                                              QString subjectName);

    // "Hoje", "Ontem" or dd/mm, on the device's calendar.
    [[nodiscard]] static QString dateLabel(const QDateTime &date, const QDateTime &now);

    ManualSessionDialog(QColor accent, StudyCycleController *controller, QString topicId, int suggestedMinutes, QString topicName,
                        QString subjectName, std::shared_ptr<std::optional<StudyCreditResult>> result, QWidget *parent = nullptr);

    [[nodiscard]] int minutes() const { return m_minutes; }
    [[nodiscard]] const QDateTime &date() const { return m_date; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] QString dayText() const;
    [[nodiscard]] ManualMinutesSlider *slider() const { return m_slider; }
    [[nodiscard]] PlanningChip *chip(int minutes) const;
    [[nodiscard]] QWidget *dayRow() const { return m_dayRow; }
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }
    [[nodiscard]] PlanningMainButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> pickDate();
    QCoro::Task<> save();

private:
    void refresh();

    QColor m_accent;
    QPointer<StudyCycleController> m_controller;
    QString m_topicId;
    std::shared_ptr<std::optional<StudyCreditResult>> m_result;
    int m_minutes;
    QDateTime m_date;
    bool m_saving = false;
    bool m_picking = false;
    QLabel *m_amount = nullptr;
    ManualMinutesSlider *m_slider = nullptr;
    QList<PlanningChip *> m_chips;
    QWidget *m_dayRow = nullptr;
    QLabel *m_dayLabel = nullptr;
    PlanningMainButton *m_save = nullptr;
    PlanningMainButton *m_cancel = nullptr;
};

} // namespace kelvra
