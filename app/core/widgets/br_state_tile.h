#pragma once
// One state of the state picker: the code in a small badge, the name on one line and,
// for the student's own state, a purple mark ("Seu estado"). The chosen state is drawn
// in gold; another lightens while the pointer is over it.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class BrStateTile : public QWidget {
    Q_OBJECT
public:
    BrStateTile(QString code, QString name, bool selected, bool own, QWidget *parent = nullptr);

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isOwn() const { return m_own; }
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void pressed(const QString &code);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_code;
    QString m_name;
    bool m_selected;
    bool m_own;
    ui::ValueAnimation m_hover;
};

} // namespace kelvra
