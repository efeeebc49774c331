#pragma once
// The notice a member sees under the code panel of the desktop lobby: a violet spinner
// and "Aguardando o host iniciar..." in a faintly violet box.

#include <QWidget>

namespace kelvra {

class WaitingForHostBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr char kText[] = "Aguardando o host iniciar...";
    explicit WaitingForHostBanner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
