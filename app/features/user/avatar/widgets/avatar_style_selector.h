#pragma once
// The three style pills, "Retratos", "Peeps" and "Lorelei", centred in rows that wrap;
// the pill of the current style is filled. A style outside the three fills none.

#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarPillButton;

class AvatarStyleSelector : public QWidget {
    Q_OBJECT
public:
    explicit AvatarStyleSelector(QWidget *parent = nullptr);

    // The label of a style; a style without one shows its own value.
    [[nodiscard]] static QString labelOf(const QString &style);

    void setCurrent(const QString &style);
    [[nodiscard]] const QList<AvatarPillButton *> &pills() const { return m_pills; }

    std::function<void(const QString &style)> onPick;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int arrange(int width, bool place) const;

    QList<AvatarPillButton *> m_pills;
    QStringList m_styles;
    QString m_current;
    bool m_synced = false;
};

} // namespace kelvra
