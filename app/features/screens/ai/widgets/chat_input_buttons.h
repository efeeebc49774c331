#pragma once
// The composer's two round buttons, 44 px on the compact layout and 40 on the wide one.
//   ChatPlusButton      opens the attachment menu; dimmed to 35 % and inert while a reply
//                       is produced; a purple disc and a purple plus while anything is
//                       attached, a grey plus otherwise.
//   ChatSendStopButton  active while a reply is produced or the field has text: a purple
//                       gradient disc with a white glyph (stop while producing, send
//                       otherwise); inactive: a faint purple disc, the glyph at 60 % and no
//                       action. Colours ease over 200 ms.

#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

namespace kelvra {

[[nodiscard]] inline int chatButtonDiameter(AiLayout layout)
{
    return isWide(layout) ? 40 : 44;
}

class ChatPlusButton : public ui::Pressable {
    Q_OBJECT
public:
    explicit ChatPlusButton(std::function<void()> onTap, QWidget *parent = nullptr);

    void setLayoutFlavour(AiLayout layout);
    void setDimmed(bool dimmed);
    void setHighlighted(bool highlighted);
    [[nodiscard]] bool isDimmed() const { return m_dimmed; }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
    AiLayout m_layout = AiLayout::compact;
    bool m_dimmed = false;
    bool m_highlighted = false;
    ui::ValueAnimation m_opacity{1};
};

class ChatSendStopButton : public ui::Pressable {
    Q_OBJECT
public:
    ChatSendStopButton(std::function<void()> onSubmit, std::function<void()> onStop, QWidget *parent = nullptr);

    void setLayoutFlavour(AiLayout layout);
    void setState(bool isLoading, bool hasText);
    [[nodiscard]] bool isActive() const { return m_loading || m_hasText; }
    [[nodiscard]] bool showsStop() const { return m_loading; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onSubmit;
    std::function<void()> m_onStop;
    AiLayout m_layout = AiLayout::compact;
    bool m_loading = false;
    bool m_hasText = false;
    ui::ValueAnimation m_active{0};
};

} // namespace kelvra
