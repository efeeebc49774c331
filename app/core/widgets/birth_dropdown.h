#pragma once
// A month or year list of the identity page: the hint until a value is chosen, then
// the value with a gold outline and a gold leading icon. Its list opens at most 320
// high. Choosing the shown value again changes nothing.

#include <QComboBox>
#include <optional>

namespace kelvra {

class BirthDropdown : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMaxListHeight = 320;

    // items: the shown text and the value of each choice, in order.
    BirthDropdown(const QString &hint, const QList<QPair<QString, int>> &items, QWidget *parent = nullptr);

    [[nodiscard]] std::optional<int> value() const;
    // Shows value (none: the hint) without announcing a choice.
    void setValue(std::optional<int> value);

Q_SIGNALS:
    void chosen(int value);

private:
    void restyle();
};

} // namespace kelvra
