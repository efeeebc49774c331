#pragma once
// The search field at the top of a bank tab, with its clear and filter buttons.
//
//   ╭──────────────────────────────────────────────────╮ 48 high, margins 16/8/16/12
//   │ 🔍 Pesquise por questões, tags, conteúdos...  ⊗ │ ⚲ │ radius 12, surfaceLight
//   ╰──────────────────────────────────────────────────╯
//
// The host owns the line edit (it holds the text, the cursor and the focus of its tab and
// outlives the bar); the bar shows it in its row and hands it back when it is replaced or
// the bar goes away. Every notification of the field (an edit, and a mere cursor or
// selection move too) reports the whole current text; the bar has no timing of its own
// and Enter does nothing.

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/animation.h"
#include "platform/ui/watched_object.h"

#include <functional>
#include <memory>

class QHBoxLayout;
class QLineEdit;

namespace kelvra {

class AppBarIconButton;
class SearchFieldCaret;

class QuestionsSearchBar : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr char kHint[] = "Pesquise por questões, tags, conteúdos...";
    static constexpr char kClearTooltip[] = "Limpar pesquisa";
    static constexpr char kFilterTooltip[] = "Filtros";

    QuestionsSearchBar(QLineEdit *field, std::function<void(const QString &)> onChanged,
                       std::function<void()> onFilter, QWidget *parent = nullptr);
    ~QuestionsSearchBar() override;

    // Follows another field: the old one stops reporting and is handed back to the host.
    void setField(QLineEdit *field);
    // Null too while the field is being destroyed (its focus-out still reaches the bar).
    [[nodiscard]] QLineEdit *field() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void themeChanged() override;

private:
    void onTextChanged();
    void onFocusChanged();
    void clear();
    void detachField();
    void restyle();
    [[nodiscard]] QRectF boxRect() const;

    ui::WatchedObject m_field;
    QList<QMetaObject::Connection> m_fieldConnections;
    std::unique_ptr<SearchFieldCaret> m_caret; // the purple cursor on the field while attached
    // The field's last reported state: its signals come in pairs for one edit (text and
    // cursor), and one change of state is one report.
    struct FieldState {
        QString text;
        int cursor = -1;
        int selectionStart = -1;
        int selectionLength = 0;
        bool operator==(const FieldState &) const = default;
    };
    FieldState m_reported;
    std::function<void(const QString &)> m_onChanged;
    std::function<void()> m_onFilter;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_searchIcon = nullptr;
    AppBarIconButton *m_clearButton = nullptr;
    AppBarIconButton *m_filterButton = nullptr;
    QWidget *m_separator = nullptr;  // a 1-px slot the bar paints
    ui::ValueAnimation m_focus;  // 0 unfocused … 1 focused: outline, glow
};

} // namespace kelvra
