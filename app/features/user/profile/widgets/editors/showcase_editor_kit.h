#pragma once
// The small pieces the olympic showcase editors share: the message of a write's error
// code, the choice chip (optional glyph, tinted fill and border when selected), the year
// chips, the purple primary button with its busy spinner and the red «Apagar» button.

#include "core/widgets/filled_action_button.h"
#include "features/user/profile/widgets/boards/board_link_button.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QList>
#include <functional>
#include <optional>

namespace kelvra {

// The Portuguese text of a showcase write's code; «Não deu pra salvar agora.» for any other.
[[nodiscard]] QString showcaseEditorErrorText(const QString &code);

class EditorChoiceChip : public ui::Pressable {
    Q_OBJECT
public:
    EditorChoiceChip(QString label, QColor colour, std::optional<char32_t> glyph, QWidget *parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_colour;
    std::optional<char32_t> m_glyph;
    bool m_selected = false;
};

// One chip per year, the chosen one selected; a tap calls onSelect with its year.
class EditorYearChips : public QWidget {
    Q_OBJECT
public:
    EditorYearChips(const QList<int> &years, int selected, std::function<void(int)> onSelect, QWidget *parent = nullptr);
    void setSelected(int year);
    [[nodiscard]] QList<int> years() const { return m_years; }
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    QList<int> m_years;
    int m_selected;
    QList<EditorChoiceChip *> m_chips;
};

// A wrap of chips 8 apart; the widget owns them.
[[nodiscard]] QWidget *editorChipWrap(const QList<QWidget *> &chips);

// «Salvar», «Usar estas»: purple, white text, a spinner while busy; disabled without an action.
[[nodiscard]] FilledActionButton *editorPrimary(const QString &label);
// The delete glyph and «Apagar» in red; disabled while busy.
[[nodiscard]] BoardLinkButton *editorDanger(std::function<void()> onDelete);

} // namespace kelvra
