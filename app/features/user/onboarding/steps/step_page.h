#pragma once
// The frame of an answer page: a vertical scroller around a column inset by the step
// padding. A page builds its widgets once and follows the controller by updating them;
// it is told when its own available width crosses 620, where the wide arrangements begin.

#include "features/user/onboarding/onboarding_refusal.h"
#include "platform/json/json.h"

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

    // The backend refused this page's answer: the page shows why and takes the focus to
    // what must change. A page of one choice shows the reason under its header until an
    // answer changes; the identity page marks the field itself.
    virtual void showRefusal(const OnboardingRefusal &refusal);
    // The reason shown under the header; empty when none.
    [[nodiscard]] QString refusalText() const { return m_refusalText; }

protected:
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    // Subclasses call this at the end of their constructor.
    void start();
    virtual void refresh() = 0;
    virtual void arrange(bool wide) { Q_UNUSED(wide); }
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // w brought into view and given the keyboard focus.
    void focusForFix(QWidget *w);

private:
    void fitToWidth();
    void followRefusal();

    OnboardingController *m_controller;
    QWidget *m_content;
    QVBoxLayout *m_column;
    bool m_wide = false;
    bool m_arranged = false;
    QWidget *m_refusalSlot = nullptr;
    QString m_refusalText;
    Json m_refusedAnswers; // the answers the backend refused, until one changes
};

} // namespace kelvra
