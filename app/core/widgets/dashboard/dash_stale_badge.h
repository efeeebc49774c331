#pragma once
// «Offline, mostrando dados salvos»: shown by a dashboard while it displays its stored copy.

#include <QWidget>

namespace kelvra {

class DashStaleBadge : public QWidget {
    Q_OBJECT
public:
    explicit DashStaleBadge(QWidget *parent = nullptr);

    [[nodiscard]] static QString text();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
