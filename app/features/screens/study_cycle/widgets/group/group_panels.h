#pragma once
// Two frames of the group detail:
//   CollapsiblePanel   a header (icon, title over subtitle, a chevron that turns half a
//                      turn in 180 ms) whose tap folds the content in and out; the open
//                      flag is the panel's own and stays while the screen hands it new
//                      content;
//   ResponsiveSection  the width limit and outer margins of the whole body: above 900 px
//                      of width the content is centred under the given maximum with 32 at
//                      the sides and 24 above and below, else it takes the whole width
//                      with 16 all round.

#include "core/utils/responsive.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QPointer>
#include <functional>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class CollapsiblePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTurn{180};

    CollapsiblePanel(const Responsive &r, char32_t icon, const QString &title, const QString &subtitle, QWidget *content,
                     bool initiallyOpen, QWidget *parent = nullptr);

    [[nodiscard]] bool isOpen() const { return m_open; }
    void toggle();
    // The chevron's turn, 0 (closed) .. 0.5 (open), as drawn.
    [[nodiscard]] double chevronTurn() const { return m_turn.value(); }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    // A new content in place of the old, the open flag kept.
    void setContent(QWidget *content);
    void setSubtitle(const QString &subtitle);
    // Told after each toggle with the new open flag.
    std::function<void(bool open)> onToggled;

private:
    QWidget *m_header = nullptr;
    QWidget *m_subtitle = nullptr;
    QWidget *m_chevron = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    ui::ValueAnimation m_turn{0};
    bool m_open = false;
};

class ResponsiveSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 901;

    ResponsiveSection(QWidget *content, int maxContentWidth, QWidget *parent = nullptr);

    [[nodiscard]] bool wide() const { return width() >= kWideFrom; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_content;
    int m_maxWidth;
};

} // namespace kelvra
