#pragma once
// The presentation's current slide and the moves between slides. It has no clock: the
// slide changes only when the page view reports that another page fills most of the
// viewport, so `index` always names the page on screen. Moves are asked of the page
// switcher of the layout on screen, which the layouts attach and detach.

#include "features/user/presentation/presentation_slide.h"
#include "platform/ui/page_switcher.h"

#include <QObject>
#include <QPointer>
#include <chrono>

namespace kelvra {

class PresentationController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPageMove{380};

    explicit PresentationController(QObject *parent = nullptr);

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] static const QList<PresentationSlide> &slides() { return presentationSlides(); }
    [[nodiscard]] const PresentationSlide &current() const;
    [[nodiscard]] bool isLastPage() const;

    // Asks the attached switcher to move there; the index follows the view's report.
    void goToPage(int page);
    void nextPage();
    void previousPage();
    // The page view's report of the page that now fills most of the viewport.
    void onPageChanged(int page);

    void attach(ui::PageSwitcher *switcher);
    // Clears the attachment only when it is this very switcher: a layout that ends after
    // its successor started leaves the successor's attachment in place.
    void detach(ui::PageSwitcher *switcher);
    [[nodiscard]] ui::PageSwitcher *attached() const { return m_switcher; }

Q_SIGNALS:
    void changed();

private:
    int m_index = 0;
    QPointer<ui::PageSwitcher> m_switcher;
};

} // namespace kelvra
