#pragma once
// A toggle chip of the desktop filter rails: a pill with a small label that shows whether
// its value is in the filter, in the chip's accent, and a light fill while the pointer is
// over it. Colour changes ease over 140 ms; a tap runs the chip's action.
//
//   selected      ╭──────────╮ border accent 60%, fill accent 14% over the card,
//                 │ Nível 2  │ label accent, semi-bold
//   hovered       ╰──────────╯ border default, fill light surface, label secondary
//   resting                    border subtle, no fill, label secondary

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPointer>
#include <optional>

namespace kelvra {

class QuestionsDisplayNotifier;

class FilterRailChip : public ui::Pressable {
    Q_OBJECT
public:
    FilterRailChip(QString label, bool selected, QuestionsDisplayNotifier *display, std::function<void()> onTap,
                   std::optional<QColor> accent = std::nullopt, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // The accent in use: the given one, else the theme's primary accent.
    [[nodiscard]] QColor accent() const;

    // In place, so the colours ease from what the chip shows now.
    void setState(bool selected, std::optional<QColor> accent, std::function<void()> onTap);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    struct Look {
        QColor border;
        QColor fill;
        QColor text;
    };
    [[nodiscard]] Look target() const;
    [[nodiscard]] Look shown() const;
    [[nodiscard]] QFont labelFont() const;
    void restyle();

    QString m_label;
    bool m_selected;
    std::optional<QColor> m_accent;
    std::function<void()> m_onTap;
    QPointer<QuestionsDisplayNotifier> m_display;
    Look m_from;
    ui::ValueAnimation m_progress{1};
};

} // namespace kelvra
