#pragma once
// The top row of the bank's editing panels: an icon and the title, then, for the filter
// editors, the purple count of active groups and the red "Limpar" (both only while a
// group is active), and the close button; a divider under it.
//
//   [≡] Filtros (2)                         [⌫ Limpar]  [×]

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QColor>
#include <functional>
#include <optional>

namespace kelvra {

namespace ui {
class Pressable;
}

class BankPanelHeader : public QuestionsThemedView {
    Q_OBJECT
public:
    // iconColor: none takes the theme's primary accent.
    BankPanelHeader(QString title, char32_t icon, std::optional<QColor> iconColor, int sidePadding,
                    std::function<void()> onClear, std::function<void()> onClose, QWidget *parent = nullptr);

    void setActiveCount(int count);
    [[nodiscard]] int activeCount() const { return m_count; }
    [[nodiscard]] ui::Pressable *clearButton() const { return m_clear; }
    [[nodiscard]] ui::Pressable *closeButton() const { return m_close; }

    static constexpr int kHeight = 56;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    [[nodiscard]] QRectF pillRect() const;

    QString m_title;
    char32_t m_icon;
    std::optional<QColor> m_iconColor;
    int m_side;
    int m_count = 0;
    ui::Pressable *m_clear;
    ui::Pressable *m_close;
};

} // namespace kelvra
