#pragma once
// The constant answer options of the onboarding pages, in display order. Their keys are
// the wire values of the completion call and of the profile; the athlete card reads the
// short labels and the daily time's intensity back from here.

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct OnboardingOption {
    QString key;
    QString title;
    QString subtitle;
    QString shortLabel;
    char32_t icon = 0; // a glyph of the icon font
};

struct OnboardingStepMeta {
    QString label;
    char32_t icon = 0;
};

struct OnboardingOptions {
    static const QList<OnboardingStepMeta> &steps();
    static const QList<OnboardingOption> &experience();
    static const QList<OnboardingOption> &goals();
    static const QList<OnboardingOption> &dailyTime();

    // The first option of the table with that key; none for an absent or unknown key.
    [[nodiscard]] static std::optional<OnboardingOption> find(const QList<OnboardingOption> &table,
                                                              const std::optional<QString> &key);
    // 1-based position of the key in the daily-time table (1 to 4), 0 when absent or unknown.
    [[nodiscard]] static int intensityOf(const std::optional<QString> &key);
};

} // namespace kelvra
