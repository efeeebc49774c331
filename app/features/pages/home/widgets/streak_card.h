#pragma once
// The expanded rail's streak card: the flame of the current status beside "Ofensiva" and
// the status subtitle, all in the status colour. It follows the streak notifier and is
// not tappable.

#include "features/pages/home/streak_presentation.h"
#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class StreakCard : public QWidget {
    Q_OBJECT
public:
    explicit StreakCard(QWidget *parent = nullptr);

    [[nodiscard]] const StreakPresentation &presentation() const { return m_presentation; }
    [[nodiscard]] QString subtitleShown() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layoutText();

    StreakPresentation m_presentation;
    ui::TextBlock m_title;
    ui::TextBlock m_subtitle;
};

} // namespace kelvra
