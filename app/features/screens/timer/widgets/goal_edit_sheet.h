#pragma once
// The weekly focus goal's editor: a few common goals as chips, a field for whole hours
// and minutes, and "Salvar meta", which stores the goal through the focus cockpit. A
// desktop dialog from 700 px of window width, a bottom sheet below.

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class QSpinBox;

namespace kelvra {

namespace ui {
class TextBlockView;
}

class GoalEditSheet : public QWidget {
    Q_OBJECT
public:
    using Store = std::function<QCoro::Task<bool>(int minutes)>;
    static constexpr int kMaxMinutes = 10080;

    GoalEditSheet(int currentMinutes, Store store, QWidget *parent = nullptr);

    // True once a weekly goal was saved; store defaults to FocusCockpitService::setGoal.
    static QCoro::Task<bool> show(QWidget *context, int currentMinutes, Store store = {});

    [[nodiscard]] int minutes() const;
    void setMinutes(int minutes);
    [[nodiscard]] QString errorText() const;
    void save();

private:
    QCoro::Task<> doSave();

    Store m_store;
    QSpinBox *m_hours = nullptr;
    QSpinBox *m_mins = nullptr;
    ui::TextBlockView *m_error = nullptr;
    bool m_saving = false;
};

} // namespace kelvra
