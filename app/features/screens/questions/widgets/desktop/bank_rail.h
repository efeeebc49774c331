#pragma once
// The workspace's side panel: the open rail (276 px) or the strip (52 px) on the card
// colour with a hairline on its right. Its width eases over 220 ms between the two and
// clips what it holds meanwhile; widthChanged() lets the workspace follow each step.

#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class QuestionsDisplayNotifier;
class RailOpen;
class RailStrip;

class BankRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenWidth = 276;
    static constexpr int kStripWidth = 52;

    BankRail(const QString &label, char32_t icon, QuestionsDisplayNotifier *display, std::function<void()> toggle, QWidget *content,
             QWidget *parent = nullptr);

    void setState(bool open, int activeCount, bool cannotFit);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // The width now, between the two while it eases.
    [[nodiscard]] int currentWidth() const;

    [[nodiscard]] RailOpen *openPanel() const { return m_openPanel; }
    [[nodiscard]] RailStrip *strip() const { return m_strip; }

Q_SIGNALS:
    void widthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QuestionsDisplayNotifier> m_display;
    RailOpen *m_openPanel;
    RailStrip *m_strip;
    bool m_open = true;
    bool m_placed = false;
    ui::ValueAnimation m_width{kOpenWidth};
};

} // namespace kelvra
