#pragma once
// The live preview: the portrait of the working configuration in a circle with an accent
// ring and a soft glow, on a faint radial halo, and "Aleatório" below it. The previous
// portrait stays until the next one is ready, so the preview never blanks between edits.

#include <QUrl>
#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarPillButton;
class AvatarSvgView;

class AvatarPreviewPanel : public QWidget {
    Q_OBJECT
public:
    AvatarPreviewPanel(int avatarSize, QUrl request, QWidget *parent = nullptr);

    void setRequest(const QUrl &request);
    [[nodiscard]] AvatarSvgView *avatar() const { return m_avatar; }
    [[nodiscard]] AvatarPillButton *randomizeButton() const { return m_randomize; }

    std::function<void()> onRandomize;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_size;
    AvatarSvgView *m_avatar;
    AvatarPillButton *m_randomize;
    QRectF m_halo;
    QRectF m_circle;
};

} // namespace kelvra
