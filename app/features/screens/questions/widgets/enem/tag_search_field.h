#pragma once
// The one-line search field of the content tag picker: a search icon in front, an outline
// with corner radius 10 that turns purple while the field has focus, and, while it holds
// text, a clear icon at its end.
//
//   ╭──────────────────────────────────────────╮
//   │ 🔍 Buscar conteúdo (ex.: genética, funções) ⊗ │
//   ╰──────────────────────────────────────────╯

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <functional>

class QLineEdit;

namespace kelvra {

namespace ui {
class Pressable;
}

class TagSearchField : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr char kHint[] = "Buscar conteúdo (ex.: genética, funções)";

    // onEdited: every edit of the text; onCleared: the clear icon emptied the field.
    TagSearchField(std::function<void()> onEdited, std::function<void()> onCleared, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *lineEdit() const { return m_edit; }
    [[nodiscard]] ui::Pressable *clearButton() const { return m_clear; }
    [[nodiscard]] QString text() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void themeChanged() override;

private:
    void restyle();

    QLineEdit *m_edit;
    ui::Pressable *m_clear;
};

} // namespace kelvra
