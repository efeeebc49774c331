#pragma once
// A bank tab's first page failed and nothing is loaded: an error sign, the message and
// "Tentar novamente", which runs the tab's refresh.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

namespace ui {
class IconGlyphView;
}

class BankErrorState : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr char kRetryLabel[] = "Tentar novamente";

    BankErrorState(const QString &message, std::function<void()> retry, QWidget *parent = nullptr);

protected:
    void themeChanged() override;

private:
    std::function<void()> m_retry;
    ui::IconGlyphView *m_icon;
    QLabel *m_message;
    QPushButton *m_button;
};

} // namespace kelvra
