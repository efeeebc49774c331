#pragma once
// The closing panel's two buttons: the full-width primary one in the brand gradient
// with its glow and arrow, and the outlined secondary one.

#include "platform/ui/pressable.h"

namespace kelvra::cta {

class PrimaryButton : public ui::Pressable {
    Q_OBJECT
public:
    PrimaryButton(const QString &text, int height, qreal textSize, QWidget *parent = nullptr);
    // How far the glow reaches beyond the button (the panel leaves room for it).
    [[nodiscard]] static int glowReach();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    qreal m_textSize;
};

class SecondaryButton : public ui::Pressable {
    Q_OBJECT
public:
    SecondaryButton(const QString &text, int height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace kelvra::cta
