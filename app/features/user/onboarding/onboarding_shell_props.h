#pragma once
// Everything an onboarding shell shows, built anew by its owner on every change: the
// pages and the switcher that moves them, the steps for the progress views, the flags of
// the page on screen and the actions of its buttons, keys and back gesture, and the live
// card. The shells only read it; the first-run onboarding and the settings' profile
// update fill it each their own way.

#include "core/widgets/athlete_card/athlete_card_data.h"
#include "core/models/onboarding_options.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

namespace ui {
class PageSwitcher;
}

struct OnboardingShellProps {
    ui::PageSwitcher *pageSwitcher = nullptr;
    // One view per page, in order; the shell's page view adopts them.
    QList<QWidget *> pages;
    // Progress views are shown only with at least two.
    QList<OnboardingStepMeta> steps;
    int index = 0;
    // Pages after index the progress views show done (passed, their answers kept).
    QList<int> doneAhead;
    // The step whose part of the card is lit.
    int cardStep = 0;
    bool canGoBack = false;
    bool canAdvance = false;
    bool busy = false;
    bool isLast = false;
    QString finishLabel;
    std::function<void()> onBack;
    std::function<void()> onNext;
    std::function<void()> onBlockedNext;
    // Empty: the journey's nodes are inert.
    std::function<void(int)> onStepTap;
    // Empty: the shell cannot be closed.
    std::function<void()> onClose;
    std::optional<QString> title;
    AthleteCardData card;

    [[nodiscard]] bool showsProgress() const { return steps.size() >= 2; }
    // "Passo N de M" counts from 1.
    [[nodiscard]] int stepCount() const { return int(steps.size()); }
};

} // namespace kelvra
