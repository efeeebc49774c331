#pragma once
// The content of the level-up dialog: medal, title, level badge, the bar from the old
// level to the new, the XP total, the message, the AI note when due, and the button that
// closes the dialog. Items enter one after another; the bar fills 500 ms after the first
// showing, over 1.5 s.

#include "core/utils/level_utils.h"
#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class CelebrationButton;
class CelebrationMessageBox;
class CenteredText;
class LevelUpBar;

class LevelUpBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 430;
    static constexpr std::chrono::milliseconds kBarDelay{500};
    static constexpr std::chrono::milliseconds kBarDuration{1500};

    explicit LevelUpBody(LevelUpInfo info, QWidget *parent = nullptr);

    [[nodiscard]] const LevelUpInfo &info() const { return m_info; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString messageText() const;
    [[nodiscard]] QString xpText() const;
    [[nodiscard]] bool hasAiBanner() const { return m_aiBanner != nullptr; }
    // The bar's curved fill (0 to 1) and whether its gloss is drawn.
    [[nodiscard]] double barValue() const;
    [[nodiscard]] bool glossShown() const;
    [[nodiscard]] CelebrationButton *button() const { return m_button; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startEntrance();

    LevelUpInfo m_info;
    QWidget *m_icon = nullptr;
    CenteredText *m_title = nullptr;
    QWidget *m_xpBadge = nullptr;
    CelebrationMessageBox *m_message = nullptr;
    QWidget *m_aiBanner = nullptr;
    CelebrationButton *m_button = nullptr;
    LevelUpBar *m_bar = nullptr;
    ui::ValueAnimation m_barCtrl{0};
    bool m_started = false;
};

} // namespace kelvra
