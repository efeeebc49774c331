#pragma once
// One event filter per window for every card menu row in it: the rows follow the window's
// width across the 700 line, and a bank holds dozens of them, each built and destroyed as
// cards scroll by. Each row once filtered the window itself, so every event the window got
// passed through every row's filter; the relay hears the window's resizes once and tells
// the rows that follow it. It lives as the window's child and goes with it.

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace kelvra {

class QuestionMenuRow;

class WindowWidthRelay final : public QObject {
    Q_OBJECT
public:
    // The window's relay, made on first use.
    static WindowWidthRelay *of(QWidget *window);

    void follow(QuestionMenuRow *row);
    void unfollow(QuestionMenuRow *row);
    [[nodiscard]] std::size_t followers() const { return m_rows.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowWidthRelay(QWidget *window);

    QWidget *m_window;
    std::vector<QuestionMenuRow *> m_rows;
};

} // namespace kelvra
