#pragma once
// A button of the update dialog: a text button, an outlined one, or one filled gold
// with dark text, each with an optional icon before its label.

#include "platform/ui/pressable.h"

#include <QString>

namespace kelvra {

class DesktopUpdateButton : public ui::Pressable {
    Q_OBJECT
public:
    enum class Look { Text, Outlined, FilledGold };

    DesktopUpdateButton(QString label, char32_t icon, Look look, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    void setLabel(const QString &label);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_icon;
    Look m_look;
};

} // namespace kelvra
