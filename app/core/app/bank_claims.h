#pragma once
// What the app says of its question bank. The embedded backend serves a bank written for
// Kelvra (questions in the style of each exam, model exams in a phase's format), holding
// no item of a past exam; a hosted project serves the real exams. Every text that speaks
// of the bank's source asks here, so none claims real exams of the embedded bank.

#include <QString>

namespace kelvra {

class BankClaims {
public:
    // True when the bank is the embedded backend's (or a test says so for its scope).
    [[nodiscard]] static bool writtenForKelvra();

    // The mode that takes an exam whole: "Prova modelo" for the written bank, whose exams
    // are models in a phase's format, else "Prova oficial".
    [[nodiscard]] static QString wholeExamLabel();
};

// Makes BankClaims answer `written` for one scope (a test case), then restores it.
class ScopedBankClaims {
public:
    explicit ScopedBankClaims(bool written);
    ~ScopedBankClaims();
    ScopedBankClaims(const ScopedBankClaims &) = delete;
    ScopedBankClaims &operator=(const ScopedBankClaims &) = delete;

private:
    int m_previous;
};

} // namespace kelvra
