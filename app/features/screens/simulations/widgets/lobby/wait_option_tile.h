#pragma once
// One row of the room options sheet: the glyph in a tinted square (a spinner while busy),
// the title in the row's colour over a grey subtitle, and a faint chevron. A tap raises
// the action in every state; busy changes only the look.
//
//   ╭─────────────────────────────────────────────╮
//   │ [✎]  Editar sala                          › │
//   │      Questões, tempo, vagas e regras        │
//   ╰─────────────────────────────────────────────╯

#include "features/screens/simulations/widgets/config/config_tappable.h"

#include <QColor>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigSpinner;

class WaitOptionTile : public ConfigTappable {
    Q_OBJECT
public:
    WaitOptionTile(char32_t glyph, QString title, QString subtitle, std::optional<QColor> color, bool busy,
                   std::function<void()> action, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRectF textBox(int width) const;

    char32_t m_glyph;
    QString m_title;
    QString m_subtitle;
    QColor m_color;
    bool m_busy;
    ConfigSpinner *m_spinner = nullptr;
};

} // namespace kelvra
