#pragma once
// The quiet text button that leaves the presentation: grey text with an optional
// leading icon.

#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

namespace kelvra {

class PresentationSkipButton : public ui::Pressable {
    Q_OBJECT
public:
    PresentationSkipButton(const QString &text, ui::TextStyle style, char32_t icon, qreal iconSize,
                           QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    ui::TextStyle m_style;
    char32_t m_icon;
    qreal m_iconSize;
};

} // namespace kelvra
