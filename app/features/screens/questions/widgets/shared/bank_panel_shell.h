#pragma once
// The frame of the bank's editing panels (the filter editors, the display settings): as a
// bottom sheet, a panel with rounded top corners, an outline on top and at the sides and
// a grab handle, the content as tall as it needs up to a share of the window, and below
// it a blank strip as tall as the on-screen keyboard, so that fields and buttons stay above
// it; as a dialog, a rounded outlined card with a drop shadow, capped in width and height.
// The panel is opened in a bank scope of the opener's notifier, because a route lies
// outside the bank screen's own scope.
//
//   sheet   ╭───────── ━━━━ ─────────╮  handle 40 × 4, 10 above, 2 below
//           │ content                 │
//           │ [keyboard strip]        │
//   dialog  ╭─────────────────────────╮ radius 16, outline, shadow around
//           │ content                 │
//           ╰─────────────────────────╯

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <chrono>

namespace kelvra {

namespace ui {
class ModalRoute;
}

struct BankPanelSpec {
    bool dialog = false;
    int dialogMaxWidth = 520;
    int dialogMaxHeight = 640;
    qreal sheetMaxHeight = 0.92;         // of the window's height
    std::chrono::milliseconds frameBlend{0}; // how long the sheet's fill and outline take to follow the theme
};

class BankPanelShell : public QuestionsThemedView {
    Q_OBJECT
public:
    BankPanelShell(BankPanelSpec spec, QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] const BankPanelSpec &spec() const { return m_spec; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] int keyboardInset() const { return m_keyboard; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // Asks the route that holds inside to size its panel again (the content grew or shrank).
    static void contentResized(QWidget *inside);

    // Opens content in a panel over the window of context; the result is what the content
    // closes the route with (empty when dismissed).
    static ui::ModalRoute *open(QWidget *context, QuestionsDisplayNotifier *notifier, BankPanelSpec spec, QWidget *content);
    static QCoro::Task<QVariant> openAndWait(QWidget *context, QuestionsDisplayNotifier *notifier, BankPanelSpec spec,
                                             QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void themeChanged() override;

private:
    [[nodiscard]] QMargins frameMargins() const;
    [[nodiscard]] QRectF frameRect() const;
    void placeContent();
    void setKeyboardInset(int inset);

    BankPanelSpec m_spec;
    QPointer<QWidget> m_content;
    int m_keyboard = 0;
    QColor m_fromFill;
    QColor m_fromBorder;
    QColor m_fill;
    QColor m_border;
    ui::ValueAnimation m_blend{1};
};

} // namespace kelvra
