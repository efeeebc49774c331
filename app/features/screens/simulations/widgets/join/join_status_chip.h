#pragma once
// A room's state on the invitation card, by key: "countdown" (about to start, light
// blue), "started" (running, orange), "full" (orange), anything else waiting (green).
// Its glyph and text in the colour, on a faint tint of it with a border of it, as wide
// as its content.

#include "platform/ui/tokens.h"

#include <QString>
#include <QWidget>

namespace kelvra {

struct JoinStatusLook {
    QString text;
    ui::Rgba color;
    char32_t glyph = 0;

    [[nodiscard]] static JoinStatusLook of(const QString &key);
};

class JoinStatusChip : public QWidget {
    Q_OBJECT
public:
    explicit JoinStatusChip(const QString &key, QWidget *parent = nullptr);

    [[nodiscard]] const JoinStatusLook &look() const { return m_look; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    JoinStatusLook m_look;
};

} // namespace kelvra
