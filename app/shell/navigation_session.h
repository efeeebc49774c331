#pragma once
// Opt-in navigation session for the home memory benchmark. With KELVRA_BENCH_SESSION=1 beside
// KELVRA_REPORT_FIRST_FRAME=2, once home is complete the application goes through every tab,
// opens the six practice cards from the practice tab and back, and the study cycle's
// dashboard, a few seconds each, then prints
//   "session-done-ms <n>"  with the last page still open,
// goes home, and once home has settled prints
//   "home-again-ms <n>",
// both from the top of the host's main, so that the benchmark reads the resident memory at
// each. Without the variable nothing runs.

#include <QObject>
#include <QStringList>

namespace kelvra {

class NavigationSession : public QObject {
public:
    [[nodiscard]] static bool requested();
    // Starts the session now (home is complete); it deletes itself at its end.
    static void start();

    static constexpr int kDwellMs = 2500;
    static constexpr int kHomeSettleMs = 4000;

private:
    NavigationSession();
    void step();

    struct Move {
        enum Kind { go, push, pop } kind;
        QString location;
    };
    QList<Move> m_moves;
    qsizetype m_next = 0;
};

} // namespace kelvra
