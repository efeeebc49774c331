#pragma once
// A row of the debug panel: an icon in a tinted box, a title over a subtitle, and a
// chevron; a tap anywhere on the row runs its action.

#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

namespace kelvra {

class DebugActionTile : public ui::Pressable {
    Q_OBJECT
public:
    DebugActionTile(char32_t icon, QString title, QString subtitle, ui::Rgba accent, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_title;
    QString m_subtitle;
    ui::Rgba m_accent;
};

} // namespace kelvra
