#pragma once
// The answer quality level the next message uses, and the way to switch it. Two looks:
//   appBar    the compact layout's app-bar title: gold sparkle, "Kelvra AI", a dot, the
//             level's label (the one part that shrinks, with an ellipsis) and a chevron;
//   composer  the wide layout's pill inside the composer: the label and a small chevron,
//             its fill and outline stronger under the pointer (140 ms).
// Both open the chat's dropdown of the controller's levels (below the title, left-aligned;
// above the pill, right-aligned), the level in force checked, and hand a new choice to
// the controller, which keeps and saves it. The same level, a dismissal or an anchor gone
// meanwhile change nothing; no levels open nothing.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QCoroTask>
#include <QPointer>

namespace kelvra {

class AiChatController;

enum class AiQualitySelectorVariant { appBar, composer };

class AiQualityAppBarAnchor : public ui::Pressable {
    Q_OBJECT
public:
    explicit AiQualityAppBarAnchor(QWidget *parent = nullptr);
    void setLabel(const QString &label);
    [[nodiscard]] const QString &label() const { return m_label; }
    // The label as drawn in the width the anchor has (elided when short of room).
    [[nodiscard]] QString shownLabel() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal fixedWidth() const;
    QString m_label;
};

class AiQualityComposerAnchor : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr auto kHover = std::chrono::milliseconds(140);

    explicit AiQualityComposerAnchor(QWidget *parent = nullptr);
    void setLabel(const QString &label);
    [[nodiscard]] const QString &label() const { return m_label; }
    // The hover blend now (0 idle, 1 hovered).
    [[nodiscard]] double hoverBlend() const { return m_hover.value(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    QString m_label;
    ui::ValueAnimation m_hover{0};
};

class AiQualitySelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCheckSlot = 18;

    AiQualitySelector(AiChatController *controller, AiQualitySelectorVariant variant, QWidget *parent = nullptr);

    [[nodiscard]] AiQualitySelectorVariant variant() const { return m_variant; }
    [[nodiscard]] ui::Pressable *anchor() const { return m_anchor; }
    [[nodiscard]] QString label() const;

    // Opens the menu and applies the choice; completes when that is done.
    QCoro::Task<> open();

private:
    void refresh();

    QPointer<AiChatController> m_controller;
    AiQualitySelectorVariant m_variant;
    ui::Pressable *m_anchor;
};

} // namespace kelvra
