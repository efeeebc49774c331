#pragma once
// The page of a route whose screen has not landed yet: the screen's title and one line
// saying that this part is still being built, on the dark page. Outside the home
// shell's tabs it carries the app bar's back button (Escape and Alt+Left go back
// through the router, as on every page). The route's arguments are kept for the screen
// that will take them, never shown.

#include "platform/ui/text_block.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace kelvra {

class CustomAppBar;

class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    enum class Frame {
        tab,  // a tab of the home shell: the shell gives the way around
        page, // a page of its own: the app bar with the back button on top
    };

    static constexpr char kUnderConstruction[] = "Esta parte do Kelvra ainda está sendo construída.";

    // screen: the type the page stands for (its object name); title: what the student reads.
    PlaceholderScreen(const QString &screen, QString title, Frame frame, QStringList arguments = {},
                      QWidget *parent = nullptr);

    [[nodiscard]] QString screen() const { return objectName(); }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QStringList &arguments() const { return m_arguments; }
    // The app bar of a page frame; null on a tab.
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    // A way on to a part that has landed already (shown as a button under the line).
    QWidget *addLink(const QString &label, std::function<void()> onTap);
    // A view of a landed part, under the links at its size hint; the page takes it.
    void addView(QWidget *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QStringList m_arguments;
    CustomAppBar *m_bar = nullptr;
    QList<QWidget *> m_links;
    // Laid out in resizeEvent; paint only draws.
    ui::TextBlock m_titleBlock;
    ui::TextBlock m_lineBlock;
    QRectF m_iconBox;
    QPointF m_titleAt;
    QPointF m_lineAt;
};

} // namespace kelvra
