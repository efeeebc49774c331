#pragma once
// Back interception for a page. A PopScope placed anywhere inside a page (or a modal
// route's content) decides whether a back request may pop it; when any scope of the
// top page refuses, nothing pops and every scope of that page hears popInvoked(false),
// so a wrapper can do something else instead (close a panel, go to a fallback).

#include <QObject>
#include <functional>

class QWidget;

namespace kelvra {

class PopScope : public QObject {
    Q_OBJECT
public:
    // The scope belongs to the page that holds widget.
    explicit PopScope(QWidget *widget);

    void setCanPop(bool canPop);
    // Asked at the moment of each back request, so the answer is always current.
    void setCanPop(std::function<bool()> canPop);
    [[nodiscard]] bool canPop() const;

Q_SIGNALS:
    // didPop is true when the page was popped (by back or by pop), false when a back
    // request was refused.
    void popInvoked(bool didPop);

private:
    std::function<bool()> m_canPop;
};

} // namespace kelvra
