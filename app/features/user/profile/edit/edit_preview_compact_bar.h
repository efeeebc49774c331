#pragma once
// The compact bar the pinned preview fades into on phones: the cover as a 54-px band with
// the avatar ringed in the accent, the name and "@" + username, and the level chip. The
// name is the name field's text trimmed, or "@" + username when that is blank. It follows
// the controller.
//
//   ╭─ cover 54, falloff 0.08, radius 14 ───────────────────╮   inset 16, 4, 16, 8
//   │ (◉) Nome do aluno                          [Nv. 12]    │
//   │     @usuario                                           │
//   ╰────────────────────────────────────────────────────────╯

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelvra {

class ProfileCoverView;
class ProfileEditController;
class UserAvatarWidget;
class UserNameWidget;

// "Nv. " + level in the accent on a dark pill outlined in the accent.
class NivelChip : public QWidget {
    Q_OBJECT
public:
    NivelChip(int level, QColor accent, QWidget *parent = nullptr);
    void setLook(int level, const QColor &accent);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_level;
    QColor m_accent;
};

class EditPreviewCompactBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 54;
    static constexpr int kInsetH = 16;
    static constexpr int kInsetTop = 4;
    static constexpr int kInsetBottom = 8;

    EditPreviewCompactBar(ProfileEditController *controller, QString nameText, QWidget *parent = nullptr);
    void setNameText(const QString &nameText);
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] NivelChip *levelChip() const { return m_level; }
    [[nodiscard]] ProfileCoverView *cover() const { return m_cover; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void place();

    QPointer<ProfileEditController> m_ctrl;
    QString m_nameText;
    ProfileCoverView *m_cover = nullptr;
    UserAvatarWidget *m_avatar = nullptr;
    UserNameWidget *m_name = nullptr;
    QLabel *m_handle = nullptr;
    NivelChip *m_level = nullptr;
};

} // namespace kelvra
