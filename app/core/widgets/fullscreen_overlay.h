#pragma once
// A dark backdrop over the whole window that takes every pointer event, with one content
// view in its centre; loading() is the simulation's "Carregando simulado..." spinner.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class FullscreenOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackdrop = 0xE6000000;

    // Covers parent (its whole area, following its resizes); takes content.
    FullscreenOverlay(QWidget *content, QWidget *parent, QColor backdrop = QColor::fromRgba(kBackdrop));
    static FullscreenOverlay *loading(QWidget *parent);

    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QWidget *m_content;
    QColor m_backdrop;
};

// The spinner and message of FullscreenOverlay::loading().
class FullscreenLoadingContent : public QWidget {
    Q_OBJECT
public:
    explicit FullscreenLoadingContent(const QString &message, QWidget *parent = nullptr);
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_message;
    ui::ValueAnimation m_spin{0};
};

} // namespace kelvra
