#pragma once
// The tally of the answers given during one visit of the bank, olympiad and ENEM alike:
// the bank screen records one entry per accepted answer and asks, whenever the session
// grows, whether a run of right answers has just earned the confetti.

#include <QList>
#include <QObject>
#include <optional>

namespace kelvra {

struct BankSessionEntry {
    bool isCorrect = false;
    friend bool operator==(const BankSessionEntry &, const BankSessionEntry &) = default;
};

class BankSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void record(BankSessionEntry entry);
    [[nodiscard]] QList<BankSessionEntry> entries() const { return m_entries; }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] int correct() const;
    // Right answers in percent, halves away from zero; none for an empty session.
    [[nodiscard]] std::optional<int> accuracyPct() const;
    // The run of right answers at the end is 3, 6, 9, ...
    [[nodiscard]] bool justHitCelebration() const;

Q_SIGNALS:
    void changed();

private:
    QList<BankSessionEntry> m_entries;
};

} // namespace kelvra
