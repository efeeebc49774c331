#pragma once
// "Salvar" with an icon on the accent purple. While busy a small spinner takes the
// icon's place and the button does nothing.

#include "features/screens/simulations/widgets/config/config_tappable.h"

namespace kelvra {

class ConfigSpinner;

class RoomEditSaveButton : public ConfigTappable {
    Q_OBJECT
public:
    explicit RoomEditSaveButton(QWidget *parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRectF iconBox() const;

    ConfigSpinner *m_spinner = nullptr;
    bool m_busy = false;
};

} // namespace kelvra
