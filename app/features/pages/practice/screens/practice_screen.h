#pragma once
// The "Praticar" tab: owns its PracticeController and one PracticeActions, draws the
// controller's snapshot with PracticeMobileScreen below 980 of its own width and
// PracticeDesktopScreen from 980, and draws again when the snapshot changes or the width
// crosses. Coming back to the tab (its flag rising after the first one) revalidates; a
// route opened from a card reports its return to the controller.

#include "features/pages/practice/practice_actions.h"
#include "core/models/practice_snapshot.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class PracticeController;
class PracticeLayout;

class PracticeScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 980;

    explicit PracticeScreen(QWidget *parent = nullptr);
    // With another controller (tests give one over their own calendar); the screen owns it.
    explicit PracticeScreen(PracticeController *controller, QWidget *parent = nullptr);
    ~PracticeScreen() override;

    // The home shell's current-tab flag (also read from its "tabActive" property).
    void setCurrentTab(bool current);
    [[nodiscard]] PracticeController *controller() const;
    [[nodiscard]] const PracticeActions &actions() const { return m_actions; }
    [[nodiscard]] PracticeLayout *layoutView() const;
    [[nodiscard]] bool isDesktopLayout() const { return m_desktop; }
    [[nodiscard]] int builds() const { return m_builds; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildActions();
    void onChanged();
    void rebuild(bool force);
    QCoro::Task<> openRoute(QString route);

    QPointer<PracticeController> m_ctrl;
    PracticeActions m_actions;
    QPointer<PracticeLayout> m_view;
    std::optional<PracticeSnapshot> m_shown;
    std::optional<bool> m_current;
    bool m_desktop = false;
    int m_builds = 0;
};

} // namespace kelvra
