#pragma once
// Celebrations that cover the whole window (the level-up dialogs) wait while a page's own
// staged reveal is running: the page holds them with a token for as long as the reveal
// lasts (a hand-in holds them from its reply to the results' last block), and what became
// due meanwhile shows once the last token is gone (released()).

#include <QObject>
#include <utility>

namespace kelvra {

class CelebrationHold : public QObject {
    Q_OBJECT
public:
    static CelebrationHold &instance();

    // Holds the celebrations while it is active; moves, and lets go when released or destroyed.
    class Token {
    public:
        Token() = default;
        Token(const Token &) = delete;
        Token &operator=(const Token &) = delete;
        Token(Token &&other) noexcept : m_active(std::exchange(other.m_active, false)) {}
        Token &operator=(Token &&other) noexcept;
        ~Token() { release(); }
        void release();
        [[nodiscard]] bool active() const { return m_active; }

    private:
        friend class CelebrationHold;
        bool m_active = false;
    };

    [[nodiscard]] Token hold();
    [[nodiscard]] bool held() const { return m_holds > 0; }

Q_SIGNALS:
    // The last hold ended: what waited may show now.
    void released();

private:
    void drop();

    int m_holds = 0;
};

} // namespace kelvra
