#pragma once
// The full-screen figure page: black, a close button on a transparent bar, the picture
// contained and centred inside a pan-and-zoom viewer (0.5× to 4× its fitted size), and a
// hint pill that lets the pointer through. Back runs the same close as the button. Opened
// through push(), which takes the keyboard focus away first.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class PopScope;
namespace ui {
class PanZoomView;
}

class FullScreenZoomImage : public QWidget {
    Q_OBJECT
public:
    // The page for a figure address; the picture is loaded at full size.
    FullScreenZoomImage(QString url, QString heroTag, QWidget *parent = nullptr);

    // Pushes the page above the page that holds context.
    static void push(QWidget *context, const QString &url, const QString &heroTag);

    [[nodiscard]] const QString &heroTag() const { return m_heroTag; }
    [[nodiscard]] ui::PanZoomView *viewer() const { return m_viewer; }
    [[nodiscard]] bool isLoading() const { return m_loading; }

    void closeScreen();

protected:
    struct Options {
        bool showsHint = true;
        bool clearsOverlayFocus = true; // the second focus clean-up after the pop
    };
    FullScreenZoomImage(QString heroTag, Options options, QWidget *parent);
    void setPicture(QImage picture);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void build();
    void load(QString url);

    QString m_heroTag;
    Options m_options;
    ui::PanZoomView *m_viewer = nullptr;
    QWidget *m_close = nullptr;
    QWidget *m_hint = nullptr;
    PopScope *m_popScope = nullptr;
    bool m_loading = false;
    bool m_closing = false;
};

} // namespace kelvra
