#pragma once
// The two frames the list opens an announcement in: the desktop dialog's panel (at most
// 680 wide and 88 % of the window's height, radius 16, a thin border, the detail view
// 12 below its top and a close button "Fechar (Esc)" at its top right) and the bottom
// sheet's panel (radius 24 at its top, the detail view with its grab handle).

#include "features/screens/announcements/models/announcement_model.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AnnouncementDetailView;

class AnnouncementDialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 680;

    explicit AnnouncementDialogFrame(const AnnouncementModel &record, QWidget *parent = nullptr);

    [[nodiscard]] AnnouncementDetailView *detail() const { return m_detail; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    std::function<void()> onClose;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AnnouncementDetailView *m_detail;
    QWidget *m_close;
};

class AnnouncementSheetFrame : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementSheetFrame(const AnnouncementModel &record, QWidget *parent = nullptr);

    [[nodiscard]] AnnouncementDetailView *detail() const { return m_detail; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AnnouncementDetailView *m_detail;
};

} // namespace kelvra
