#pragma once
// The join code's input: a real one-line field that holds the code but is practically
// invisible (1 px high, transparent text, no frame), and under it six boxes that show
// it. Every change of the field goes through joinCodeFilter (letters and digits only,
// upper case, the first six), so typing and pasting land the same way. A tap on the
// boxes gives the field the focus; so does the first frame after the input is shown.
// onChanged hears the filtered code after every change, onSubmit the field's Enter.

#include "features/screens/simulations/widgets/join/join_code_box.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace kelvra {

inline constexpr int kJoinCodeLength = 6;

// Keeps the characters A–Z, a–z and 0–9, in upper case, and the first six of them.
[[nodiscard]] QString joinCodeFilter(const QString &text);
// The six boxes' states for a code.
[[nodiscard]] QList<JoinCodeBoxState> joinCodeBoxes(const QString &code);

class JoinCodeInput : public QWidget {
    Q_OBJECT
public:
    explicit JoinCodeInput(QWidget *parent = nullptr);

    std::function<void(const QString &)> onChanged;
    std::function<void()> onSubmit;

    [[nodiscard]] QString code() const;
    [[nodiscard]] bool isComplete() const { return code().size() == kJoinCodeLength; }
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] const QList<JoinCodeBox *> &boxes() const { return m_boxes; }
    void focusField();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fieldChanged(const QString &text);
    void refreshBoxes();
    void fitBoxes();

    QLineEdit *m_field = nullptr;
    QList<JoinCodeBox *> m_boxes;
    bool m_focusedOnce = false;
};

} // namespace kelvra
