#pragma once
// A small turning progress ring (the editor's loading state and its saving "Salvar").

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class AvatarBusyRing : public QWidget {
    Q_OBJECT
public:
    explicit AvatarBusyRing(int size, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    ui::ValueAnimation m_turn{0};
};

} // namespace kelvra
