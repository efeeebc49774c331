#pragma once
// What the hub's history shows when it has no rows to show: a panel with the error or
// empty-list icon, its text and one link ("Tentar de novo", "Fazer o primeiro"); and
// the small spinner row that stands for the page still to come.

#include <QWidget>
#include <functional>

namespace kelvra {

class Responsive;
class SimLinkButton;

class SimHistoryMessage : public QWidget {
    Q_OBJECT
public:
    SimHistoryMessage(const Responsive &r, bool error, QString text, QString linkLabel, std::function<void()> onLink,
                      QWidget *parent = nullptr);

    [[nodiscard]] bool isError() const { return m_error; }
    [[nodiscard]] SimLinkButton *link() const { return m_link; }

private:
    bool m_error;
    SimLinkButton *m_link;
};

class SimHistorySpinnerRow : public QWidget {
    Q_OBJECT
public:
    explicit SimHistorySpinnerRow(const Responsive &r, QWidget *parent = nullptr);
};

} // namespace kelvra
