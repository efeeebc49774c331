#pragma once
// Above the olympiad list when the link names a question not among the loaded ones: a
// warm full-width banner whose only tappable part is the closing cross.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <functional>

namespace kelvra {

class AppBarIconButton;

class BankFocusedNotFound : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr char kText[] = "Questão não encontrada nos resultados atuais.";
    static constexpr char kCloseName[] = "Fechar";

    explicit BankFocusedNotFound(std::function<void()> dismiss, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void themeChanged() override;

private:
    AppBarIconButton *m_close;
};

} // namespace kelvra
