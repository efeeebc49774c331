#pragma once
// The frame of an answer page: a vertical scroller around a column inset by the step
// padding. A page builds its widgets once and follows the controller by updating them;
// it is told when its own available width crosses 620, where the wide arrangements begin.

#include <QScrollArea>

class QVBoxLayout;

namespace kelvra {

class OnboardingController;

class StepPage : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kWidePage = 620;

    explicit StepPage(OnboardingController *controller, QWidget *parent = nullptr);

    [[nodiscard]] OnboardingController *controller() const { return m_controller; }
    // Whether the column's width inside the padding is at least 620.
    [[nodiscard]] bool isWide() const { return m_wide; }

protected:
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    // Subclasses call this at the end of their constructor.
    void start();
    virtual void refresh() = 0;
    virtual void arrange(bool wide) { Q_UNUSED(wide); }
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitToWidth();

    OnboardingController *m_controller;
    QWidget *m_content;
    QVBoxLayout *m_column;
    bool m_wide = false;
    bool m_arranged = false;
};

} // namespace kelvra
