#pragma once
// What the bank's editing panels share: the header, a body that takes the remaining height
// and scrolls vertically, and, for the filter editors, the footer with its one purple
// apply button, whose label is "Aplicar" for an empty filter and "Aplicar filtros (N)"
// otherwise. The panel fills the body and, after each edit, calls setCounts and relayout.
//
//   ┌ header ──────────────────────────┐
//   │ body (scrolls)                    │
//   ├───────────────────────────────────┤ line
//   │ [      Aplicar filtros (2)      ] │ button radius 12, 16 around
//   └───────────────────────────────────┘

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QColor>
#include <functional>
#include <optional>

class QScrollArea;

namespace kelvra {

namespace ui {
class Pressable;
}
class BankPanelHeader;

class BankPanelContent : public QuestionsThemedView {
    Q_OBJECT
public:
    [[nodiscard]] BankPanelHeader *header() const { return m_header; }
    [[nodiscard]] ui::Pressable *applyButton() const { return m_apply; }
    [[nodiscard]] QString applyLabel() const;
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // "Aplicar" or "Aplicar filtros (N)".
    [[nodiscard]] static QString applyLabelFor(bool empty, int activeCount);

protected:
    struct Frame {
        QString title{};
        char32_t icon = 0;
        std::optional<QColor> iconColor{}; // none: the theme's primary accent
        int sidePadding = 20;
        bool footer = true;
    };
    explicit BankPanelContent(Frame frame, QWidget *parent = nullptr);

    // The body's own layout; the editor adds its parts there.
    [[nodiscard]] QWidget *bodyHost() const { return m_body; }
    void setCounts(bool empty, int activeCount);
    // The panel follows the body's new height.
    void relayout();
    // Closes the route: with the working filter (apply) or with nothing.
    virtual void clearAll() {}
    virtual void apply() {}
    void dismiss();
    void resizeEvent(QResizeEvent *event) override;
    // Every part repaints in the new palette.
    void themeChanged() override;

private:
    [[nodiscard]] int footerHeight() const;

    BankPanelHeader *m_header;
    QScrollArea *m_scroll;
    QWidget *m_body;
    QWidget *m_footer = nullptr;
    ui::Pressable *m_apply = nullptr;
};

} // namespace kelvra
