#pragma once
// The header row of a desktop dialog: the accent icon box, title and subtitle, an
// optional trailing view and the close button ("Fechar (Esc)").

#include "platform/ui/text_block.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class DesktopDialogCloseButton;

class DesktopDialogHeader : public QWidget {
    Q_OBJECT
public:
    DesktopDialogHeader(char32_t icon, QColor accent, QString title, QString subtitle = {},
                        QWidget *trailing = nullptr, QWidget *parent = nullptr);
    ~DesktopDialogHeader() override;

    [[nodiscard]] QWidget *closeButton() const;
    // A subtitle that changes while the dialog is open (a count that arrives later).
    void setSubtitle(const QString &subtitle);
    [[nodiscard]] const QString &subtitle() const { return m_subtitle; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(int width) const;

    char32_t m_icon;
    QColor m_accent;
    QString m_title;
    QString m_subtitle;
    QPointer<QWidget> m_trailing;
    QPointer<DesktopDialogCloseButton> m_close;
    // Laid out for the current width in resizeEvent; paint only draws them.
    ui::TextBlock m_titleBlock;
    ui::TextBlock m_subtitleBlock;
    QPointF m_textOrigin;
    qreal m_rowHeight = 0;
};

} // namespace kelvra
