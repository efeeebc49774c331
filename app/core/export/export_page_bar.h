#pragma once
// The top bar of the full-screen export pages: a close button, the title above a one-line
// subtitle, an optional trailing view at the right end, and a hairline under it.

#include "platform/ui/text_block.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class AppBarIconButton;

class ExportPageBar : public QWidget {
    Q_OBJECT
public:
    ExportPageBar(QString title, QString subtitle, QWidget *parent = nullptr);

    // The bar takes the view.
    void setTrailing(QWidget *trailing);
    [[nodiscard]] AppBarIconButton *closeButton() const { return m_close; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ui::TextBlock m_title;
    ui::TextBlock m_subtitle;
    AppBarIconButton *m_close = nullptr;
    QPointer<QWidget> m_trailing;
};

} // namespace kelvra
