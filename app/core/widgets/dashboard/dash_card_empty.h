#pragma once
// The filler of a dashboard card with nothing to show: a muted icon over a short message,
// centred in a box of the height the card asks for.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class DashCardEmpty : public QWidget {
    Q_OBJECT
public:
    DashCardEmpty(char32_t icon, const QString &message, int height, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    ui::TextBlock m_message;
    int m_height;
};

} // namespace kelvra
