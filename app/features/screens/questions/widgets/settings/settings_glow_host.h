#pragma once
// Glows that reach past an option's box (a chosen card, a chosen font chip) are drawn by
// the panel body behind the options, so nothing clips them. An option says what glow it
// shows now through SettingsGlowSource and asks for a repaint with touch().

#include "platform/ui/tokens.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class SettingsGlowSource {
public:
    virtual ~SettingsGlowSource() = default;
    // The glow under the widget's box now (none: no glow), and the box's corner radius.
    [[nodiscard]] virtual std::optional<ui::ShadowSpec> glow() const = 0;
    [[nodiscard]] virtual qreal glowRadius() const = 0;
};

class SettingsGlowHost : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGlowHost(QWidget *parent = nullptr);
    // Repaints what the glow of source covers on its host.
    static void touch(QWidget *source);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
