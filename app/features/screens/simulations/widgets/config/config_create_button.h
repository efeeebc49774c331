#pragma once
// The configuration screen's create button: purple with the hand cursor when enabled,
// grey with the forbidden cursor when not; while a creation runs a small white ring and
// "Criando...", otherwise "Iniciar Simulado" (solo) or "Criar Sala" (group room), each
// with its icon. A disabled button takes no taps.
//
//   ╭──────────────────────────────────────╮
//   │           ▶  Iniciar Simulado        │
//   ╰──────────────────────────────────────╯

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class ConfigSpinner;

class ConfigCreateButton : public ConfigTappable {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    explicit ConfigCreateButton(QWidget *parent = nullptr);
    void setValues(bool enabled, bool creating, bool solo);
    [[nodiscard]] static QString labelFor(bool creating, bool solo);
    [[nodiscard]] QString label() const { return m_label.text(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSpinner();

    bool m_creating = false;
    bool m_solo = false;
    ConfigSpinner *m_spinner = nullptr;
    mutable ui::TextBlock m_label;
};

} // namespace kelvra
