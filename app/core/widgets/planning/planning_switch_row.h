#pragma once
// A row of the planning sheets with a title, an optional grey text under it and a switch
// at the right whose track takes the accent while on. A press anywhere on the row flips
// it and reports the new value; the owner stores it and calls setChecked. Announced as a
// check box named by the title, with its checked state.
//
//   Reta final automática                 ( ●)
//   Nas últimas 6 semanas antes da prova…

#include "platform/ui/pressable.h"

#include <QColor>
#include <functional>

class QLabel;

namespace kelvra {

class PlanningSwitchRow : public ui::Pressable {
    Q_OBJECT
public:
    PlanningSwitchRow(const QString &title, const QString &text, QWidget *parent = nullptr);

    std::function<void(bool)> onToggled;

    void setChecked(bool checked);
    void setAccent(const QColor &accent);
    [[nodiscard]] bool isChecked() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    bool m_checked = false;
};

} // namespace kelvra
