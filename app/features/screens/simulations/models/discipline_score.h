#pragma once
// The running tally of one ENEM area on a result page.

namespace kelvra {

struct DisciplineScore {
    int total = 0;
    int correct = 0;

    // Percent of the area's answers that were right, halves rounded away from zero; 0
    // for an empty tally.
    [[nodiscard]] int pct() const;
};

} // namespace kelvra
