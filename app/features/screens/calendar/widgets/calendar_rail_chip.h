#pragma once
// A chip of the calendar's filter rails: a pill with an optional icon, the label and an
// optional count, in the chip's colour (gold by default) while selected, grey otherwise.
// Colours ease over 180 ms, the 4 % growth of a selected chip over 160 ms.
//
//   selected      ╭─────────────────╮ fill colour 16 %, border 55 % 1.4 px, scale 1.04
//                 │ 🎓 Provas  3    │ label colour weight 800, count colour 80 %
//   not selected  ╰─────────────────╯ fill 0xFF242424, border 0xFF2E2E2E, label grey 600

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <optional>

namespace kelvra {

class CalendarRailChip : public ui::Pressable {
    Q_OBJECT
public:
    CalendarRailChip(QString label, bool selected, std::function<void()> onTap, std::optional<int> count = std::nullopt,
                     std::optional<QColor> color = std::nullopt, char32_t icon = 0, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] std::optional<int> count() const { return m_count; }
    // In place: the colours and the scale ease from what the chip shows now.
    void setSelected(bool selected);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look {
        QColor fill;
        QColor border;
        QColor icon;
        QColor label;
        QColor count;
        qreal borderWidth;
    };
    [[nodiscard]] Look lookFor(bool selected) const;
    [[nodiscard]] Look shown() const;
    [[nodiscard]] QFont labelFont(bool selected) const;

    QString m_label;
    bool m_selected;
    std::optional<int> m_count;
    QColor m_color;
    char32_t m_icon;
    Look m_from;
    ui::ValueAnimation m_look{1};
    ui::ValueAnimation m_scale{1};
};

} // namespace kelvra
